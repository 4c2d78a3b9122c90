// The main window offscreen: pages, opening and closing, the close query,
// the status bar, drops, tab dragging, saving in every encoding and line-end
// style, save failures, files changed on disk and the settings dialog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <filesystem>

#include "app/KeluApp.h"
#include "app/core/Pages.h"
#include "tests/app/WindowTestSupport.h"

namespace kelu {
namespace {

using testing::Sjis;
using testing::TTestDir;
using testing::TWindowFixture;
using testing::Utf8;
using A = TActionId;
namespace fs = std::filesystem;

QStringList TabTexts(Tfm_KeluEditor& w) {
  QStringList texts;
  // Collects the tab captions in tab order.
  for (int i = 0; i < w.PageControl()->count(); ++i) texts << w.PageControl()->tabText(i);
  return texts;
}

// ------------------------------------------------------------ opening

TEST(MainWindowTest, OpeningAFileThatIsOpenActivatesItsPageUnderEverySpelling) {
  TWindowFixture f;
  const std::string a = f.dir.Write("a.txt", "alpha\r\n");
  f.dir.Write("b.txt", "beta\r\n");
  fs::create_directory(f.dir.File("sub"));
  fs::create_symlink(a, f.dir.File("link.txt"));
  // OpenFile returns true only when it makes a new page.
  EXPECT_TRUE(f.window.OpenFile(a));
  EXPECT_TRUE(f.window.OpenFile(f.dir.File("b.txt")));
  EXPECT_EQ(f.window.CurrentPage(), 1);
  for (const std::string& spelling :
       {a, f.dir.File("link.txt"), f.dir.Path() + "/./a.txt", f.dir.File("sub") + "/../a.txt"}) {
    f.window.SetCurrentPage(1);
    EXPECT_FALSE(f.window.OpenFile(spelling)) << spelling;
    EXPECT_EQ(f.window.PageCount(), 2);
    EXPECT_EQ(f.window.CurrentPage(), 0) << spelling;
  }
  EXPECT_EQ(f.Text(0), "alpha\r\n");
  // Tabs show the page caption, which is the file name without its extension.
  EXPECT_EQ(TabTexts(f.window), (QStringList{"a", "b"}));
  // A relative name is taken against the working directory, which opening
  // does not change.
  const std::string cwd = CurrentDirectory();
  // Enters the test directory so the relative "b.txt" resolves there; the old directory is
  // restored at the end.
  ASSERT_EQ(chdir(f.dir.Path().c_str()), 0);
  EXPECT_FALSE(f.window.OpenFile("b.txt"));
  EXPECT_EQ(f.window.CurrentPage(), 1);
  // Opening by a dotted path must leave the working directory where it was, as the next check
  // shows.
  f.window.OpenFile(f.dir.File("sub") + "/../b.txt");
  EXPECT_EQ(CurrentDirectory(), f.dir.Path());
  ASSERT_EQ(chdir(cwd.c_str()), 0);
}

TEST(MainWindowTest, FilesHandedOverOpenInOrder) {
  TWindowFixture f;
  const std::string a = f.dir.Write("a.txt", "a");
  const std::string b = f.dir.Write("b.txt", "b");
  // The tabs come out in the order the list gives.
  f.window.OpenFiles({QString::fromStdString(a), QString::fromStdString(b)});
  EXPECT_EQ(TabTexts(f.window), (QStringList{"a", "b"}));
  EXPECT_EQ(f.Page(1).OpenFileName(), b);
}

// ------------------------------------------------------------ closing

TEST(MainWindowTest, ClosingAPageActivatesItsNeighbour) {
  // Each case gives the page closed, the tabs left and the caption of the page made current.
  // Closing the first page activates its right neighbour; closing a middle or the last page
  // activates the one on its left.
  struct TCase {
    int close;
    QStringList left;
    QString current;
  } cases[] = {
      {0, {"b", "c"}, "b"},
      {1, {"a", "c"}, "a"},
      {2, {"a", "b"}, "b"},
  };
  for (const TCase& c : cases) {
    TWindowFixture f;
    // Each file's content is its own name.
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) f.Open(name, name);
    f.window.SetCurrentPage(c.close);
    EXPECT_TRUE(f.window.ClosePage());
    EXPECT_EQ(TabTexts(f.window), c.left) << c.close;
    EXPECT_EQ(f.window.PageControl()->tabText(f.window.CurrentPage()), c.current) << c.close;
    EXPECT_EQ(f.Panel(Tfm_KeluEditor::pnFileCount), "ファイル数:2");
  }
  // Closing the only page leaves one untitled page rather than none. UpdateActions must run before
  // checking, because enabled states are computed by it.
  TWindowFixture f;
  f.Open("only.txt", "x");
  f.window.ClosePage();
  ASSERT_EQ(f.window.PageCount(), 1);
  EXPECT_EQ(f.Page(0).OpenFileName(), "無題");
  f.window.UpdateActions();
  EXPECT_FALSE(f.window.Action(A::PageCloseAll)->isEnabled());
}

TEST(MainWindowTest, ClosingAModifiedPageAsksAndCancelKeepsIt) {
  TWindowFixture f;
  const std::string a = f.Open("a.txt", "old");
  f.Open("b.txt", "b");
  f.window.SetCurrentPage(0);
  f.Type(0, "new ");
  // Queued answers reply to the message boxes. Cancel makes ClosePage return false and keeps both
  // pages.
  f.boxes.Answer(QMessageBox::Cancel);
  EXPECT_FALSE(f.window.ClosePage());
  EXPECT_EQ(f.boxes.Last(), "「a」を保存しますか？");
  EXPECT_EQ(f.window.PageCount(), 2);
  f.boxes.Answer(QMessageBox::Yes);
  EXPECT_TRUE(f.window.ClosePage());
  // Yes saves before closing. The text was typed at the start of the page, giving "new old".
  EXPECT_EQ(TTestDir::Read(a), "new old");
  EXPECT_EQ(TabTexts(f.window), QStringList{"b"});
}

TEST(MainWindowTest, TheCloseQueryAsksFromTheLastPageAndSavesEachFromItsOwnEditor) {
  // Pages 0 and 2 are modified, so page 2 is asked about first, then page 0. Each page answered is
  // closed, and Cancel stops the query with the pages still left. Unmodified page 1 is never asked
  // about and always remains.
  struct TCase {
    const char* name;
    std::vector<QMessageBox::StandardButton> answers;
    bool closes;
    int pagesLeft;
    std::string first, third;  // the files afterwards
  } cases[] = {
      {"cancel at once", {QMessageBox::Cancel}, false, 3, "one", "three"},
      {"no, then cancel", {QMessageBox::No, QMessageBox::Cancel}, false, 2, "one", "three"},
      {"no to both", {QMessageBox::No, QMessageBox::No}, true, 1, "one", "three"},
      {"yes to both", {QMessageBox::Yes, QMessageBox::Yes}, true, 1, "ONE one", "THREE three"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TWindowFixture f;
    const std::string one = f.Open("one.txt", "one");
    f.Open("two.txt", "two");
    const std::string three = f.Open("three.txt", "three");
    f.Type(0, "ONE ");
    f.Type(2, "THREE ");
    // Making page 1 current checks that each page is saved from its own editor and not from the
    // current one.
    f.window.SetCurrentPage(1);  // the close query must not save this one's text
    for (auto a : c.answers) f.boxes.Answer(a);
    EXPECT_EQ(f.window.FormCloseQuery(), c.closes);
    EXPECT_EQ(f.window.PageCount(), c.pagesLeft);
    EXPECT_EQ(f.boxes.Texts().value(0), "「three」を保存しますか？");
    if (c.answers.size() > 1) {
      EXPECT_EQ(f.boxes.Texts().value(1), "「one」を保存しますか？");
    }
    EXPECT_EQ(TTestDir::Read(one), c.first);
    EXPECT_EQ(TTestDir::Read(three), c.third);
    EXPECT_EQ(TTestDir::Read(f.dir.File("two.txt")), "two");
    EXPECT_EQ(f.boxes.Unexpected(), 0);
  }
}

// ---------------------------------------------------------- status bar

TEST(MainWindowTest, TheStatusBarFollowsThePage) {
  TWindowFixture f;
  // A new untitled page has zero bytes, so the size panel is empty; its encoding is SJIS.
  f.window.FileNewExecute();
  EXPECT_EQ(f.Panel(Tfm_KeluEditor::pnPosition), "0:1");
  EXPECT_EQ(f.Panel(Tfm_KeluEditor::pnSize), "");
  EXPECT_EQ(f.Panel(Tfm_KeluEditor::pnMojiCode), "SJIS");
  EXPECT_EQ(f.Panel(Tfm_KeluEditor::pnModified), "");
  std::string text;
  // Twelve lines of 100 x's plus CRLF make 12 × 102 = 1224 bytes, and 10 more make 1234. The caret
  // ends at row 12, column 10, which the position panel shows as "10:13".
  for (int i = 0; i < 12; ++i) text += std::string(100, 'x') + "\r\n";
  f.Type(0, text + std::string(10, 'x'));  // 1234 bytes
  // Settle lets the pending panel updates run before the panels are read.
  testing::TWindowFixture::Settle();
  EXPECT_EQ(f.Panel(Tfm_KeluEditor::pnSize), "1,234");
  EXPECT_EQ(f.Panel(Tfm_KeluEditor::pnPosition), "10:13");
  EXPECT_EQ(f.Panel(Tfm_KeluEditor::pnModified), "変更");
  f.Current().SetSelectionMode(smBox);
  EXPECT_EQ(f.Panel(Tfm_KeluEditor::pnBox), "矩形選択");

  // A UTF-8 file without a BOM and with LF line ends. Opening it adds a second page and makes it
  // current.
  f.Open("u.txt", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n\xE3\x81\x82\n");
  EXPECT_EQ(f.Panel(Tfm_KeluEditor::pnMojiCode), "UTF8N");
  EXPECT_EQ(f.Panel(Tfm_KeluEditor::pnLineEnd), "LF");
  EXPECT_EQ(f.Panel(Tfm_KeluEditor::pnFileCount), "ファイル数:2");
  EXPECT_EQ(f.Panel(Tfm_KeluEditor::pnModified), "");
  // The window title shows the full path, while the tab shows only the name.
  EXPECT_EQ(f.window.windowTitle().toStdString(), "KeluエディタVetra - " + f.dir.File("u.txt"));
  // Switching back to page 0 refreshes the panels and the title from that page.
  f.window.SetCurrentPage(0);
  EXPECT_EQ(f.Panel(Tfm_KeluEditor::pnMojiCode), "SJIS");
  EXPECT_EQ(f.window.windowTitle(), "KeluエディタVetra - 無題");
}

// ------------------------------------------------------ drops and tabs

QMimeData* FileDrop(const std::vector<std::string>& files) {
  // The caller owns the returned data; Drop deletes it.
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const std::string& file : files) urls << QUrl::fromLocalFile(QString::fromStdString(file));
  data->setUrls(urls);
  return data;
}

// Sends enter, move and drop at the target's centre, as a real drag would. The events do not take
// ownership of the data, so it is deleted after the drop.
void Drop(QWidget* target, QMimeData* data) {
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  delete data;
}

TEST(MainWindowTest, FilesDroppedOnTheWindowOrAnEditorOpenInPages) {
  TWindowFixture f;
  f.window.FileNewExecute();
  const std::string a = f.dir.Write("a.txt", "a");
  const std::string b = f.dir.Write("b.txt", "b");
  const std::string c = f.dir.Write("c.txt", "c");
  // A drop on the window opens each file in a new page, in drop order.
  Drop(&f.window, FileDrop({a, b}));
  EXPECT_EQ(TabTexts(f.window), (QStringList{"無題", "a", "b"}));
  // A drop on an editor's viewport also opens files. a.txt is already open, so no page is added
  // and its page becomes current as the last file dropped.
  Drop(f.Current().viewport(), FileDrop({c, a}));
  testing::TWindowFixture::Settle();
  EXPECT_EQ(TabTexts(f.window), (QStringList{"無題", "a", "b", "c"}));
  EXPECT_EQ(f.window.CurrentPage(), 1);  // a was open already
  EXPECT_EQ(f.Text(3), "c");

  // Text dragged over a tab brings that page to the front; the window
  // itself does not take the text.
  QMimeData text;
  // Text only, with no URLs, so there is nothing to open.
  text.setText(QStringLiteral("moved"));
  QTabBar* bar = f.window.PageControl()->tabBar();
  // tabRect is in tab-bar coordinates; it is mapped to the window because the events are sent to
  // the window.
  const QPoint at = bar->mapTo(&f.window, bar->tabRect(2).center());
  QDragEnterEvent enter(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&f.window, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&f.window, &move);
  EXPECT_EQ(f.window.CurrentPage(), 2);
  // The move is not accepted, so the window does not take the text.
  EXPECT_FALSE(move.isAccepted());
}

TEST(MainWindowTest, DraggingATabReordersThePages) {
  TWindowFixture f;
  // Tab geometry and mouse dragging need a window of real size that is shown and exposed.
  f.window.resize(900, 522);
  f.window.show();
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) f.Open(name, name);
  QTabBar* bar = f.window.PageControl()->tabBar();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
  auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // The event carries both the tab-bar position and the matching global position.
    QMouseEvent e(type, at, bar->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(bar, &e);
  };
  const QPoint from = bar->tabRect(2).center();
  // The target is a third of a tab width left of the first tab's centre, past that tab's midpoint.
  const QPoint to = bar->tabRect(0).center() - QPoint(bar->tabRect(0).width() / 3, 0);
  mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
  // Ten small moves let the bar see the press turn into a drag and follow it to the target.
  for (int i = 1; i <= 10; ++i) {
    mouse(QEvent::MouseMove, from + (to - from) * i / 10, Qt::LeftButton);
  }
  mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
  QTest::qWait(400);  // the tab slides into its place
  EXPECT_EQ(TabTexts(f.window), (QStringList{"c", "a", "b"}));
  // The page moves with its tab, and the dragged page stays current at its new index 0.
  EXPECT_EQ(f.Page(0).OpenFileName(), f.dir.File("c.txt"));
  EXPECT_EQ(f.window.CurrentPage(), 0);
}

TEST(MainWindowTest, CtrlPageUpAndDownChangePages) {
  TWindowFixture f;
  // Key clicks reach shortcuts only in a shown, active window with focus in the editor.
  f.window.show();
  for (const char* name : {"a.txt", "b.txt"}) f.Open(name, name);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
  f.window.activateWindow();
  f.Current().setFocus();
  testing::TWindowFixture::Settle();
  f.window.UpdateActions();
  // UpdateActions before each key makes the page-change actions fit the current page. From page 1,
  // Ctrl+PageUp goes to 0, and Ctrl+PageDown comes back.
  QTest::keyClick(&f.Current(), Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(f.window.CurrentPage(), 0);
  f.window.UpdateActions();
  QTest::keyClick(&f.Current(), Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(f.window.CurrentPage(), 1);
}

TEST(MainWindowTest, TheWheelScrollsTheDesktopsRowsPerNotch) {
  TWindowFixture f;
  f.window.resize(900, 522);
  f.window.show();
  std::string text;
  // Two hundred lines give the view room to scroll.
  for (int i = 0; i < 200; ++i) text += "line\n";
  f.Open("long.txt", text);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
  QWidget* view = f.Current().viewport();
  auto wheel = [&](int dy) {
    const QPointF p(20, 20);
    // The angle delta is dy, where 120 is one notch, and the pixel delta is a quarter of it.
    QWheelEvent e(p, view->mapToGlobal(p), QPoint(0, dy / 4), QPoint(0, dy), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &e);
  };
  // One notch down (negative) moves the top row by the desktop's lines per notch.
  wheel(-120);
  EXPECT_EQ(f.Current().TopRow(), QApplication::wheelScrollLines());
  // Four steps of -30 add up to one notch, so small deltas must be summed rather than dropped.
  for (int i = 0; i < 4; ++i) wheel(-30);  // a touchpad's small steps add up
  EXPECT_EQ(f.Current().TopRow(), 2 * QApplication::wheelScrollLines());
}

// -------------------------------------------------------------- saving

struct TFormatCase {
  const char* moji;
  TLineEnd lineEnd;
  std::string expected;  // "Aあ", the line end, "B"
};

std::vector<TFormatCase> FormatCases() {
  // Builds 21 cases: seven encodings for each of three line ends. UTF-16 line ends pair each byte
  // with a zero byte, low byte first for LE and high byte first for BE, so "\r\n" becomes "\r",
  // "\0", "\n", "\0" in LE.
  std::vector<TFormatCase> cases;
  const std::pair<TLineEnd, std::string> ends[] = {{leCrLf, "\r\n"}, {leLf, "\n"}, {leCr, "\r"}};
  for (const auto& [lineEnd, e] : ends) {
    std::string e16le, e16be;
    for (char c : e) {
      e16le += std::string{c, '\0'};
      e16be += std::string{'\0', c};
    }
    cases.push_back({"SJIS", lineEnd, "A\x82\xA0" + e + "B"});
    cases.push_back({"UTF8N", lineEnd, "A\xE3\x81\x82" + e + "B"});
    cases.push_back({"UTF8(BOM)", lineEnd, "\xEF\xBB\xBF" "A\xE3\x81\x82" + e + "B"});
    cases.push_back({"UNICODE(LE)", lineEnd,
                     std::string("\xFF\xFE" "A\0\x42\x30", 6) + e16le + std::string("B\0", 2)});
    cases.push_back({"UNICODE(BE)", lineEnd,
                     std::string("\xFE\xFF\0A\x30\x42", 6) + e16be + std::string("\0B", 2)});
    cases.push_back({"EUC", lineEnd, "A\xA4\xA2" + e + "B"});
    cases.push_back({"JIS", lineEnd, "A\x1B$B$\"\x1B(B" + e + "B"});
  }
  return cases;
}

TEST(MainWindowTest, SaveAsWritesEveryEncodingAndLineEndByteForByte) {
  for (const TFormatCase& c : FormatCases()) {
    SCOPED_TRACE(std::string(c.moji) + " " + std::to_string(c.lineEnd));
    TWindowFixture f;
    f.window.FileNewExecute();
    f.Type(0, "Aあ\r\nB");
    const std::string path = f.dir.File("out.txt");
    // The fixture answers the save-as dialog with this choice and records what the dialog was
    // opened with.
    f.saveAsAnswer = TSaveAsChoice{path, c.moji, c.lineEnd};
    f.window.FileSaveAsExecute();
    // The first time, the dialog opens on a new page's defaults, SJIS and CRLF.
    EXPECT_EQ(f.saveAsPreset.mojiCode, "SJIS");
    EXPECT_EQ(f.saveAsPreset.lineEnd, leCrLf);
    // The text was typed with CRLF but is written with the chosen line end and encoding.
    EXPECT_EQ(TTestDir::Read(path), c.expected);
    EXPECT_EQ(f.Current().MojiCode(), c.moji);
    EXPECT_EQ(f.window.PageLineEnd(0), c.lineEnd);
    EXPECT_FALSE(f.Current().Modified());
    EXPECT_EQ(f.Current().OpenFileName(), path);
    EXPECT_EQ(f.window.PageControl()->tabText(0), "out");
    // The dialog opens on the page's own encoding and line ends next time.
    f.saveAsAnswer.reset();
    f.window.FileSaveAsExecute();
    EXPECT_EQ(f.saveAsPreset.mojiCode, c.moji);
    EXPECT_EQ(f.saveAsPreset.lineEnd, c.lineEnd);
    EXPECT_EQ(f.saveAsPreset.fileName, path);
  }
}

TEST(MainWindowTest, SaveAsOntoAFileOpenInAnotherPageIsRefused) {
  TWindowFixture f;
  const std::string a = f.Open("a.txt", "a");
  f.window.FileNewExecute();
  f.Type(1, "other");
  fs::create_symlink(a, f.dir.File("link.txt"));
  // link.txt reaches a.txt, which is open in page 0, so saving page 1 there is refused. The file
  // and page 1's modified flag stay unchanged.
  f.saveAsAnswer = TSaveAsChoice{f.dir.File("link.txt"), "SJIS", leCrLf};
  f.boxes.Answer(QMessageBox::Ok);
  EXPECT_FALSE(f.window.SavePageAs(1));
  EXPECT_TRUE(f.boxes.Last().contains("別のページで開いています"));
  EXPECT_EQ(TTestDir::Read(a), "a");
  EXPECT_TRUE(f.Page(1).Modified());
}

TEST(MainWindowTest, SaveKeepsTheFilesEncodingAndLineEnds) {
  // A file opened and saved again, with a final line break and without.
  for (const TFormatCase& c : FormatCases()) {
    // With an empty tail, the expected bytes are used as they are. Otherwise the bytes come from
    // saving the text with a final line break in that format from a separate window.
    for (const std::string& tail : {std::string(), std::string("\n")}) {
      SCOPED_TRACE(std::string(c.moji) + " " + std::to_string(c.lineEnd) + " tail " +
                   std::to_string(tail.size()));
      std::string bytes = c.expected;
      if (!tail.empty()) {
        TWindowFixture g;
        g.window.FileNewExecute();
        g.Type(0, "Aあ\r\nB\r\n");
        ASSERT_TRUE(g.window.SavePageTo(0, g.dir.File("x"), TSaveFormat{c.moji, c.lineEnd}));
        bytes = TTestDir::Read(g.dir.File("x"));
      }
      TWindowFixture f;
      const std::string path = f.dir.Write("file.txt", bytes);
      f.window.OpenFile(path);
      // When detection picks another encoding, the page is reopened in the case's encoding so the
      // save can be compared.
      if (f.Current().MojiCode() != c.moji) {
        // Too short to tell Shift-JIS from EUC-JP: read in the right one.
        f.window.ReopenPage(0, c.moji);
      }
      ASSERT_EQ(f.Current().MojiCode(), c.moji);
      EXPECT_EQ(f.window.PageLineEnd(0), c.lineEnd);
      // Typing "A" at the start and deleting it again leaves the page modified with unchanged
      // text, so the save must write back the same bytes.
      f.Current().SetRowCol(0, 0);
      f.Type(0, "A");
      f.Current().SetRowCol(0, 0);
      f.Current().SetSel(0, 1);
      f.Current().DeleteSelection();  // modified, with its text as it was
      ASSERT_TRUE(f.Current().Modified());
      EXPECT_TRUE(f.window.SavePage(0));
      EXPECT_EQ(TTestDir::Read(path), bytes);
      EXPECT_FALSE(f.Current().Modified());
      // A page that already has a name saves without the save-as dialog.
      EXPECT_EQ(f.saveAsCalls, 0);
    }
  }
}

TEST(MainWindowTest, AFailedSaveSaysWhyAndKeepsThePageModifiedAndTheOldFile) {
  TWindowFixture f;
  std::string why;
  // Each helper returns an empty path and sets why when its setup is unavailable; that case is
  // then left out.
  const std::string ro = f.dir.ReadOnlyDir("old.txt", "old", &why);
  const std::string small = f.dir.SmallFileSystem(64, &why);
  struct TCase {
    const char* name;
    std::string path;
    std::string text;
  };
  // A path that is a directory cannot be written as a file.
  std::vector<TCase> cases = {{"a directory", f.dir.File("folder"), "new"}};
  fs::create_directory(f.dir.File("folder"));
  if (!ro.empty()) cases.push_back({"a read-only folder", ro + "/old.txt", "new"});
  if (!small.empty()) {
    std::ofstream(small + "/old.txt") << "old";
    // 100 KiB of text is more than the small file system can hold.
    cases.push_back({"a full file system", small + "/old.txt", std::string(100 * 1024, 'x')});
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case uses a fresh untitled page, which keeps its untitled name after the failed save.
    f.window.FileNewExecute();
    const int page = f.window.CurrentPage();
    f.Type(page, c.text);
    f.saveAsAnswer = TSaveAsChoice{c.path, "SJIS", leCrLf};
    f.boxes.Answer(QMessageBox::Ok);
    EXPECT_FALSE(f.window.SavePageAs(page));
    EXPECT_TRUE(f.boxes.Last().contains("保存できませんでした")) << f.boxes.Last().toStdString();
    EXPECT_TRUE(f.boxes.Last().contains(QString::fromStdString(c.path)));
    EXPECT_TRUE(f.Current().Modified());
    EXPECT_EQ(f.Current().OpenFileName(), "無題");
    EXPECT_EQ(f.Panel(Tfm_KeluEditor::pnModified), "変更");
    // For the file cases, the old contents must survive the failed save.
    if (!fs::is_directory(c.path)) {
      EXPECT_EQ(TTestDir::Read(c.path), "old");
    }
  }
  // Skips only after the available cases have run, and reports why the others were left out.
  if (ro.empty() || small.empty()) GTEST_SKIP() << why;
}

// ------------------------------------------------------ mended faults

TEST(MainWindowTest, ABinaryPageIsReadOnlyCannotBeSavedAndReopensAsText) {
  // Control bytes, and text with a NUL inside; the explicit lengths keep the NUL. Both are
  // detected as binary.
  for (const std::string& bytes : {std::string("\x01\x02\x03 data", 8),
                                   std::string("Shift-JIS \x82\xA0 before NUL\0after", 30)}) {
    TWindowFixture f;
    const std::string path = f.Open("data.bin", bytes);
    EXPECT_EQ(f.Current().MojiCode(), "BINARY");
    EXPECT_TRUE(f.Current().ReadOnly());
    EXPECT_TRUE(f.Panel(Tfm_KeluEditor::pnMessage).contains("バイナリ"));
    EXPECT_TRUE(f.window.windowTitle().contains("読み取り専用"));
    EXPECT_FALSE(f.window.Action(A::FileSave)->isEnabled());
    EXPECT_FALSE(f.window.Action(A::FileSaveAs)->isEnabled());
    EXPECT_TRUE(f.window.Action(A::FileReopen)->isEnabled());
    f.boxes.Answer(QMessageBox::Ok);
    // Saving is refused with a message, and the file stays as it was.
    EXPECT_FALSE(f.window.SavePage(0));
    EXPECT_TRUE(f.boxes.Last().contains("保存できません"));
    EXPECT_EQ(TTestDir::Read(path), bytes);
    // Read as text, every byte is there (NUL included).
    f.window.EncodingDialogProc = [](const std::string& current) {
      EXPECT_EQ(current, "SJIS");
      return std::optional<std::string>("SJIS");
    };
    f.window.FileReopenExecute();
    EXPECT_EQ(f.Current().MojiCode(), "SJIS");
    // The text's length equals the file's size, so no byte was dropped.
    EXPECT_EQ(f.Current().Lines().GetTextStr().size(), bytes.size());
    // A NUL is shown as "?" and keeps the page read-only: a save would drop it.
    const bool nul = bytes.find('\0') != std::string::npos;
    // Only the second input has a NUL, so only it stays read-only.
    EXPECT_EQ(f.Current().ReadOnly(), nul);
    if (nul) {
      EXPECT_TRUE(f.Panel(Tfm_KeluEditor::pnMessage).contains("NUL"));
    }
  }
}

TEST(MainWindowTest, AnUntitledPageAlwaysAsksForAName) {
  TWindowFixture f;
  const std::string cwd = CurrentDirectory();
  ASSERT_EQ(chdir(f.dir.Path().c_str()), 0);
  // A file with the untitled name sits in the working directory; saving the untitled page must not
  // write into it.
  f.dir.Write("無題", "someone else's file");
  f.window.FileNewExecute();
  f.Type(0, "text");
  EXPECT_FALSE(f.window.SavePage(0));  // the dialog was cancelled
  EXPECT_EQ(f.saveAsCalls, 1);
  EXPECT_EQ(TTestDir::Read(f.dir.File("無題")), "someone else's file");
  EXPECT_TRUE(f.Current().Modified());
  // The relative name is resolved against the working directory. "text" has no line break, so LF
  // changes nothing in the bytes.
  f.saveAsAnswer = TSaveAsChoice{"named.txt", "SJIS", leLf};
  EXPECT_TRUE(f.window.SavePage(0));
  EXPECT_EQ(TTestDir::Read(f.dir.File("named.txt")), "text");
  EXPECT_EQ(f.Current().OpenFileName(), f.dir.File("named.txt"));
  ASSERT_EQ(chdir(cwd.c_str()), 0);
}

TEST(MainWindowTest, AReadErrorIsShownWithTheNameAndNoPageIsMade) {
  TWindowFixture f;
  f.window.FileNewExecute();
  fs::create_directory(f.dir.File("folder"));
  f.boxes.Answer(QMessageBox::Ok);
  // A directory cannot be opened as a file. The error names it, and no page is added beside the
  // untitled one.
  EXPECT_FALSE(f.window.OpenFile(f.dir.File("folder")));
  EXPECT_TRUE(f.boxes.Last().contains(QString::fromStdString(f.dir.File("folder"))));
  EXPECT_TRUE(f.boxes.Last().contains("開けません"));
  EXPECT_EQ(f.window.PageCount(), 1);
}

TEST(MainWindowTest, EucAndJisFilesAreDecoded) {
  TWindowFixture f;
  f.Open("euc.txt", "\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xC6\xA5\xAD\xA5\xB9\xA5\xC8\n");
  EXPECT_EQ(f.Current().MojiCode(), "EUC");
  // The page text uses CRLF even though the file has LF; the file's own line end is kept for
  // saving.
  EXPECT_EQ(f.Text(0), "日本語のテキスト\r\n");
  f.Open("jis.txt", "\x1B$BF|K\\\x1B(B\r\n");
  EXPECT_EQ(f.Current().MojiCode(), "JIS");
  EXPECT_EQ(f.Text(1), "日本\r\n");
}

TEST(MainWindowTest, LostCharactersAreCountedAndASaveOverTheOriginalAsks) {
  TWindowFixture f;
  const std::string bytes("\xFF\xFE" "A\0\x00\xD8" "B\0", 8);  // a lone surrogate
  const std::string path = f.Open("lossy.txt", bytes);
  // The unreadable character is counted in the message.
  EXPECT_TRUE(f.Panel(Tfm_KeluEditor::pnMessage).contains("1 文字を読み取れず"));
  f.Type(0, "x");
  // Saving over the original would lose that character, so it asks first. No keeps both the file
  // and the modified flag.
  f.boxes.Answer(QMessageBox::No);
  EXPECT_FALSE(f.window.SavePage(0));
  EXPECT_TRUE(f.boxes.Last().contains("上書きしますか"));
  EXPECT_EQ(TTestDir::Read(path), bytes);
  EXPECT_TRUE(f.Current().Modified());
  f.boxes.Answer(QMessageBox::Yes);
  EXPECT_TRUE(f.window.SavePage(0));
  EXPECT_NE(TTestDir::Read(path), bytes);
  // Characters kept by the document's table survive a save in UTF-8.
  f.Open("emoji.txt", "\xF0\x9F\x98\x80 caf\xC3\xA9 \xE3\x81\x82\n");
  f.Type(1, "!");
  EXPECT_TRUE(f.window.SavePage(1));
  EXPECT_EQ(TTestDir::Read(f.dir.File("emoji.txt")), "!\xF0\x9F\x98\x80 caf\xC3\xA9 \xE3\x81\x82\n");
  // Saved as Shift-JIS they would be lost: asked first.
  f.boxes.Answer(QMessageBox::No);
  EXPECT_FALSE(f.window.SavePageTo(1, f.dir.File("sjis.txt"), TSaveFormat{"SJIS", leLf}));
  // Two characters cannot be written in Shift-JIS. Answering No writes no file at all.
  EXPECT_TRUE(f.boxes.Last().contains("2 文字")) << f.boxes.Last().toStdString();
  EXPECT_FALSE(fs::exists(f.dir.File("sjis.txt")));
}

TEST(MainWindowTest, AMissingFileFromTheCommandLineOpensAsANewFile) {
  TTestDir dir;
  KeluApp app;
  // The no-op handler keeps message boxes from showing.
  app.Config().MessageProc = [](QMessageBox::Icon, const QString&) {};
  const std::string path = dir.File("new.txt");
  // The arguments give an ini path and a file that does not exist.
  ASSERT_EQ(app.Start({"--ini", dir.File("k.ini"), path}), 0);
  Tfm_KeluEditor& w = app.MainWindow();
  ASSERT_EQ(w.PageCount(), 1);
  EXPECT_EQ(w.CurrentEditor()->OpenFileName(), path);
  EXPECT_EQ(w.PanelText(Tfm_KeluEditor::pnMessage), "新規ファイル");
  EXPECT_EQ(w.PageControl()->tabText(0), "new");
  w.CurrentEditor()->SetSelText("hello");
  EXPECT_TRUE(w.SavePage(0));
  EXPECT_EQ(TTestDir::Read(path), "hello");
  w.close();
}

TEST(MainWindowTest, StartingWithoutFilesGivesOneUntitledPage) {
  TTestDir dir;
  KeluApp app;
  app.Config().MessageProc = [](QMessageBox::Icon, const QString&) {};
  ASSERT_EQ(app.Start({"--ini", dir.File("k.ini")}), 0);
  ASSERT_EQ(app.MainWindow().PageCount(), 1);
  EXPECT_EQ(app.MainWindow().CurrentEditor()->OpenFileName(), "無題");
  EXPECT_EQ(app.MainWindow().windowTitle(), "KeluエディタVetra - 無題");
  // "--ini" without a value makes Start return non-zero.
  EXPECT_NE(app.Start({"--ini"}), 0);
}

TEST(MainWindowTest, MacroPlayHasItsOwnShortcutAndPrintKeepsCtrlP) {
  TWindowFixture f;
  EXPECT_EQ(f.window.Action(A::KeluPrint)->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
  EXPECT_EQ(f.window.Action(A::keyMacroPlay)->shortcut(),
            QKeySequence(QStringLiteral("Ctrl+Shift+P")));
}

// ------------------------------------------------------ files on disk

TEST(MainWindowTest, AFileChangedOnDiskIsReloadedOnRequestOrAskedAboutBeforeSaving) {
  TWindowFixture f;
  const std::string path = f.Open("a.txt", "first\n");
  // The short pause lets the write get a modification time different from the one seen at opening.
  usleep(20000);
  { std::ofstream(path, std::ios::binary) << "changed elsewhere\n"; }
  f.boxes.Answer(QMessageBox::Yes);
  // An unmodified page changed on disk is offered a reload. Yes reloads it and leaves it
  // unmodified.
  f.window.CheckFileChanged(0);
  EXPECT_TRUE(f.boxes.Last().contains("読み直しますか"));
  EXPECT_EQ(f.Text(0), "changed elsewhere\r\n");
  EXPECT_FALSE(f.Current().Modified());

  f.Type(0, "mine ");
  usleep(20000);
  { std::ofstream(path, std::ios::binary) << "changed again\n"; }
  // No question for a modified page here; the question comes at the save instead.
  f.window.CheckFileChanged(0);  // modified: nothing asked now
  EXPECT_EQ(f.boxes.Texts().size(), 1);
  f.boxes.Answer(QMessageBox::No);
  EXPECT_FALSE(f.window.SavePage(0));
  EXPECT_TRUE(f.boxes.Last().contains("他のプログラムによって変更されています"));
  EXPECT_EQ(TTestDir::Read(path), "changed again\n");
  f.boxes.Answer(QMessageBox::Yes);
  EXPECT_TRUE(f.window.SavePage(0));
  // The page's text is saved with the file's LF line ends, over what the other program wrote.
  EXPECT_EQ(TTestDir::Read(path), "mine changed elsewhere\n");
  // Our own save is no change by another program.
  f.window.CheckFileChanged(0);
  // The count stays at 3 (one reload question and two save questions), so the check asked nothing
  // after our own save.
  EXPECT_EQ(f.boxes.Texts().size(), 3);
}

TEST(MainWindowTest, AFileThatCannotBeWrittenOpensReadOnly) {
  TWindowFixture f;
  std::string why;
  const std::string ro = f.dir.ReadOnlyDir("fixed.txt", "fixed\n", &why);
  // Skips when a read-only directory cannot be made.
  if (ro.empty()) GTEST_SKIP() << why;
  f.window.OpenFile(ro + "/fixed.txt");
  EXPECT_TRUE(f.Current().ReadOnly());
  EXPECT_TRUE(f.window.windowTitle().contains("読み取り専用"));
  EXPECT_TRUE(f.Panel(Tfm_KeluEditor::pnMessage).contains("読み取り専用"));
  EXPECT_FALSE(f.window.Action(A::EditPaste)->isEnabled());
  // Save As stays enabled so a copy can be written elsewhere, while paste is off.
  EXPECT_TRUE(f.window.Action(A::FileSaveAs)->isEnabled());
}

TEST(MainWindowTest, ReopeningWithAnEncodingAsksWhenModified) {
  TWindowFixture f;
  // Shift-JIS bytes that also read as EUC-JP.
  const std::string path = f.Open("t.txt", "\xB0\xA1\xB0\xA2\r\n");
  // Which encoding is detected is not fixed, so the other is taken from the one found.
  const std::string first = f.Current().MojiCode();
  const std::string other = first == "EUC" ? "SJIS" : "EUC";
  f.Type(0, "x");
  // A modified page asks before reopening. No keeps the encoding and the edits.
  f.boxes.Answer(QMessageBox::No);
  EXPECT_FALSE(f.window.ReopenPage(0, other));
  EXPECT_EQ(f.Current().MojiCode(), first);
  f.boxes.Answer(QMessageBox::Yes);
  EXPECT_TRUE(f.window.ReopenPage(0, other));
  EXPECT_EQ(f.Current().MojiCode(), other);
  // Yes discards the edits, so the page is unmodified afterwards.
  EXPECT_FALSE(f.Current().Modified());
  EXPECT_EQ(f.Panel(Tfm_KeluEditor::pnMojiCode), QString::fromStdString(other));
}

// ------------------------------------------------------------ settings

TEST(MainWindowTest, SettingsConfirmedInTheDialogReachEveryPageAndNewOnes) {
  TWindowFixture f;
  f.Open("a.txt", "a");
  f.Open("b.txt", "b");
  // ToolExecute runs the dialog modally and blocks, so this zero timer runs inside the dialog's
  // event loop. It changes settings there and presses OK. A failed ASSERT inside the lambda leaves
  // only the lambda.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<Tfm_Config*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->KeluEditorConf().Caret().SetTabSpaceCount(2);
    dialog->KeluEditorConf().SetWordWrap(true);
    dialog->btn_OKClick();
  });
  f.window.ToolExecute();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(f.Page(i).Caret().TabSpaceCount(), 2) << i;
    EXPECT_TRUE(f.Page(i).WordWrap()) << i;
  }
  // A page made after confirming gets the new settings too.
  f.window.FileNewExecute();
  EXPECT_EQ(f.Current().Caret().TabSpaceCount(), 2);
}

TEST(MainWindowTest, SettingsConfirmedInTheDialogAreThereAfterARestart) {
  TTestDir dir;
  // Two app instances share this ini file. The first instance ends with its scope before the
  // second starts.
  const std::string ini = dir.File("KeluEditorVetra.ini");
  {
    KeluApp app;
    app.Config().MessageProc = [](QMessageBox::Icon, const QString&) {};
    ASSERT_EQ(app.Start({"--ini", ini}), 0);
    QTimer::singleShot(0, [&] {
      auto* tab = app.Config().findChild<QComboBox*>(QStringLiteral("cmb_TabSpaceCount"));
      ASSERT_NE(tab, nullptr);
      // findData picks the item whose data is 4, not the item at index 4.
      tab->setCurrentIndex(tab->findData(4));
      app.Config().btn_OKClick();
    });
    app.MainWindow().ToolExecute();
    EXPECT_EQ(app.MainWindow().CurrentEditor()->Caret().TabSpaceCount(), 4);
  }
  KeluApp app;
  app.Config().MessageProc = [](QMessageBox::Icon, const QString&) {};
  ASSERT_EQ(app.Start({"--ini", ini, dir.Write("a.txt", "a")}), 0);
  EXPECT_EQ(app.MainWindow().CurrentEditor()->Caret().TabSpaceCount(), 4);
}

// ------------------------------------------------------------- actions

TEST(MainWindowTest, ActionsFollowTheSelectionAndIndentTakesTabOnlyWithOne) {
  TWindowFixture f;
  f.Open("a.txt", "one\r\ntwo\r\n");
  f.window.UpdateActions();
  // With no selection, copy is off and Indent has no shortcut, so Tab reaches the editor.
  EXPECT_FALSE(f.window.Action(A::EditCopy)->isEnabled());
  EXPECT_TRUE(f.window.Action(A::Indent)->shortcut().isEmpty());
  EXPECT_FALSE(f.window.Action(A::FileSave)->isEnabled());
  f.Current().SelectAll();
  f.window.UpdateActions();
  EXPECT_TRUE(f.window.Action(A::EditCopy)->isEnabled());
  // With a selection, Indent is bound to Tab.
  EXPECT_EQ(f.window.Action(A::Indent)->shortcut(), QKeySequence(Qt::Key_Tab));
  f.window.Action(A::Indent)->trigger();
  // Indenting here puts one space before each selected line.
  EXPECT_EQ(f.Text(0), " one\r\n two\r\n");
  f.window.UpdateActions();
  EXPECT_TRUE(f.window.Action(A::FileSave)->isEnabled());
  EXPECT_TRUE(f.window.Action(A::EditUndo)->isEnabled());
  // One undo removes the whole indent.
  f.window.Action(A::EditUndo)->trigger();
  EXPECT_EQ(f.Text(0), "one\r\ntwo\r\n");
  f.window.UpdateActions();
  EXPECT_TRUE(f.window.Action(A::EditRedo)->isEnabled());
}

TEST(MainWindowTest, TabIndentsASelectionAndTypesATabWithoutOne) {
  TWindowFixture f;
  f.window.show();
  f.Open("a.txt", "one\r\ntwo\r\n");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
  f.window.activateWindow();
  f.Current().setFocus();
  f.Current().SelectAll();
  f.window.UpdateActions();
  QTest::keyClick(&f.Current(), Qt::Key_Tab);
  EXPECT_EQ(f.Text(0), " one\r\n two\r\n");
  // Clears the selection and puts the caret at the start. UpdateActions then takes Tab back from
  // Indent, so the key types a tab character.
  f.Current().SetSel(-1, 0);
  f.Current().SetRowCol(0, 0);
  f.window.UpdateActions();
  QTest::keyClick(&f.Current(), Qt::Key_Tab);
  EXPECT_EQ(f.Text(0), "\t one\r\n two\r\n");
}

}  // namespace
}  // namespace kelu
