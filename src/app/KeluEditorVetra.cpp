/*
 * Builds the main window and handles what is not about pages or actions: the splitter with the
 * tabbed pages and the hidden dictionary panel, the status bar, the message boxes, the close
 * query, drops, and mouse events on the tab bar and status bar. The constructor's order matters.
 * The splitter and the dictionary editor must exist before CreateMenus hands the popup to dic_,
 * and the actions before the menus, the tool bar and ConnectCommands use them. Editor events, key
 * presses and clipboard changes mostly call ScheduleUpdate, so a burst of changes folds into one
 * idle UpdateActions. Text changes also set sizePending_ so that the size panel is recomputed
 * there.
 */
#include "app/KeluEditorVetra.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/KeluPage.h"
#include "app/core/CloseQuery.h"
#include "app/core/Pages.h"
#include "app/core/StatusTexts.h"

namespace kelu {

namespace {

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The local files of a drop, in its order.
QStringList DroppedPaths(const QMimeData* data) {
  QStringList paths;
  // Null data or data without URLs gives no paths. Non-local URLs are skipped, so only files on
  // disk count.
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  return paths;
}

}  // namespace

Tfm_KeluEditor::Tfm_KeluEditor(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("fm_KeluEditor"));
  setWindowTitle(Q(WindowCaption(kUntitled, false)));
  // Every command starts available; ConnectCommands later turns off the ones with empty handlers.
  available_.fill(true);

  splitter_ = new QSplitter(Qt::Horizontal, this);
  pages_ = new QTabWidget(splitter_);
  pages_->setObjectName(QStringLiteral("KeluPC"));
  pages_->setDocumentMode(true);
  pages_->setMovable(true);
  pages_->setUsesScrollButtons(true);
  // A custom context menu makes a right click emit customContextMenuRequested, which goes to
  // TabContextMenu. The event filter handles presses and the middle button.
  pages_->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
  pages_->tabBar()->installEventFilter(this);
  splitter_->addWidget(pages_);
  CreateDicPanel();
  // Only the page control stretches, so the dictionary panel keeps its width when the window is
  // resized.
  splitter_->setStretchFactor(0, 1);
  setCentralWidget(splitter_);

  updateTimer_ = new QTimer(this);
  updateTimer_->setSingleShot(true);
  // With interval zero, the single shot fires once the events already waiting have been handled.
  updateTimer_->setInterval(0);
  connect(updateTimer_, &QTimer::timeout, this, &Tfm_KeluEditor::UpdateActions);

  watcher_ = new QFileSystemWatcher(this);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, &Tfm_KeluEditor::FileChangedOnDisk);

  // The actions must come before the menus, the tool bar and the command connections, which all
  // look them up through Action().
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  ConnectCommands();

  connect(pages_, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
  connect(pages_->tabBar(), &QTabBar::tabMoved, this, [this] { ScheduleUpdate(); });
  connect(pages_->tabBar(), &QWidget::customContextMenuRequested, this,
          &Tfm_KeluEditor::TabContextMenu);
  // A clipboard change can change whether paste is allowed, so it schedules the idle update.
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
          &Tfm_KeluEditor::ScheduleUpdate);

  setAcceptDrops(true);
  resize(900, 522);
  if (QScreen* screen = QApplication::primaryScreen()) {
    // The window is centred on the primary screen; without one it keeps its default place.
    move(screen->availableGeometry().center() - rect().center());
  }
}

Tfm_KeluEditor::~Tfm_KeluEditor() {
  // No page reports to a window that is going.
  closing_ = true;
  // The filters come off before the pages are detached, so events from the bars during teardown no
  // longer reach eventFilter.
  pages_->tabBar()->removeEventFilter(this);
  statusBar_->removeEventFilter(this);
  for (int i = 0; i < PageCount(); ++i) DetachPage(Page(i));
}

// ---------------------------------------------------------------- layout

