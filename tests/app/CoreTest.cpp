// The main window's decisions: status texts, captions, page lookup by file
// identity, the action table and its idle update, the close query.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/core/Actions.h"
#include "app/core/CloseQuery.h"
#include "app/core/Pages.h"
#include "app/core/StatusTexts.h"

namespace kelu {
namespace {

namespace fs = std::filesystem;

TEST(StatusTextsTest, PanelTexts) {
  // The first number is shown as given and the second is shown one higher: (12, 99) gives
  // "12:100", and (0, 0) gives "0:1".
  EXPECT_EQ(PositionText(0, 0), "0:1");
  EXPECT_EQ(PositionText(12, 99), "12:100");
  EXPECT_EQ(FileCountText(3), "ファイル数:3");
  EXPECT_EQ(ModifiedText(true), "変更");
  // An unmodified page gets an empty string, so the panel is blank rather than showing a word.
  EXPECT_EQ(ModifiedText(false), "");
  EXPECT_EQ(BoxModeText(true), "矩形選択");
  // The two flags give two different texts; each check sets only one of them.
  EXPECT_EQ(MacroText(true, false), "マクロ記録中");
  EXPECT_EQ(MacroText(false, true), "マクロ記録完了");
  // Each of the three line-end kinds has its own panel name.
  EXPECT_EQ(LineEndText(leLf), "LF");
  EXPECT_EQ(LineEndText(leCrLf), "CRLF");
  EXPECT_EQ(LineEndText(leCr), "CR");
}

TEST(StatusTextsTest, TheSizeHasThousandsSeparatorsAndNothingForAnEmptyText) {
  // Zero bytes gives an empty text rather than "0", so an empty page shows no size. Digits are
  // grouped in threes from the right: 1234567 becomes "1", "234", "567" joined by commas.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, ""},          {1, "1"},           {999, "999"},
      {1000, "1,000"},  {1234, "1,234"},    {123456, "123,456"},
      {1234567, "1,234,567"}, {104857600, "104,857,600"},
  };
  // Streaming the byte count into the expectation labels a failing case with its input.
  for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeText(bytes), text) << bytes;
}

TEST(StatusTextsTest, Caption) {
  // The caption is the fixed prefix, " - " and the name. The read-only suffix is added only when
  // the flag is true.
  EXPECT_EQ(WindowCaption("無題", false), "KeluエディタVetra - 無題");
  EXPECT_EQ(WindowCaption("/tmp/a.txt", true), "KeluエディタVetra - /tmp/a.txt [読み取り専用]");
}

TEST(PagesTest, PageCaptionIsTheNameWithoutDirectoryAndExtension) {
  // Only the last extension is removed, so "b.tar.gz" gives "b.tar". A name that starts with a dot
  // and has no other dot, such as ".profile", is kept whole. A name with no directory passes
  // through unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"/home/u/メモ.txt", "メモ"}, {"/a/b.tar.gz", "b.tar"}, {"無題", "無題"},
      {"/a/Makefile", "Makefile"},  {"/a/.profile", ".profile"}, {"", ""},
  };
  for (const auto& [path, caption] : cases) EXPECT_EQ(PageCaption(path), caption) << path;
}

TEST(PagesTest, FullPathResolvesDotsByName) {
  // A relative name is joined to the base "/w/d", and "." and ".." are resolved from the text
  // alone. "/.." stops at the root, and an empty path stays empty instead of becoming the base.
  const std::pair<const char*, const char*> cases[] = {
      {"a.txt", "/w/d/a.txt"},     {"./a.txt", "/w/d/a.txt"},  {"../a.txt", "/w/a.txt"},
      {"/x//y/./z", "/x/y/z"},     {"sub/../b", "/w/d/b"},     {"/..", "/"},
      {"", ""},
  };
  for (const auto& [path, full] : cases) EXPECT_EQ(FullPath(path, "/w/d"), full) << path;
}

TEST(PagesTest, UntitledNames) {
  // Only the bare untitled name and the empty string count as untitled. A path whose last part has
  // that name is a real file.
  EXPECT_TRUE(IsUntitledName("無題"));
  EXPECT_TRUE(IsUntitledName(""));
  EXPECT_FALSE(IsUntitledName("/tmp/無題"));
}

