// The actions, menus, tool bar and popup menus, made from the core's table;
// the idle update that enables them.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include "app/KeluEditorVetra.h"
#include "app/KeluPage.h"
#include "app/core/Pages.h"
#include "app/core/StatusTexts.h"
#include "editor/control/Editor.h"

namespace kelu {

namespace {

// The desktop theme's icon; our own picture from the resources where the
// theme has none.
QIcon IconFor(const char* name) {
  // An empty icon name gives an empty icon, so the resources and the theme are not consulted for
  // actions that the table leaves without a picture.
  if (!*name) return {};
  const QString own = QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(name));
  // The resource picture serves only as the fallback for the theme lookup. When neither the theme
  // nor the resources have the name, the action gets an empty icon.
  const QIcon fallback = QFile::exists(own) ? QIcon(own) : QIcon();
  return QIcon::fromTheme(QString::fromLatin1(name), fallback);
}

}  // namespace

void Tfm_KeluEditor::CreateActions() {
  // Each table entry becomes one QAction parented to the window and stored in actions_ at its id's
  // index. Action(id) therefore relies on every id being an index below kActionCount.
  for (const TActionInfo& info : ActionTable()) {
    auto* action = new QAction(QString::fromUtf8(info.caption), this);
    action->setObjectName(QString::fromLatin1(info.name));
    // An empty shortcut string leaves the action with no key.
    if (*info.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(info.shortcut)));
    QString hint = QString::fromUtf8(info.hint);
    // The tool tip and the status tip are the hint with its line breaks removed. The full hint,
    // breaks kept, stays in the "hint" property.
    action->setToolTip(QString(hint).replace(QLatin1Char('\n'), QString()));
    action->setStatusTip(action->toolTip());
    action->setIcon(IconFor(info.icon));
    action->setProperty("category", QString::fromUtf8(info.category));
    action->setProperty("hint", hint);
    actions_[static_cast<std::size_t>(info.id)] = action;
    addAction(action);  // the shortcuts work wherever the focus is in the window
  }
  // The dictionary's copy belongs to the dictionary panel.
  Action(TActionId::DicCopy)->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // Taking the action off the window stops its key from firing while the focus is in a page. With
  // WidgetWithChildrenShortcut, the key then works only inside a widget the action is added to, or
  // that widget's children.
  removeAction(Action(TActionId::DicCopy));
  // Undo, redo and find-next start disabled until the first UpdateActions computes their real
  // state.
  Action(TActionId::EditUndo)->setEnabled(false);
  Action(TActionId::EditRedo)->setEnabled(false);
  Action(TActionId::SearcNextDown)->setEnabled(false);
}

// Every non-separator entry adds the shared QAction rather than a copy. One action can therefore
// stand in the main menu, a popup and the tool bar, and enabling it changes all of them at once.
QMenu* Tfm_KeluEditor::MakeMenu(const std::vector<TMenuEntry>& entries, QWidget* parent) {
  auto* menu = new QMenu(parent);
  for (const TMenuEntry& entry : entries) {
    if (entry.separator) {
      menu->addSeparator();
    } else {
      menu->addAction(Action(entry.action));
    }
  }
  return menu;
}

void Tfm_KeluEditor::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("KeluMainMenu"));
  for (const TMenuDef& def : MainMenu()) {
    QMenu* menu = MakeMenu(def.entries, bar);
    menu->setTitle(QString::fromUtf8(def.caption));
    if (*def.hint) menu->menuAction()->setStatusTip(QString::fromUtf8(def.hint));
    bar->addMenu(menu);
    // Each main menu runs UpdateActions just before it opens, so its items show the current state
    // even when the idle timer has not fired yet.
    connect(menu, &QMenu::aboutToShow, this, &Tfm_KeluEditor::UpdateActions);
  }
  pagePopup_ = MakeMenu(PagePopupEntries(), this);
  pagePopup_->setObjectName(QStringLiteral("KeluPagePopupMenu"));
  editPopup_ = MakeMenu(EditPopupEntries(), this);
  editPopup_->setObjectName(QStringLiteral("KeluEditPopupMenu"));
  dicPopup_ = MakeMenu(DicPopupEntries(), this);
  dicPopup_->setObjectName(QStringLiteral("KeluDicPopupMenu"));
  // The three popups get the same refresh before showing as the main menus.
  for (QMenu* menu : {pagePopup_, editPopup_, dicPopup_}) {
    connect(menu, &QMenu::aboutToShow, this, &Tfm_KeluEditor::UpdateActions);
  }
  dic_->SetPopupMenu(dicPopup_);
}