void Tfm_KeluEditor::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  statusBar_ = bar;
  bar->setObjectName(QStringLiteral("SB_Kelu"));
  // Widths of the panels in the order they stand.
  struct TPanelDef {
    int panel;
    int width;
  };
  // Array order is the order on the bar, not the enum order. For example, pnLineEnd (8) stands
  // right after pnMojiCode (3).
  static constexpr TPanelDef kOrder[] = {
      {pnPosition, 80}, {pnModified, 50}, {pnBox, 60},   {pnMojiCode, 100}, {pnLineEnd, 50},
      {pnFileCount, 100}, {pnMacro, 100}, {pnSize, 100}, {pnSearch, 50},
  };
  for (const TPanelDef& def : kOrder) {
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("SB_Kelu_%1").arg(def.panel));
    label->setMinimumWidth(def.width);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The macro panel is centred and the size panel right-aligned; the others keep the default
    // alignment.
    if (def.panel == pnMacro) label->setAlignment(Qt::AlignCenter);
    if (def.panel == pnSize) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panels_[static_cast<std::size_t>(def.panel)] = label;
    bar->addWidget(label);
  }
  auto* message = new QLabel(bar);
  message->setObjectName(QStringLiteral("SB_Kelu_message"));
  panels_[pnMessage] = message;
  // The message label comes last with stretch 1, so it takes whatever width the fixed panels
  // leave.
  bar->addWidget(message, 1);
  // A click on the status bar clears the search message.
  bar->installEventFilter(this);
}