// Makes a fresh directory under /tmp for one test and removes it, with everything in it, when
// destroyed.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X's in place, so the template must be a writable array and not a string
    // literal.
    char tmpl[] = "/tmp/kelu-app-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    // Binary mode writes the bytes unchanged. The temporary stream is flushed and closed at the
    // end of the statement, so the file is complete before the next line runs.
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

TEST(PagesTest, APageIsFoundByTheIdentityOfItsFileUnderEverySpelling) {
  TempDir dir;
  dir.Write("a.txt", "a");
  dir.Write("b.txt", "b");
  fs::create_directory(dir.File("sub"));
  fs::create_symlink(dir.File("a.txt"), dir.File("link.txt"));
  // A key pairs a page's name with an optional file identity. A page whose file exists has an
  // identity, so any spelling or link that reaches the same file finds it. Pages without one can
  // only be matched by name.
  const std::vector<TPageKey> pages = {
      {"無題", std::nullopt},
      {dir.File("a.txt"), FileIdentityOf(dir.File("a.txt"))},
      {dir.File("b.txt"), FileIdentityOf(dir.File("b.txt"))},
      {dir.File("new.txt"), std::nullopt},  // a new file, not on disk yet
  };
  EXPECT_EQ(FindPageByFileName(pages, dir.File("a.txt")), 1);
  // The link shares a.txt's identity, so it finds page 1 rather than no page.
  EXPECT_EQ(FindPageByFileName(pages, dir.File("link.txt")), 1);
  EXPECT_EQ(FindPageByFileName(pages, dir.Path() + "/./a.txt"), 1);
  EXPECT_EQ(FindPageByFileName(pages, dir.File("sub") + "/../b.txt"), 2);
  // new.txt does not exist on disk, so it has no identity and is found by its name.
  EXPECT_EQ(FindPageByFileName(pages, dir.File("new.txt")), 3);
  // -1 means no page holds the file.
  EXPECT_EQ(FindPageByFileName(pages, dir.File("other.txt")), -1);
  // An untitled page holds no file, even when a file has its name.
  EXPECT_EQ(FindPageByFileName(pages, "無題"), -1);
}

// ------------------------------------------------------------- actions

TEST(ActionsTest, TheTableIsInTheOrderOfItsIdsAndShortcutsAreUnique) {
  // Collects every shortcut seen so far; insert's second member is false when a shortcut repeats.
  std::set<std::string> shortcuts;
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const TActionInfo& info = ActionTable()[i];
    // Each entry's id must equal its index, so indexing the table by an id's value gives that id's
    // entry.
    EXPECT_EQ(static_cast<std::size_t>(info.id), i) << info.name;
    // The dictionary's copy lives only in its own panel's menu.
    if (*info.shortcut && info.id != TActionId::DicCopy) {
      EXPECT_TRUE(shortcuts.insert(info.shortcut).second) << info.shortcut;
    }
  }
  // Print and macro play must keep separate keys.
  EXPECT_STREQ(ActionInfo(TActionId::KeluPrint).shortcut, "Ctrl+P");
  EXPECT_STREQ(ActionInfo(TActionId::keyMacroPlay).shortcut, "Ctrl+Shift+P");
}

TEST(ActionsTest, MenusListEveryCommandOnce) {
  std::set<TActionId> seen;
  for (const TMenuDef& menu : MainMenu()) {
    for (const TMenuEntry& e : menu.entries) {
      // Separators carry no action. Every other entry's action may appear only once across all
      // menus.
      if (!e.separator) {
        EXPECT_TRUE(seen.insert(e.action).second) << ActionInfo(e.action).name;
      }
    }
  }
  // Each of these commands must be reachable from some menu.
  for (TActionId id : {TActionId::FileReopen, TActionId::keyMacroPlay, TActionId::KeluPrint,
                       TActionId::Tool, TActionId::About}) {
    EXPECT_TRUE(seen.count(id)) << ActionInfo(id).name;
  }
  EXPECT_EQ(std::string(MainMenu()[0].caption), "ファイル(&F)");
  EXPECT_EQ(ToolBarEntries().size(), 18u);
}

// Actions in neither list are not checked for that case.
struct TStateCase {
  const char* name;
  TWindowSnapshot window;
  std::vector<TActionId> on;
  std::vector<TActionId> off;
};

// Builds a page that has a file, is shown as SJIS and is not read-only, with the given modified
// and selection flags.
TPageSnapshot PageOf(bool modified, bool selected = false) {
  TPageSnapshot p;
  p.openFileName = "/tmp/a.txt";
  p.mojiCode = "SJIS";
  p.modified = modified;
  p.selected = selected;
  p.hasFile = true;
  return p;
}