void Tfm_KeluEditor::CreateToolBar() {
  toolBar_ = addToolBar(QStringLiteral("ツールバー"));
  toolBar_->setObjectName(QStringLiteral("KeluToolBar"));
  toolBar_->setMovable(false);
  toolBar_->setIconSize(QSize(16, 16));
  for (const TMenuEntry& entry : ToolBarEntries()) {
    if (entry.separator) {
      toolBar_->addSeparator();
    } else {
      toolBar_->addAction(Action(entry.action));
    }
  }
}

void Tfm_KeluEditor::ConnectCommands() {
  using A = TActionId;
  // on() connects a triggered signal to a member with no arguments. The lambda drops the signal's
  // checked flag, which the handlers do not take.
  auto on = [this](A id, void (Tfm_KeluEditor::*handler)()) {
    connect(Action(id), &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  on(A::FileNew, &Tfm_KeluEditor::FileNewExecute);
  on(A::FileOpen, &Tfm_KeluEditor::FileOpenExecute);
  on(A::FileSave, &Tfm_KeluEditor::FileSaveExecute);
  on(A::FileSaveAs, &Tfm_KeluEditor::FileSaveAsExecute);
  on(A::FileReopen, &Tfm_KeluEditor::FileReopenExecute);
  on(A::KeluPrint, &Tfm_KeluEditor::KeluPrintExecute);
  // ClosePage returns bool, so it cannot go through on(), which takes only void members. The
  // lambda discards the result.
  connect(Action(A::ClosePage), &QAction::triggered, this, [this] { ClosePage(); });
  on(A::PageCloseAll, &Tfm_KeluEditor::PageCloseAllExecute);
  on(A::EditCopy, &Tfm_KeluEditor::EditCopyExecute);
  on(A::EditCut, &Tfm_KeluEditor::EditCutExecute);
  on(A::EditPaste, &Tfm_KeluEditor::EditPasteExecute);
  on(A::EditSelectAll, &Tfm_KeluEditor::EditSelectAllExecute);
  on(A::EditK, &Tfm_KeluEditor::EditKExecute);
  on(A::EditUndo, &Tfm_KeluEditor::EditUndoExecute);
  on(A::EditRedo, &Tfm_KeluEditor::EditRedoExecute);
  on(A::Indent, &Tfm_KeluEditor::IndentExecute);
  on(A::UnIndent, &Tfm_KeluEditor::UnIndentExecute);
  on(A::SpaceDel, &Tfm_KeluEditor::SpaceDelExecute);
  on(A::SearchFind, &Tfm_KeluEditor::SearchFindExecute);
  on(A::SearcNextDown, &Tfm_KeluEditor::SearcNextDownExecute);
  on(A::keyMacroRec, &Tfm_KeluEditor::keyMacroRecExecute);
  on(A::keyMacroPlay, &Tfm_KeluEditor::keyMacroPlayExecute);
  on(A::Tool, &Tfm_KeluEditor::ToolExecute);
  on(A::Dic, &Tfm_KeluEditor::DicExecute);
  on(A::DicCopy, &Tfm_KeluEditor::DicCopyExecute);
  on(A::DicClose, &Tfm_KeluEditor::DicCloseExecute);
  on(A::About, &Tfm_KeluEditor::About1Click);
  on(A::PrevPage, &Tfm_KeluEditor::PrevPageExecute);
  on(A::NextPage, &Tfm_KeluEditor::NextPageExecute);
  // Commands whose features are not part of the window itself yet.
  for (A id : {A::KeluPrint, A::SearchFind, A::SearcNextDown, A::SpaceDel, A::keyMacroRec,
               A::keyMacroPlay, A::Dic, A::About}) {
    // These commands have empty handlers here, so they stay disabled in UpdateActions whatever the
    // computed state says. SetCommandAvailable is what turns one of them on.
    available_[static_cast<std::size_t>(id)] = false;
  }
}

void Tfm_KeluEditor::SetCommandAvailable(TActionId id, bool available) {
  available_[static_cast<std::size_t>(id)] = available;
  // The change shows only at the next idle update, not at once.
  ScheduleUpdate();
}

void Tfm_KeluEditor::ScheduleUpdate() {
  // Calls made while the timer is pending do nothing. Many changes within one pass of the event
  // loop thus give a single UpdateActions.
  if (!updateTimer_->isActive()) updateTimer_->start();
}

TPageSnapshot Tfm_KeluEditor::PageSnapshot(int index) const {
  TPageSnapshot s;
  TKeluPage* page = Page(index);
  // An index with no page gives a default snapshot.
  if (!page) return s;
  s.openFileName = page->OpenFileName();
  s.mojiCode = page->MojiCode();
  s.lineEnd = page->lineEnd;
  s.modified = page->Modified();
  s.selected = page->Selected();
  s.boxMode = page->SelectionMode() == smBox;
  s.foundFlg = page->FoundFlg();
  s.readOnly = page->ReadOnly();
  s.canUndo = page->CanUndo();
  s.canRedo = page->CanRedo();
  // A page counts as having a file only when its name is not the untitled one and its stamp says
  // the file exists. A page opened on a missing path therefore has no file yet.
  s.hasFile = !IsUntitledName(page->OpenFileName()) && page->stamp.exists;
  return s;
}

TLineEnd Tfm_KeluEditor::PageLineEnd(int index) const {
  TKeluPage* page = Page(index);
  // Without a page, CR LF is reported.
  return page ? page->lineEnd : leCrLf;
}

TWindowSnapshot Tfm_KeluEditor::Snapshot() const {
  TWindowSnapshot w;
  // The pages are gathered in tab order, so the snapshot's indexes are tab indexes.
  // ComputeActionStates decides from this snapshot alone.
  for (int i = 0; i < PageCount(); ++i) w.pages.push_back(PageSnapshot(i));
  w.current = CurrentPage();
  w.clipboardHasText = TEditor::ClipboardHasText();
  w.macroRecorded = macroRecorded_;
  w.macroRecording = macroRecording_;
  w.dicSelected = dic_->Selected();
  return w;
}

void Tfm_KeluEditor::UpdateActions() {
  // Stopping the timer first means that a direct call, such as from a menu's aboutToShow or the
  // tab popup, cancels the pending idle run, so the work is not done twice.
  updateTimer_->stop();
  // Only with at least one page is there a current editor to read the caret from.
  if (PageCount() > 0) SetPanel(pnPosition, PositionText(CurrentEditor()->Col(), CurrentEditor()->Row()));
  const TActionStates states = ComputeActionStates(Snapshot());
  for (const TActionInfo& info : ActionTable()) {
    const std::size_t i = static_cast<std::size_t>(info.id);
    // An action is on only when the core enables it and its command is available. setEnabled is
    // called only on a change.
    const bool on = states.enabled[i] && available_[i];
    if (actions_[i]->isEnabled() != on) actions_[i]->setEnabled(on);
  }
  QAction* indent = Action(TActionId::Indent);
  // Tab is Indent's shortcut only while indentHasTab holds. Otherwise the shortcut is cleared, so
  // the action does not take the Tab key.
  const QKeySequence tab = states.indentHasTab ? QKeySequence(Qt::Key_Tab) : QKeySequence();
  if (indent->shortcut() != tab) indent->setShortcut(tab);
  SetPanel(pnModified, states.modifiedPanel);
  SetPanel(pnBox, states.boxPanel);
  if (TKeluPage* page = CurrentPageEditor()) {
    // The size is recomputed only after KeluEditorChange marked it pending, not on every caret
    // move or selection change.
    if (sizePending_) SetPanel(pnSize, SizeText(page->TextLength()));
    // The changed and redo flags follow the undo and redo stacks. Undoing back to the start thus
    // clears the page's changed flag.
    page->SetChangedFlg(page->CanUndo());
    page->SetRedoFlg(page->CanRedo());
  }
  // The flag is cleared even without a page, so a stale size request does not carry over to a
  // later page.
  sizePending_ = false;
}

}  // namespace kelu