void Tfm_KeluEditor::CreateDicPanel() {
  dicPanel_ = new QWidget(splitter_);
  dicPanel_->setObjectName(QStringLiteral("KeluPanel"));
  auto* layout = new QVBoxLayout(dicPanel_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* top = new QLabel(QStringLiteral("和英変換"), dicPanel_);
  top->setObjectName(QStringLiteral("KeluPanelTop"));
  top->setFrameStyle(QFrame::Panel | QFrame::Raised);
  layout->addWidget(top);
  dic_ = new TEditorEx(dicPanel_);
  dic_->setObjectName(QStringLiteral("KeluDic"));
  dic_->SetReadOnly(true);
  layout->addWidget(dic_, 1);
  splitter_->addWidget(dicPanel_);
  // The width of 216 is set while the panel is hidden and applies when it is first shown.
  dicPanel_->resize(216, dicPanel_->height());
  dicPanel_->hide();
}

void Tfm_KeluEditor::SetPanel(int panel, const std::string& text) { SetPanel(panel, Q(text)); }

void Tfm_KeluEditor::SetPanel(int panel, const QString& text) {
  QLabel* label = panels_[static_cast<std::size_t>(panel)];
  // The text is set only when it differs, so the many idle updates do not relayout unchanged
  // labels.
  if (label->text() != text) label->setText(text);
}

QString Tfm_KeluEditor::PanelText(int panel) const {
  return panels_[static_cast<std::size_t>(panel)]->text();
}

void Tfm_KeluEditor::RefreshStatus() {
  TKeluPage* page = CurrentPageEditor();
  SetPanel(pnFileCount, FileCountText(PageCount()));
  // With no page, as after the last one is closed, the page panels are cleared and the caption is
  // built from an empty name.
  if (!page) {
    SetPanel(pnPosition, QString());
    SetPanel(pnMojiCode, QString());
    SetPanel(pnLineEnd, QString());
    SetPanel(pnSize, QString());
    SetPanel(pnMessage, QString());
    setWindowTitle(Q(WindowCaption("", false)));
    return;
  }
  SetPanel(pnPosition, PositionText(page->Col(), page->Row()));
  SetPanel(pnMojiCode, page->MojiCode());
  // A binary page shows no line ends.
  SetPanel(pnLineEnd, page->Binary() ? std::string() : LineEndText(page->lineEnd));
  SetPanel(pnSize, SizeText(page->TextLength()));
  SetPanel(pnMessage, page->notice);
  setWindowTitle(Q(WindowCaption(page->OpenFileName(), page->ReadOnly())));
}

void Tfm_KeluEditor::SetMacroState(bool recording, bool recorded) {
  macroRecording_ = recording;
  macroRecorded_ = recorded;
  SetPanel(pnMacro, MacroText(recording, recorded));
  ScheduleUpdate();
}

void Tfm_KeluEditor::SetSearchMessage(const QString& text) { SetPanel(pnSearch, text); }

void Tfm_KeluEditor::ShowDicPanel() { dicPanel_->show(); }

bool Tfm_KeluEditor::DicPanelVisible() const { return dicPanel_->isVisible(); }

// ------------------------------------------------------------ questions

QMessageBox::StandardButton Tfm_KeluEditor::Ask(QMessageBox::Icon icon, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) {
  // The box is modal over the window, titled with the application's display name.
  QMessageBox box(icon, QApplication::applicationDisplayName(), text, buttons, this);
  box.setDefaultButton(defaultButton);
  // Qt's button texts are replaced with Japanese ones. box.button returns null for a button not in
  // the set, and that button is skipped.
  if (QAbstractButton* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("はい(&Y)"));
  if (QAbstractButton* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("いいえ(&N)"));
  if (QAbstractButton* b = box.button(QMessageBox::Cancel)) {
    b->setText(QStringLiteral("キャンセル"));
  }
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void Tfm_KeluEditor::ShowError(const QString& text) {
  Ask(QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

// ------------------------------------------------------------ close query

bool Tfm_KeluEditor::FormCloseQuery() {
  const TWindowSnapshot snapshot = Snapshot();
  // PagesToAsk picks from the snapshot the pages that need the question. Each one is brought to
  // the front first, so the user sees the text being asked about.
  for (int index : PagesToAsk(snapshot)) {
    TKeluPage* page = Page(index);
    if (!page) continue;
    SetCurrentPage(index);
    const auto answer =
        Ask(QMessageBox::Warning, Q(SaveQuestion(page->OpenFileName())),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // Cancel or Escape ends the whole query. Pages already answered have been removed by then.
    if (answer == QMessageBox::Cancel || answer == QMessageBox::Escape) return false;
    // The page's index is looked up again with IndexOf before saving and removing, rather than
    // taken from index.
    if (answer == QMessageBox::Yes && !SavePage(IndexOf(page))) return false;
    // After No, or after a successful save, the page is removed at once.
    RemovePage(IndexOf(page));
  }
  return true;
}

void Tfm_KeluEditor::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    // A refused close never leaves the window without a page: when none remain, an untitled one is
    // made.
    if (PageCount() == 0) FileNewExecute();
    return;
  }
  // closing_ is set only once the close is accepted, so pages stop reporting only then.
  closing_ = true;
  event->accept();
}

// ------------------------------------------------------------------ drops

void Tfm_KeluEditor::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  // Text is accepted at entry along with files, so a text drag can move over the tabs on its way
  // to an editor.
  if (!DroppedPaths(data).isEmpty() || (data && data->hasText())) event->acceptProposedAction();
}

void Tfm_KeluEditor::dragMoveEvent(QDragMoveEvent* event) {
  // The tab under the pointer comes to the front, so that text can be
  // dragged into another page.
  QTabBar* bar = pages_->tabBar();
  // The pointer is mapped from window coordinates into the tab bar's, which tabAt expects.
  const QPoint at = bar->mapFrom(this, event->position().toPoint());
  const int tab = bar->tabAt(at);
  if (tab >= 0 && tab != pages_->currentIndex()) pages_->setCurrentIndex(tab);
  // The window itself takes files only.
  if (DroppedPaths(event->mimeData()).isEmpty()) {
    // Text dragged over the window itself is refused; only the editors take it.
    event->ignore();
  } else {
    event->acceptProposedAction();
  }
}

void Tfm_KeluEditor::dropEvent(QDropEvent* event) {
  const QStringList paths = DroppedPaths(event->mimeData());
  // A drop without local files is left alone.
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  OpenFiles(paths);
}

void Tfm_KeluEditor::EditorDropFiles(TObject* /*sender*/, const std::vector<std::string>& files,
                                     int /*keyState*/, QPoint /*point*/) {
  QStringList paths;
  for (const std::string& file : files) paths << QString::fromStdString(file);
  // After the drop has finished: opening may ask questions.
  QTimer::singleShot(0, this, [this, paths] { OpenFiles(paths); });
}

// ------------------------------------------------------------------- keys

bool Tfm_KeluEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == statusBar_ && event->type() == QEvent::MouseButtonPress) {
    // Any press on the status bar clears the search message. The event still goes on to the base
    // class.
    SetPanel(pnSearch, QString());
  } else if (watched == pages_->tabBar() && event->type() == QEvent::MouseButtonPress) {
    // KeluPCMouseDown: the tab pressed comes to the front (the bar does
    // that for the left button only).
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int tab = pages_->tabBar()->tabAt(mouse->position().toPoint());
    // Only the right button is handled here, so the tab comes to the front before its context menu
    // opens.
    if (tab >= 0 && mouse->button() == Qt::RightButton) pages_->setCurrentIndex(tab);
  } else if (watched == pages_->tabBar() && event->type() == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
    // The middle button closes the tab under it.
    const int tab = pages_->tabBar()->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (tab >= 0) {
      pages_->setCurrentIndex(tab);
      // The close is deferred to the next pass of the event loop, so the tab is not removed inside
      // the tab bar's own mouse handling. Returning true swallows the release.
      QTimer::singleShot(0, this, [this] { ClosePage(); });
    }
    return true;
  } else if (event->type() == QEvent::KeyPress && qobject_cast<TKeluPage*>(watched)) {
    // Every key in a page: the panels follow once it is handled.
    ScheduleUpdate();
  }
  return QMainWindow::eventFilter(watched, event);
}

