/*
 * Builds each status-bar panel text and the window caption from plain values; an empty string
 * means the panel shows nothing.
 */
#include "app/core/StatusTexts.h"

namespace kelu {

std::string PositionText(int col, int row) {
  // The column is shown as given and the row 1-based: col 4 and row 0 give "4:1".
  return std::to_string(col) + ":" + std::to_string(row + 1);
}

std::string ModifiedText(bool modified) { return modified ? "変更" : ""; }

std::string BoxModeText(bool box) { return box ? "矩形選択" : ""; }

std::string FileCountText(int pages) { return "ファイル数:" + std::to_string(pages); }

std::string SizeText(std::int64_t bytes) {
  if (bytes == 0) return {};
  const bool negative = bytes < 0;
  std::string digits = std::to_string(negative ? -bytes : bytes);
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes before each digit that has a multiple of three digits after it: 1234567 gives
    // "1,234,567".
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string MacroText(bool recording, bool recorded) {
  // An ongoing recording is reported before a finished one.
  if (recording) return "マクロ記録中";
  if (recorded) return "マクロ記録完了";
  return {};
}

std::string LineEndText(TLineEnd lineEnd) {
  switch (lineEnd) {
    case leLf:
      return "LF";
    case leCr:
      return "CR";
    case leCrLf:
      break;
  }
  // leCrLf, and any value outside the enum, fall through to "CRLF".
  return "CRLF";
}

std::string WindowCaption(std::string_view openFileName, bool readOnly) {
  std::string caption = std::string(kAppTitle) + " - " + std::string(openFileName);
  if (readOnly) caption += " [読み取り専用]";
  return caption;
}

}  // namespace kelu
