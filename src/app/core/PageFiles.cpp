/*
 * Loads a file into a page and writes a page back to its file. LoadPageFile handles a missing
 * file, reads the bytes and passes them to LoadPageBytes. LoadPageBytes takes the stamp, decodes
 * either by detection or by a chosen encoding through DecodeAs, finds the line ends and sets the
 * read-only flag and the notice. Saving goes the other way: SavePageFile encodes through
 * EncodePage, which first turns CR LF breaks into the chosen line end, then WritePageBytes checks
 * the file's permission, writes atomically and takes the new stamp. Every failure comes back as a
 * Japanese message in the result.
 */
#include "app/core/PageFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "app/encoding/Jis.h"
#include "base/Exceptions.h"
#include "base/Files.h"

namespace kelu {

TFileStamp FileStampOf(const std::string& path) {
  TFileStamp stamp;
  struct stat st;
  // An empty path or a failed stat leaves exists false and every other field at zero or empty, so
  // any two missing files give equal stamps.
  if (path.empty() || stat(path.c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.size = static_cast<std::int64_t>(st.st_size);
  // Nanoseconds since the epoch: 3 s and 250 ns give 3000000250.
  stamp.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.identity = TFileIdentity{static_cast<std::uint64_t>(st.st_dev),
                                 static_cast<std::uint64_t>(st.st_ino)};
  return stamp;
}

TLineEnd DetectLineEnd(std::string_view text, TLineEnd fallback) {
  // The first mebibyte tells.
  text = text.substr(0, std::size_t{1} << 20);
  // substr keeps a shorter text whole; only a text longer than a mebibyte is cut.
  std::size_t crlf = 0, lf = 0, cr = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '\r') {
      // A CR followed by LF counts as one CR LF break, and the index skips the LF so that it is
      // not counted again as a bare LF.
      if (i + 1 < n && text[i + 1] == '\n') {
        ++crlf;
        ++i;
      } else {
        ++cr;
      }
    } else if (c == '\n') {
      ++lf;
    }
  }
  if (crlf == 0 && lf == 0 && cr == 0) return fallback;
  // Ties favour CR LF, then LF: 2 CR LF, 2 LF and 1 CR give CR LF; 0 CR LF, 3 LF and 3 CR give LF.
  if (crlf >= lf && crlf >= cr) return leCrLf;
  return lf >= cr ? leLf : leCr;
}

std::string WithLineEnds(std::string_view text, TLineEnd lineEnd) {
  // CR LF is the form the text already has, so it comes back unchanged.
  if (lineEnd == leCrLf) return std::string(text);
  const char end = lineEnd == leLf ? '\n' : '\r';
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // CR LF, a lone CR and a lone LF each become one `end`: "a\r\nb\nc" with leLf gives
      // "a\nb\nc".
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      out += end;
    } else {
      out += c;
    }
  }
  return out;
}

DecodedDocument DecodeAs(std::string_view bytes, std::string_view m) {
  DecodedDocument doc;
  doc.mojiCode = std::string(m);
  // starts compares the leading bytes with a mark; input shorter than the mark fails the
  // comparison.
  auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  auto utf16 = [&](bool bigEndian) {
    std::string_view units = bytes;
    // The byte-order mark is dropped only when it is present, so unmarked UTF-16 decodes from its
    // first byte.
    if (starts(bigEndian ? "\xFE\xFF" : "\xFF\xFE")) units.remove_prefix(2);
    doc.text = doc.codec.FromUtf16Bytes(units, bigEndian, &doc.lossy);
    doc.code = bigEndian ? jcUtf16BE : jcUtf16LE;
  };
  // Shift-JIS bytes are stored unchanged, because the EUC and JIS branches below also produce
  // Shift-JIS text.
  if (m == moji::kSjis) {
    doc.code = jcSjis;
    doc.text = std::string(bytes);
  } else if (m == moji::kUtf8N || m == moji::kUtf8Bom) {
    std::string_view utf8 = bytes;
    if (starts("\xEF\xBB\xBF")) utf8.remove_prefix(3);
    doc.code = m == moji::kUtf8N ? jcUtf8N : jcUtf8Bom;
    doc.text = doc.codec.FromUtf8(utf8, &doc.lossy);
  } else if (m == moji::kUtf16LE) {
    utf16(false);
  } else if (m == moji::kUtf16BE) {
    utf16(true);
  } else if (m == moji::kEuc) {
    doc.code = jcEuc;
    doc.text = EucToSjis(bytes, doc.codec, &doc.lossy);
  } else if (m == moji::kJis) {
    doc.code = jcJis83;
    doc.text = JisToSjis(bytes, &doc.lossy);
  } else {
    // Any other name, BINARY included, throws; LoadPageBytes turns the throw into a message.
    throw EInvalidOperation("不明な文字コード名です: " + std::string(m));
  }
  return doc;
}

namespace {

bool Writable(const std::string& path) { return access(path.c_str(), W_OK) == 0; }

}  // namespace

TLoadResult LoadPageFile(const std::string& path, std::string_view mojiCode) {
  TLoadResult result;
  struct stat st;
  // Only a stat failure with ENOENT can lead to the new-file case; any other failure goes on to
  // ReadFileBytes, whose exception supplies the message.
  if (stat(path.c_str(), &st) != 0 && errno == ENOENT) {
    struct stat lst;
    // A dangling link is a file that cannot be read, not a new one.
    if (lstat(path.c_str(), &lst) != 0) {
      // ok stays false here: notFound is what tells a new file apart from a read failure, which
      // sets message instead.
      result.notFound = true;
      result.notice = "新規ファイル";
      return result;
    }
  }
  std::string bytes;
  try {
    bytes = ReadFileBytes(path);
  } catch (const Exception& e) {
    result.message = e.what();
    return result;
  }
  // The buffer is handed on by move so that detection can take it over.
  return LoadPageBytes(path, std::move(bytes), mojiCode);
}

