// Reading files for pages and writing them back, on temporary folders.
#include "app/core/PageFiles.h"

#include <gtest/gtest.h>

#include "tests/app/TestDir.h"

namespace kelu {
namespace {

using testing::TTestDir;

// DetectLineEnd counts each kind of line end and returns the most frequent one. When the text has
// no line end at all, it returns the fallback: CrLf unless a second argument names another.
// WithLineEnds rewrites every line end, so the blank line in "a\r\nb\r\n\r\nc" survives as "\n\n".
TEST(PageFilesTest, LineEndsAreDetectedAndWritten) {
  EXPECT_EQ(DetectLineEnd("a\r\nb\r\n"), leCrLf);
  EXPECT_EQ(DetectLineEnd("a\nb\n"), leLf);
  EXPECT_EQ(DetectLineEnd("a\rb\r"), leCr);
  EXPECT_EQ(DetectLineEnd("a\nb\nc\r\n"), leLf);  // the most frequent
  EXPECT_EQ(DetectLineEnd("abc"), leCrLf);
  EXPECT_EQ(DetectLineEnd("abc", leLf), leLf);
  EXPECT_EQ(WithLineEnds("a\r\nb\r\n\r\nc", leLf), "a\nb\n\nc");
  EXPECT_EQ(WithLineEnds("a\r\nb", leCr), "a\rb");
  EXPECT_EQ(WithLineEnds("a\r\nb\r\n", leCrLf), "a\r\nb\r\n");
}

TEST(PageFilesTest, LoadingTellsEncodingLineEndsAndWhatTheUserMustKnow) {
  TTestDir dir;
  {
    // An empty file still loads as ok. It gets the default SJIS encoding, and its stamp records
    // that the file exists.
    const TLoadResult r = LoadPageFile(dir.Write("empty.txt", ""));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.doc.mojiCode, "SJIS");
    EXPECT_EQ(r.doc.text, "");
    EXPECT_TRUE(r.stamp.exists);
  }
  {
    const TLoadResult r = LoadPageFile(dir.Write("lf.txt", "a\nb"));
    EXPECT_EQ(r.lineEnd, leLf);
    EXPECT_FALSE(r.readOnly);
  }
  {
    // A NUL byte in Shift-JIS text: binary, read-only, nothing shown.
    const TLoadResult r = LoadPageFile(dir.Write("nul.txt", std::string("abc\0def", 7)));
    // A binary file still counts as a successful load. It is marked BINARY and opened read-only,
    // and the notice tells the user why.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.doc.mojiCode, "BINARY");
    EXPECT_TRUE(r.readOnly);
    EXPECT_NE(r.notice.find("バイナリ"), std::string::npos);
  }
  {
    // EUC-JP and JIS are decoded.
    const TLoadResult euc = LoadPageFile(dir.Write(
        "euc.txt", "\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xC6\xA5\xAD\xA5\xB9\xA5\xC8\n"));
    EXPECT_EQ(euc.doc.mojiCode, "EUC");
    EXPECT_EQ(euc.doc.text, "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67\n");
    // The JIS bytes switch to two-byte mode and back with escape sequences. As with EUC, the
    // decoded text is in the same form that the SJIS case below compares against.
    const TLoadResult jis = LoadPageFile(dir.Write("jis.txt", "\x1B$BF|K\\\x1B(B\n"));
    EXPECT_EQ(jis.doc.mojiCode, "JIS");
    EXPECT_EQ(jis.doc.text, "\x93\xFA\x96\x7B\n");
  }
  {
    // A lone surrogate in UTF-16 cannot be read: counted and said.
    const TLoadResult r = LoadPageFile(
        dir.Write("lossy.txt", std::string("\xFF\xFE" "A\0\x00\xD8" "B\0", 8)));
    EXPECT_EQ(r.doc.mojiCode, "UNICODE(LE)");
    EXPECT_EQ(r.doc.lossy, 1u);
    EXPECT_NE(r.notice.find("1 文字を読み取れず"), std::string::npos) << r.notice;
  }
}

TEST(PageFilesTest, AMissingFileIsANewFileAndAnUnreadableOneAMessage) {
  TTestDir dir;
  // A missing file is not ok but is flagged notFound. The caller can then open it as a new file,
  // and only the notice is set.
  const TLoadResult missing = LoadPageFile(dir.File("missing.txt"));
  EXPECT_FALSE(missing.ok);
  EXPECT_TRUE(missing.notFound);
  EXPECT_EQ(missing.notice, "新規ファイル");

  std::filesystem::create_directory(dir.File("folder"));
  // A folder exists but cannot be read. It is an error, not a new file, and the message contains
  // its full path.
  const TLoadResult folder = LoadPageFile(dir.File("folder"));
  EXPECT_FALSE(folder.ok);
  EXPECT_FALSE(folder.notFound);
  EXPECT_NE(folder.message.find(dir.File("folder")), std::string::npos) << folder.message;
  EXPECT_NE(folder.message.find("開けません"), std::string::npos) << folder.message;

  // A dangling link fails the same way as the folder: it exists as a name, so it is not reported
  // as notFound.
  std::filesystem::create_symlink(dir.File("nowhere"), dir.File("dangling"));
  const TLoadResult dangling = LoadPageFile(dir.File("dangling"));
  EXPECT_FALSE(dangling.ok);
  EXPECT_FALSE(dangling.notFound);
}

TEST(PageFilesTest, DecodingInAChosenEncoding) {
  const std::string text = "\x82\xA0\r\n";  // あ
  struct TCase {
    const char* moji;
    std::string bytes;
  } cases[] = {
      {"SJIS", "\x82\xA0\r\n"},
      {"UTF8N", "\xE3\x81\x82\r\n"},
      {"UTF8(BOM)", "\xEF\xBB\xBF\xE3\x81\x82\r\n"},
      {"UNICODE(LE)", std::string("\xFF\xFE\x42\x30\r\0\n\0", 8)},
      {"UNICODE(BE)", std::string("\x30\x42\0\r\0\n", 6)},  // without its mark
      {"EUC", "\xA4\xA2\r\n"},
      {"JIS", "\x1B$B$\"\x1B(B\r\n"},
  };
  // Each case names its encoding outright. UNICODE(BE) has no mark, so only the chosen name tells
  // the decoder the byte order. Every case must yield the same text.
  for (const TCase& c : cases) {
    const DecodedDocument doc = DecodeAs(c.bytes, c.moji);
    EXPECT_EQ(doc.mojiCode, c.moji);
    EXPECT_EQ(doc.text, text) << c.moji;
  }
  // A binary file read as Shift-JIS keeps every byte; a NUL is shown as
  // "?" on a read-only page.
  EXPECT_EQ(DecodeAs(std::string("a\0b", 3), "SJIS").text, std::string("a\0b", 3));
  TTestDir dir;
  // The second argument forces SJIS. The two NUL bytes become "?", the page is read-only, and the
  // notice gives their count.
  const TLoadResult r = LoadPageFile(dir.Write("nul", std::string("a\0b\0", 4)), "SJIS");
  EXPECT_EQ(r.doc.text, "a?b?");
  EXPECT_TRUE(r.readOnly);
  EXPECT_NE(r.notice.find("NUL 文字 2 個"), std::string::npos) << r.notice;
}

TEST(PageFilesTest, SaveFailuresNameTheFileAndLeaveTheOldOne) {
  TTestDir dir;
  const TSaveFormat sjis{"SJIS", leCrLf};
  std::filesystem::create_directory(dir.File("folder"));
  // Saving onto a folder path fails with a message, and the folder is left as it was.
  const TSaveResult folder = SavePageFile("abc", sjis, nullptr, dir.File("folder"));
  EXPECT_FALSE(folder.ok);
  EXPECT_NE(folder.message.find("保存できませんでした"), std::string::npos) << folder.message;
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder")));

  // The BINARY format is refused outright, and the existing file keeps its "old" bytes.
  const TSaveResult binary = SavePageFile("abc", TSaveFormat{"BINARY", leCrLf}, nullptr,
                                          dir.Write("b.bin", "old"));
  EXPECT_FALSE(binary.ok);
  EXPECT_EQ(TTestDir::Read(dir.File("b.bin")), "old");

  std::string why;
  const std::string ro = dir.ReadOnlyDir("old.txt", "old", &why);
  // Without a folder that cannot be written to, the test is skipped and the reason is shown.
  if (ro.empty()) GTEST_SKIP() << why;
  // Both cases must fail: replacing an existing file and creating a new one. Each message must
  // name the file.
  for (const char* name : {"old.txt", "new.txt"}) {
    const TSaveResult r = SavePageFile("new text", sjis, nullptr, ro + "/" + name);
    EXPECT_FALSE(r.ok) << name;
    EXPECT_NE(r.message.find(name), std::string::npos) << r.message;
  }
  EXPECT_EQ(TTestDir::Read(ro + "/old.txt"), "old");
  EXPECT_FALSE(std::filesystem::exists(ro + "/new.txt"));
}

TEST(PageFilesTest, AFullFileSystemFailsTheSaveAndKeepsTheOldFile) {
  TTestDir dir;
  std::string why;
  const std::string small = dir.SmallFileSystem(64, &why);
  if (small.empty()) GTEST_SKIP() << why;
  const std::string file = small + "/a.txt";
  ASSERT_TRUE(SavePageFile("old", TSaveFormat{"SJIS", leCrLf}, nullptr, file).ok);
  // 200 KB cannot fit on the 64 KB file system, so the write runs out of space. The file must
  // still hold "old", so a failed save may not replace or truncate the earlier contents.
  const TSaveResult r =
      SavePageFile(std::string(200 * 1024, 'x'), TSaveFormat{"SJIS", leCrLf}, nullptr, file);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("a.txt"), std::string::npos) << r.message;
  EXPECT_EQ(TTestDir::Read(file), "old");
}

}  // namespace
}  // namespace kelu
