// The editor control's popup menu: its items, their enabled states and
// check marks, the mark and box-mode commands, its shortcuts while the
// editor has the focus, and the factory a descendant overrides.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <vector>

#include "EditorInputSupport.h"
#include "editor/control/EditorPopupMenu.h"

namespace kelu {
namespace {

using test::Key;
using test::MakeEditor;
using test::Utf8Text;

// Returns the editor's menu as a TEditorPopupMenu, recording a test failure when the cast gives
// null, so each test below reaches the typed item accessors.
TEditorPopupMenu& Menu(TEditor& e) {
  auto* menu = qobject_cast<TEditorPopupMenu*>(e.PopupMenu());
  EXPECT_NE(menu, nullptr);
  return *menu;
}

TEST(EditorPopupMenuTest, ItemsCaptionsAndShortcuts) {
  auto e = MakeEditor();
  TEditorPopupMenu& m = Menu(*e);
  EXPECT_EQ(m.Editor(), e.get());
  std::vector<QString> captions;
  // Separators are recorded as "-" so that one vector comparison checks both the order of the
  // items and their captions.
  for (QAction* a : m.actions()) captions.push_back(a->isSeparator() ? "-" : a->text());
  // The mark-set and mark-jump submenus come first, followed by the undo group, the clipboard
  // group, select all and the box-mode item; the letter after each & is the item's menu
  // accelerator.
  const std::vector<QString> expected = {"マーク設定",
                                         "マークジャンプ",
                                         "-",
                                         "元に戻す(&U)",
                                         "やり直し(&R)",
                                         "-",
                                         "切り取り(&T)",
                                         "コピー(&C)",
                                         "貼り付け(&P)",
                                         "Box貼り付け(&B)",
                                         "削除(&D)",
                                         "-",
                                         "すべて選択(&A)",
                                         "-",
                                         "Box選択モード(&K)"};
  EXPECT_EQ(captions, expected);
  struct Shortcut {
    QAction* item;
    QKeySequence keys;
  };
  // The table expects Ctrl+A for redo, so Select All and Delete have empty sequences; for marks
  // only 3 and 9 are sampled, Shift+Ctrl+digit to set and Ctrl+digit to jump.
  const std::vector<Shortcut> shortcuts = {
      {m.UndoItem(), QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {m.RedoItem(), QKeySequence(Qt::CTRL | Qt::Key_A)},
      {m.CutItem(), QKeySequence(Qt::CTRL | Qt::Key_X)},
      {m.CopyItem(), QKeySequence(Qt::CTRL | Qt::Key_C)},
      {m.PasteItem(), QKeySequence(Qt::CTRL | Qt::Key_V)},
      {m.BoxPasteItem(), QKeySequence(Qt::CTRL | Qt::Key_B)},
      {m.DeleteItem(), QKeySequence()},
      {m.SelectAllItem(), QKeySequence()},
      {m.BoxSelectionModeItem(), QKeySequence(Qt::CTRL | Qt::Key_K)},
      {m.MarkSetItem(3), QKeySequence(QStringLiteral("Shift+Ctrl+3"))},
      {m.MarkJumpItem(9), QKeySequence(QStringLiteral("Ctrl+9"))},
  };
  for (const Shortcut& s : shortcuts) {
    EXPECT_EQ(s.item->shortcut(), s.keys) << s.item->text().toStdString();
  }
  // Each mark-set caption is just its digit, and each jump item carries its mark number as its
  // data.
  for (int n = 0; n < TEditorPopupMenu::kMarkCount; ++n) {
    EXPECT_EQ(m.MarkSetItem(n)->text(), QString::number(n));
    EXPECT_EQ(m.MarkJumpItem(n)->data().toInt(), n);
  }
  // Created disabled until the first popup.
  for (QAction* a : {m.UndoItem(), m.RedoItem(), m.CutItem(), m.CopyItem(), m.PasteItem(),
                     m.BoxPasteItem(), m.DeleteItem(), m.SelectAllItem()}) {
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  }
}

TEST(EditorPopupMenuTest, EnabledStatesFollowTheEditor) {
  struct Case {
    const char* name;
    bool readOnly, selection, edited, clipboard;
    // undo, redo, cut, copy, paste, box paste, delete, select all
    std::vector<bool> enabled;
  };
  // With "abc" and nothing else, only select all is on. One InsertChars enables undo but not redo,
  // because nothing has been undone. Read-only keeps only copy and select all.
  const std::vector<Case> cases = {
      {"plain",
       false,
       false,
       false,
       false,
       {false, false, false, false, false, false, false, true}},
      {"edited with a selection and clipboard text",
       false,
       true,
       true,
       true,
       {true, false, true, true, true, true, true, true}},
      {"read-only with everything",
       true,
       true,
       true,
       true,
       {false, false, false, true, false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto e = MakeEditor("abc");
    // The clipboard is shared by the whole process, so it is cleared first to stop text from an
    // earlier case enabling paste.
    QGuiApplication::clipboard()->clear();
    if (c.clipboard) QGuiApplication::clipboard()->setText("x");
    if (c.edited) e->InsertChars("z");
    if (c.selection) e->SelectAll();
    // Read-only is applied last, after the edit and the selection already exist.
    e->SetReadOnly(c.readOnly);
    TEditorPopupMenu& m = Menu(*e);
    // The states are recomputed only here; without this call the items keep the disabled state
    // they were created with.
    m.PopupUpdate();
    const std::vector<bool> enabled = {m.UndoItem()->isEnabled(),   m.RedoItem()->isEnabled(),
                                       m.CutItem()->isEnabled(),    m.CopyItem()->isEnabled(),
                                       m.PasteItem()->isEnabled(),  m.BoxPasteItem()->isEnabled(),
                                       m.DeleteItem()->isEnabled(), m.SelectAllItem()->isEnabled()};
    EXPECT_EQ(enabled, c.enabled);
    // The mark submenu and the box-mode item stay enabled in every case, read-only included.
    EXPECT_TRUE(m.MarkSetMenu()->menuAction()->isEnabled());
    EXPECT_TRUE(m.BoxSelectionModeItem()->isEnabled());
  }
  // An editor with no text has nothing to select, so even select all is off.
  auto empty = MakeEditor();
  Menu(*empty).PopupUpdate();
  EXPECT_FALSE(Menu(*empty).SelectAllItem()->isEnabled());
}

TEST(EditorPopupMenuTest, MarksInUseAreCheckedInBothSubmenus) {
  auto e = MakeEditor("a\r\nb\r\nc\r\n");
  // Mark 5 goes on row 2, so item 5 must be checked in both submenus and every other item left
  // unchecked.
  e->PutRowMark(2, 5);
  TEditorPopupMenu& m = Menu(*e);
  m.PopupUpdate();
  for (int n = 0; n < TEditorPopupMenu::kMarkCount; ++n) {
    EXPECT_EQ(m.MarkSetItem(n)->isChecked(), n == 5) << n;
    EXPECT_EQ(m.MarkJumpItem(n)->isChecked(), n == 5) << n;
  }
}

TEST(EditorPopupMenuTest, MarkKeysToggleAndJump) {
  auto e = MakeEditor("a\r\nb\r\nc\r\nd\r\n");
  // RowMarks returns a bit mask per row, where bit n stands for digit mark n.
  TEditorScreenStrings& rows = e->ScreenStrings();
  e->SetRowCol(1, 0);
  Key(*e, Qt::Key_3, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_TRUE(rows.RowMarks(1) & (1u << 3));
  Key(*e, Qt::Key_3, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_FALSE(rows.RowMarks(1) & (1u << 3)) << "toggled twice: off";
  // A digit mark lives on one row: setting it elsewhere moves it.
  Key(*e, Qt::Key_3, Qt::ShiftModifier | Qt::ControlModifier);
  e->SetRowCol(3, 0);
  Key(*e, Qt::Key_3, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_FALSE(rows.RowMarks(1) & (1u << 3));
  EXPECT_TRUE(rows.RowMarks(3) & (1u << 3));
  e->SetRowCol(0, 0);
  // Ctrl+3 jumps to row 3, the row holding mark 3, and the text check below shows that no '3' was
  // inserted.
  Key(*e, Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(e->Row(), 3);
  EXPECT_EQ(Utf8Text(*e), "a\r\nb\r\nc\r\nd\r\n") << "no characters typed";
}

// Shift+Ctrl+digit as a real keyboard delivers it: the key the layout makes
// of the shifted digit, the physical key in the native scan code.
TEST(EditorPopupMenuTest, MarkKeysFollowTheDigitKeyOnEveryLayout) {
  // The Qt key differs by layout (JIS 0 even gives Key_unknown), but the same native code always
  // gives the same mark, so the mark follows the physical key.
  struct Case {
    const char* what;
    int key;
    quint32 native;
    int mark;
  };
  const Case cases[] = {
      {"US 7", Qt::Key_Ampersand, 16, 7}, {"US 0", Qt::Key_ParenRight, 19, 0},
      {"US 2", Qt::Key_At, 11, 2},        {"JIS 0", Qt::Key_unknown, 19, 0},
      {"JIS 7", Qt::Key_Apostrophe, 16, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = MakeEditor("a\r\nb\r\n");
    e->SetRowCol(1, 0);
    const Qt::KeyboardModifiers mods = Qt::ShiftModifier | Qt::ControlModifier;
    QKeyEvent press(QEvent::KeyPress, c.key, mods, c.native, 0, 0);
    QApplication::sendEvent(e.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, c.key, mods, c.native, 0, 0);
    QApplication::sendEvent(e.get(), &release);
    // Exactly one bit may be set on row 1, the one for the expected digit.
    EXPECT_EQ(e->ScreenStrings().RowMarks(1), 1u << c.mark);
  }
}

TEST(EditorPopupMenuTest, BoxModeItemTogglesTheSelectionMode) {
  auto e = MakeEditor("abc");
  TEditorPopupMenu& m = Menu(*e);
  // Ctrl+K acts through the box-mode item's shortcut: it switches to box mode and checks the item.
  Key(*e, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(e->SelectionMode(), smBox);
  EXPECT_TRUE(m.BoxSelectionModeItem()->isChecked());
  m.BoxSelectionModeItem()->trigger();
  EXPECT_EQ(e->SelectionMode(), smNormal);
  // Changed elsewhere, the item follows before it acts.
  e->SetSelectionMode(smBox);
  // The item was still unchecked from the trigger above; it first takes the editor's current box
  // mode, so this Ctrl+K toggles to normal instead of to box again.
  Key(*e, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(e->SelectionMode(), smNormal);
}

TEST(EditorPopupMenuTest, ShortcutsActWhileTheEditorHasTheFocus) {
  // A real main window is used so the editor's shortcuts compete with a menu bar action bound to
  // the same key.
  QMainWindow window;
  auto* editor = new TEditor(&window);
  window.setCentralWidget(editor);
  // The window's own Edit menu has the same key: the editor takes it.
  int windowUndos = 0;
  QAction* undo =
      window.menuBar()->addMenu(QStringLiteral("編集"))->addAction(QStringLiteral("元に戻す"));
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  QObject::connect(undo, &QAction::triggered, [&] { ++windowUndos; });
  window.show();
  window.activateWindow();
  // Key events are only delivered once the window is active, so the test stops here if it never
  // becomes active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  editor->setFocus();

  QTest::keyClicks(editor, "hello");
  // One undo removes only the last typed character, leaving "hell".
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Utf8Text(*editor), "hell");
  EXPECT_EQ(windowUndos, 0);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);  // redo
  EXPECT_EQ(Utf8Text(*editor), "hello");
  QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
  // The two Shift+Left presses selected "lo", which is copied here and then pasted at the end,
  // giving "hellolo".
  QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_End);
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Utf8Text(*editor), "hellolo");
  QTest::keyClick(editor, Qt::Key_Home);
  // At the start of the only row, box paste of one line of text inserts "lo" in front of it.
  QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);  // box paste of plain text
  EXPECT_EQ(Utf8Text(*editor), "lohellolo");

  // Away from the editor the window's shortcut acts.
  editor->clearFocus();
  window.setFocus();
  // Without the editor's focus, Ctrl+Z reaches the window's own action instead.
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(windowUndos, 1);
}

TEST(EditorPopupMenuTest, TheContextMenuEventShowsTheMenu) {
  auto e = MakeEditor("abc");
  test::Show(*e);
  // The event is sent to the viewport, where the editor takes mouse input; the global position is
  // mapped from the same local point.
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 10),
                          e->viewport()->mapToGlobal(QPoint(20, 10)));
  QApplication::sendEvent(e->viewport(), &event);
  QMenu* menu = e->PopupMenu();
  EXPECT_TRUE(menu->isVisible());
  // Items are created disabled, so an enabled select all shows that showing the menu ran the
  // update.
  EXPECT_TRUE(Menu(*e).SelectAllItem()->isEnabled()) << "updated on popup";
  // Hidden so the open menu does not outlive the test.
  menu->hide();
}

// A descendant's own menu, made by its factory at construction.
class TMenuEditor : public TEditor {
 public:
  // Deferring construction lets Construct run after the base constructor, when virtual calls
  // already reach this class's CreatePopupMenu; inside the base constructor they would reach the
  // base version.
  TMenuEditor() : TEditor(nullptr, TDeferConstruction{}) { Construct(); }

 protected:
  // Builds the base menu and tags it with an object name, so the test can tell which factory made
  // it.
  TEditorPopupMenu* CreatePopupMenu() override {
    auto* menu = TEditor::CreatePopupMenu();
    menu->setObjectName("own");
    return menu;
  }
};

TEST(EditorPopupMenuTest, ADescendantsFactoryMakesTheMenu) {
  TMenuEditor e;
  ASSERT_NE(e.PopupMenu(), nullptr);
  EXPECT_EQ(e.PopupMenu()->objectName(), "own");
  // Removing the menu removes its shortcuts too, so the Ctrl+Z below leaves the inserted "x" in
  // place.
  e.SetPopupMenu(nullptr);
  EXPECT_EQ(e.PopupMenu(), nullptr);
  e.InsertChars("x");
  Key(e, Qt::Key_Z, Qt::ControlModifier);  // no menu: no shortcut
  EXPECT_EQ(Utf8Text(e), "x");
}

}  // namespace
}  // namespace kelu