TLoadResult LoadPageBytes(const std::string& path, std::string&& bytes,
                          std::string_view mojiCode) {
  TLoadResult result;
  // The stamp comes from path even when the bytes were read elsewhere, so it describes the file as
  // it stands now.
  result.stamp = FileStampOf(path);
  try {
    // An empty mojiCode runs detection on the moved bytes; otherwise DecodeAs decodes through a
    // view of them.
    result.doc = mojiCode.empty() ? DecodeDocument(std::move(bytes)) : DecodeAs(bytes, mojiCode);
  } catch (const Exception& e) {
    result.message = "ファイル「" + path + "」を読み込めませんでした: " + e.what();
    return result;
  } catch (const std::bad_alloc&) {
    result.message = "ファイル「" + path + "」を読み込めませんでした: メモリが足りません";
    return result;
  }
  result.ok = true;
  // Line ends are found in the decoded text, and CR LF is chosen when the text has no break at
  // all.
  result.lineEnd = DetectLineEnd(result.doc.text);
  // A binary result is still ok but read-only, and it returns before the NUL check, the
  // writability check and the loss notes.
  if (result.doc.mojiCode == moji::kBinary) {
    result.readOnly = true;
    result.notice =
        "バイナリファイルのため表示も保存もできません（「文字コードを指定して開き直す」で"
        "テキストとして開けます）";
    return result;
  }
  // The editor's text ends at a NUL: each one is shown as "?", and the page
  // is read-only so that no save drops what follows it.
  // (Only a chosen encoding can give one: detection takes such files for
  // binary, and UTF-16 text ends at its first NUL.)
  if (const std::size_t nuls =
          mojiCode.empty() ? 0
                           : static_cast<std::size_t>(std::count(result.doc.text.begin(),
                                                                 result.doc.text.end(), '\0'));
      nuls > 0) {
    // With 2 NULs the notice gives the count 2. The NUL case takes precedence over the writability
    // test, so such a notice never mentions permission.
    std::replace(result.doc.text.begin(), result.doc.text.end(), '\0', '?');
    result.readOnly = true;
    result.notice = "NUL 文字 " + std::to_string(nuls) +
                    " 個を「?」で表示しています（保存しないよう読み取り専用で開きました）";
  } else if (!Writable(path)) {
    result.readOnly = true;
    result.notice = "書き込みできないファイルのため読み取り専用で開きました";
  }
  // add joins each later note to the notice with "。": a read-only notice comes first, then the
  // lossy count, then the dropped bytes.
  auto add = [&](const std::string& text) {
    if (!result.notice.empty()) result.notice += "。";
    result.notice += text;
  };
  if (result.doc.lossy > 0) {
    add(std::to_string(result.doc.lossy) + " 文字を読み取れず「?」に置き換えました");
  }
  if (result.doc.droppedAfterNul > 0) {
    add("NUL 文字以降の " + std::to_string(result.doc.droppedAfterNul) +
        " バイトは読み込んでいません");
  }
  return result;
}

std::string EncodePage(std::string_view crlfText, const TSaveFormat& format,
                       const TTextCodec* codec, std::size_t* lossy) {
  // The editor's CR LF text gets its final line ends before encoding, so the encoder sees the
  // breaks that will be written.
  const std::string text = WithLineEnds(crlfText, format.lineEnd);
  // A null codec selects the EncodeDocument overload that takes none.
  return codec ? EncodeDocument(text, format.mojiCode, *codec, lossy)
               : EncodeDocument(text, format.mojiCode, lossy);
}

TSaveResult WritePageBytes(std::string_view bytes, const std::string& path) {
  TSaveResult result;
  try {
    // The file's own permission counts, not only the folder's: a file that
    // may not be written is not replaced.
    if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0) {
      // errno still holds the reason from the failed W_OK access.
      throw EFileError("ファイル「" + path + "」を保存できませんでした: " +
                       SystemErrorText(errno));
    }
    // An EFileError from this call or from the permission check becomes the message as it is.
    WriteFileAtomically(path, bytes);
  } catch (const EFileError& e) {
    result.message = e.what();
    return result;
  } catch (const std::bad_alloc&) {
    result.message = "ファイル「" + path + "」を保存できませんでした: メモリが足りません";
    return result;
  }
  result.ok = true;
  // The stamp is read after the write so that later comparisons match the new file.
  result.stamp = FileStampOf(path);
  return result;
}

TSaveResult SavePageFile(std::string_view crlfText, const TSaveFormat& format,
                         const TTextCodec* codec, const std::string& path) {
  TSaveResult result;
  std::string bytes;
  try {
    bytes = EncodePage(crlfText, format, codec);
  } catch (const EFileError& e) {
    result.message = e.what();
    return result;
  } catch (const Exception& e) {
    result.message = "ファイル「" + path + "」を保存できませんでした: " + e.what();
    return result;
  } catch (const std::bad_alloc&) {
    result.message = "ファイル「" + path + "」を保存できませんでした: メモリが足りません";
    return result;
  }
  // Encoding finishes before the disk is touched, so an encoding failure leaves the file as it
  // was.
  return WritePageBytes(bytes, path);
}

}  // namespace kelu
