// Reading a file for a page and writing a page back: the bytes, their
// encoding and line ends, and every failure as a Japanese message. Nothing
// here throws at the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/PageState.h"
#include "app/core/Pages.h"
#include "app/encoding/Encodings.h"

namespace kelu {

// What a file looked like when the page last read or wrote it, to notice a
// change by another program.
struct TFileStamp {
  bool exists = false;
  std::int64_t size = 0;
  std::int64_t mtimeNs = 0;
  std::optional<TFileIdentity> identity;
  bool operator==(const TFileStamp&) const = default;
};
TFileStamp FileStampOf(const std::string& path);

// The line ends of a text: the most frequent of CR LF, LF and CR in its
// first mebibyte; `fallback` when there are none.
TLineEnd DetectLineEnd(std::string_view text, TLineEnd fallback = leCrLf);
// A text whose lines end with CR LF (as the editor gives it) with every line
// break made `lineEnd`.
std::string WithLineEnds(std::string_view crlfText, TLineEnd lineEnd);

// The encodings a page can be saved in or reopened with, in the order the
// dialogs offer them, with the names the user sees.
struct TEncodingChoice {
  std::string_view mojiCode;
  const char* label;
};
inline constexpr TEncodingChoice kEncodingChoices[] = {
    {moji::kSjis, "Shift-JIS"},       {moji::kUtf8N, "UTF-8"},
    {moji::kUtf8Bom, "UTF-8 (BOM付き)"}, {moji::kUtf16LE, "UTF-16 LE (BOM付き)"},
    {moji::kUtf16BE, "UTF-16 BE (BOM付き)"}, {moji::kEuc, "EUC-JP"},
    {moji::kJis, "JIS (ISO-2022-JP)"},
};

// A file's bytes decoded in the encoding `mojiCode` (one of the choices),
// whatever the detection says; a mark at the start of the UTF forms is
// skipped when present.
DecodedDocument DecodeAs(std::string_view bytes, std::string_view mojiCode);

struct TLoadResult {
  bool ok = false;
  bool notFound = false;  // no file of that name: a new file
  std::string message;    // why it could not be read (Japanese, with the name)
  DecodedDocument doc;
  TLineEnd lineEnd = leCrLf;
  bool readOnly = false;      // BINARY, or the file cannot be written
  std::string notice;         // what the page says when it opens (Japanese)
  TFileStamp stamp;
};

// Reads `path` for a page; `mojiCode` empty: detect the encoding, else
// decode in that one.
TLoadResult LoadPageFile(const std::string& path, std::string_view mojiCode = {});
// The same over bytes already read (the stamp and the read-only test still
// look at `path`).
TLoadResult LoadPageBytes(const std::string& path, std::string&& bytes,
                          std::string_view mojiCode = {});

struct TSaveFormat {
  std::string mojiCode;
  TLineEnd lineEnd = leCrLf;
};

// The bytes of a page's text (lines ending with CR LF) in a format; `lossy`
// receives the number of characters the encoding cannot hold. Throws
// EInvalidOperation for "BINARY" and unknown names.
std::string EncodePage(std::string_view crlfText, const TSaveFormat& format,
                       const TTextCodec* codec, std::size_t* lossy = nullptr);

struct TSaveResult {
  bool ok = false;
  std::string message;  // Japanese, with the name and the reason
  TFileStamp stamp;     // of the file written
};

// Writes bytes already encoded to `path` (as SavePageFile).
TSaveResult WritePageBytes(std::string_view bytes, const std::string& path);

// Writes the page to `path` through a temporary file: on failure the old file
// is as it was.
TSaveResult SavePageFile(std::string_view crlfText, const TSaveFormat& format,
                         const TTextCodec* codec, const std::string& path);

}  // namespace kelu