TEST(ActionsTest, TheIdleUpdateFollowsTheCurrentPage) {
  using A = TActionId;
  TPageSnapshot binary = PageOf(false);
  binary.mojiCode = "BINARY";
  binary.readOnly = true;
  TPageSnapshot readOnly = PageOf(false, true);
  readOnly.readOnly = true;
  readOnly.canUndo = true;
  TPageSnapshot undo = PageOf(true);
  undo.canUndo = true;
  undo.foundFlg = true;
  // A window snapshot lists the pages, then the current page index, where -1 means no page. With
  // one page, closing all is off; with two it is on. Being current at index 1 of 2 enables the
  // previous page and disables the next page. foundFlg enables the next search.
  const std::vector<TStateCase> cases = {
      {"no page", {{}, -1}, {A::FileNew, A::FileOpen, A::Tool},
       {A::FileSave, A::EditCopy, A::PageCloseAll, A::FileSaveAs}},
      {"one unmodified page", {{PageOf(false)}, 0}, {A::FileSaveAs, A::FileReopen, A::ClosePage},
       {A::FileSave, A::PageCloseAll, A::EditCopy, A::EditCut, A::Indent, A::EditUndo,
        A::SearcNextDown, A::keyMacroPlay}},
      {"modified with a selection", {{PageOf(true, true), PageOf(false)}, 0, true},
       {A::FileSave, A::EditCopy, A::EditCut, A::Indent, A::UnIndent, A::Dic, A::PageCloseAll,
        A::EditPaste, A::NextPage},
       {A::PrevPage}},
      {"undo and a search hit", {{PageOf(false), undo}, 1}, {A::EditUndo, A::SearcNextDown,
                                                             A::PrevPage},
       {A::EditRedo, A::NextPage}},
      {"binary", {{binary}, 0, true}, {A::FileReopen},
       {A::FileSave, A::FileSaveAs, A::EditPaste, A::KeluPrint}},
      {"read-only", {{readOnly}, 0, true}, {A::EditCopy, A::FileSaveAs},
       {A::EditCut, A::EditPaste, A::EditUndo, A::Indent, A::SpaceDel}},
  };
  for (const TStateCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TActionStates s = ComputeActionStates(c.window);
    for (A id : c.on) EXPECT_TRUE(s.Enabled(id)) << ActionInfo(id).name;
    for (A id : c.off) EXPECT_FALSE(s.Enabled(id)) << ActionInfo(id).name;
    // The Tab key belongs to the indent action exactly while indenting is enabled.
    EXPECT_EQ(s.indentHasTab, s.Enabled(A::Indent));
  }
  // The panel texts in the result come from the current page's modified flag and box mode.
  TWindowSnapshot box{{PageOf(true)}, 0};
  box.pages[0].boxMode = true;
  const TActionStates s = ComputeActionStates(box);
  EXPECT_EQ(s.modifiedPanel, "変更");
  EXPECT_EQ(s.boxPanel, "矩形選択");
  TWindowSnapshot recorded{{PageOf(false)}, 0};
  // A recorded macro enables playing even on an unmodified page with no selection.
  recorded.macroRecorded = true;
  EXPECT_TRUE(ComputeActionStates(recorded).Enabled(A::keyMacroPlay));
}

// --------------------------------------------------------- close query

TEST(CloseQueryTest, ModifiedPagesAreAskedFromTheLastToTheFirst) {
  // Pages 0, 2 and 3 are modified. They are asked about in reverse order, and unmodified page 1 is
  // skipped.
  TWindowSnapshot w{{PageOf(true), PageOf(false), PageOf(true), PageOf(true)}, 0};
  EXPECT_EQ(PagesToAsk(w), (std::vector<int>{3, 2, 0}));
  EXPECT_TRUE(PagesToAsk(TWindowSnapshot{{PageOf(false)}, 0}).empty());
  // The question quotes the page caption, without directory or extension; the untitled name is
  // quoted as it is.
  EXPECT_EQ(SaveQuestion("/home/u/メモ.txt"), "「メモ」を保存しますか？");
  EXPECT_EQ(SaveQuestion("無題"), "「無題」を保存しますか？");
}

}  // namespace
}  // namespace kelu