// ----------------------------------------------------------- editor events

void Tfm_KeluEditor::KeluEditorChange(TObject* /*sender*/) {
  // The current editor is marked changed, whichever editor sent the event.
  if (TEditorEx* e = CurrentEditor()) e->SetChangedFlg(true);
  SetPanel(pnSearch, QString());
  // The size panel waits for the idle update instead of reading the text length on each keystroke.
  sizePending_ = true;
  ScheduleUpdate();
}

void Tfm_KeluEditor::KeluEditorCaretMoved(TObject* sender) {
  TKeluPage* page = CurrentPageEditor();
  // Only the current page's caret moves the position panel; events from other pages just clear the
  // search message.
  if (page && sender == static_cast<TObject*>(page)) {
    SetPanel(pnPosition, PositionText(page->Col(), page->Row()));
  }
  SetPanel(pnSearch, QString());
  ScheduleUpdate();
}

void Tfm_KeluEditor::KeluEditorSelectionChange(TObject* /*sender*/, bool /*selected*/) {
  ScheduleUpdate();
}

void Tfm_KeluEditor::KeluEditorStateChange(TObject* /*sender*/) { ScheduleUpdate(); }

void Tfm_KeluEditor::TabContextMenu(const QPoint& pos) {
  const int tab = pages_->tabBar()->tabAt(pos);
  if (tab >= 0) pages_->setCurrentIndex(tab);
  // The actions are updated before the popup shows, so they reflect the tab just made current
  // rather than the previous one.
  UpdateActions();
  pagePopup_->popup(pages_->tabBar()->mapToGlobal(pos));
}

void Tfm_KeluEditor::ActivateWindow() {
  // A minimized window is restored before it is raised, and the current page gets the focus.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  if (TEditorEx* editor = CurrentEditor()) editor->setFocus();
}

}  // namespace kelu
