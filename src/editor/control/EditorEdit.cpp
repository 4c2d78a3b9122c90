// TEditor: the operations that change the text -- typed text, replacing,
// deleting and moving the selection, box paste, indent and unindent -- the
// clipboard, and the edit-control messages that reach them. Each change is
// one ReplaceRows of the row list, so one undo step; afterwards the caret is
// placed by SetCaretOffset, counted from the first row the change rebuilt,
// so it lands right however the rows were wrapped anew.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/LineSplit.h"
#include "base/Sjis.h"
#include "editor/control/Editor.h"
#include "editor/control/EditorResources.h"
#include "editor/control/UnicodeText.h"
#include "editor/model/Undo.h"

namespace kelu {

namespace {

// The line end that every rebuilt text uses between lines, so the text handed to ReplaceRows
// always carries CR LF whatever the source had.
constexpr std::string_view kCrLf = "\r\n";

// `s` with every line break (CR LF, CR, LF) as CR LF.
std::string CrLfText(std::string_view s) {
  // Text without CR or LF comes back unchanged. Otherwise each break becomes CR LF, so
  // "a\rb\nc\r\n" gives "a\r\nb\r\nc\r\n".
  if (s.find_first_of("\r\n") == std::string_view::npos) return std::string(s);
  std::string out;
  // Reserves room for some breaks growing from one byte to two, so most inputs need no
  // reallocation.
  out.reserve(s.size() + s.size() / 16 + 2);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\r') {
      out += kCrLf;
      // Skips the LF of a CR LF pair so that the pair yields one break, not two.
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += kCrLf;
    } else {
      out += c;
    }
  }
  return out;
}

// The bounds check comes first, so a lone byte at the end of `s` never reads past it and gives
// false.
bool IsFullWidthBlankAt(std::string_view s, std::size_t i) {
  return i + 1 < s.size() && static_cast<unsigned char>(s[i]) == 0x81 &&
         static_cast<unsigned char>(s[i + 1]) == 0x40;
}

// The length of the blanks a row starts with: ASCII blanks, tabs, the
// control bytes up to 20 and full-width blanks.
std::size_t LeadingBlankBytes(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    // Any byte at or below 0x20 counts, so "\t  x" gives 3. A row of only such bytes gives its
    // whole length.
    if (static_cast<unsigned char>(s[i]) <= 0x20) {
      ++i;
    } else if (IsFullWidthBlankAt(s, i)) {
      i += 2;
    } else {
      break;
    }
  }
  return i;
}

// The length of the run of blanks (ASCII, tab, full-width) at byte `from`.
std::size_t BlankRunBytes(std::string_view s, std::size_t from) {
  // Unlike LeadingBlankBytes, only space and tab count among single bytes. A `from` at or past the
  // end gives 0.
  std::size_t i = from;
  while (i < s.size()) {
    if (s[i] == ' ' || s[i] == '\t') {
      ++i;
    } else if (IsFullWidthBlankAt(s, i)) {
      i += 2;
    } else {
      break;
    }
  }
  return i - from;
}

// Restores the caret and the underline when an edit ends, also on failure.
class TEditScope {
 public:
  // Begins the caret update before hiding the underline. The destructor undoes both in reverse
  // order, and it also runs when the edit leaves by an exception.
  explicit TEditScope(TEditor& editor) : editor_(editor) {
    editor_.CaretBeginUpdate();
    editor_.HideUnderline();
  }
  ~TEditScope() {
    editor_.ShowUnderline();
    editor_.CaretEndUpdate();
  }
  // Not copyable, so each begin is matched by exactly one end.
  TEditScope(const TEditScope&) = delete;
  TEditScope& operator=(const TEditScope&) = delete;

 private:
  TEditor& editor_;
};

// Unicode text with the LF line ends of this desktop.
QString WithLfLineEnds(QString text) {
  // Only CR LF pairs are rewritten; a lone CR stays.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

}  // namespace

// ------------------------------------------------------------- the splice

std::string TEditor::RowsText(int first, int count) const {
  std::string text;
  TRowAttribute attribute;
  int rows;
  // A count of zero or less asks the row list for nothing and gives an empty string. The attribute
  // and row count it fills are not used.
  if (count > 0) rows_->GetLineText(first, count, attribute, rows, text);
  return text;
}

// Builds the pieces of one edit. `before` holds the first covered row up to the cut, and `after`
// holds everything after the cut to the end of the last covered row, with its line break.
// Replacing rowCount rows at firstRow with before + X + after puts X in the place of the caret or
// the selection. `rowRest` is the part of `after` that stays on the cut row, and `col` is the
// width of `before`.
TEditor::TEditSplice TEditor::EditSplice(bool pad) const {
  TEditSplice sp;
  const int total = RowCount();
  // Only a row marked raBreak ends in CR LF. Wrapped rows and the end row get nothing, so joining
  // rows this way rebuilds their line.
  auto lineEnd = [&](int r) {
    return r < total && rows_->RowAttributes(r) == raBreak ? kCrLf : std::string_view();
  };
  auto text = [&](int r) { return RowText(r); };
  // Clamps both ends, so out-of-range bytes give a short or empty piece instead of throwing. With
  // "abc", cut(s, 2, 1 << 30) gives "c".
  auto cut = [](std::string_view s, int from, int to) {
    from = std::clamp(from, 0, static_cast<int>(s.size()));
    to = std::clamp(to, from, static_cast<int>(s.size()));
    return s.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  };

  if (selectionState_ != stSelected) {
    sp.firstRow = std::min(row_, total);
    if (row_ >= total) {
      // The empty place after the last line break: a free caret pads there
      // as on any other row.
      if (pad && col_ > 0) sp.before.assign(static_cast<std::size_t>(col_), ' ');
      sp.col = static_cast<int>(sp.before.size());
      return sp;
    }
    std::string_view t = text(row_);
    // The caret byte is clamped to the row, so a caret beyond the text cuts at the row's end.
    const int b = std::min(CaretByte(), static_cast<int>(t.size()));
    sp.rowCount = 1;
    sp.before.assign(cut(t, 0, b));
    const int end = RowEndCol(row_);
    // With padding, a caret at column 10 on a row whose text ends at column 6 adds four spaces to
    // `before`. Inserted text then starts at column 10.
    if (pad && col_ > end) sp.before.append(static_cast<std::size_t>(col_ - end), ' ');
    sp.after.assign(cut(t, b, 1 << 30));
    sp.rowRest = sp.after.size();
    sp.after += lineEnd(row_);
    sp.col = TextWidth(sp.before);
    return sp;
  }

  // The splice covers StrRow to EndRow. EndRow is clipped to the last row, and a selection
  // starting past the end covers nothing.
  const int sr = sel_.StrRow;
  sp.firstRow = std::min(sr, total);
  if (sr >= total) return sp;
  const int last = std::min(sel_.EndRow, total - 1);
  sp.rowCount = last - sr + 1;
  if (selectionMode_ == smNormal) {
    sp.before.assign(cut(text(sr), 0, sel_.StrByte));
    if (sel_.EndRow < total) {
      // EndByte is inclusive, so the kept rest starts one byte after it. When EndRow is past the
      // last row, `after` stays empty.
      sp.after.assign(cut(text(sel_.EndRow), sel_.EndByte + 1, 1 << 30));
      sp.rowRest = sp.after.size();
      sp.after += lineEnd(sel_.EndRow);
    }
  } else {
    // For a box, the first row's left part goes in `before` and its right part in `after`. Each
    // later row appends what lies outside its box, with its break, so `after` carries all
    // remaining rows.
    for (int r = sr; r <= last; ++r) {
      std::string_view t = text(r);
      int first, past;
      BoxBytes(r, first, past);
      if (r == sr) {
        sp.before.assign(cut(t, 0, first));
        const int end = RowEndCol(r);
        // Pads only when the box starts beyond the text of its first row.
        if (pad && first >= static_cast<int>(t.size()) && sel_.StrCol > end) {
          sp.before.append(static_cast<std::size_t>(sel_.StrCol - end), ' ');
        }
        sp.after.assign(cut(t, past, 1 << 30));
        sp.rowRest = sp.after.size();
      } else {
        sp.after += cut(t, 0, first);
        sp.after += cut(t, past, 1 << 30);
      }
      sp.after += lineEnd(r);
    }
  }
  sp.col = TextWidth(sp.before);
  return sp;
}

// `caret` is a byte offset into `text`, counted from the start of `row`. The rows from `first` may
// be wrapped anew, so the offset is moved to start at `first` by adding those rows' lengths. For
// example, with row 5 whose line starts at row 3, first = max(3, 4) = 4, and the offset gains the
// length of row 4.
void TEditor::ReplaceAndPlace(int row, int count, std::string_view text, std::size_t caret) {
  // The row list rebuilds from the row before the change, or from the first
  // row of its line when that is later; the rows above it stay as they are.
  const int first = std::max(rows_->RowStart(row), row - 1);
  std::size_t offset = caret;
  // max(first, 0) covers row 0, where row - 1 is -1.
  for (int r = std::max(first, 0); r < row; ++r) {
    offset += static_cast<std::size_t>(RowLengthWithBreak(r, false));
  }
  // Row lengths are read above, before the replace changes them.
  TEditScope scope(*this);
  // The selection is dropped before the rows it names are replaced.
  CleanSelection();
  rows_->ReplaceRows(row, count, text);
  SetCaretOffset(std::max(first, 0), offset);
}

// ---------------------------------------------------------- inserting text

void TEditor::InsertChars(std::string_view s) {
  if (s.empty() || readOnly_) return;
  // Line ends are unified before splicing, so pasted LF text matches the row list.
  const std::string inserted = CrLfText(s);
  const TEditSplice sp = EditSplice(true);
  std::string text;
  text.reserve(sp.before.size() + inserted.size() + sp.after.size());
  text += sp.before;
  text += inserted;
  text += sp.after;
  // The caret lands just after the inserted text.
  ReplaceAndPlace(sp.firstRow, sp.rowCount, text, sp.before.size() + inserted.size());
}

void TEditor::SetSelText(std::string_view s) {
  if (readOnly_) return;
  // An empty string deletes the selection. With only a hit state, it clears that state and changes
  // no text.
  if (s.empty()) {
    if (Selected()) {
      DeleteSelection();
    } else if (selectionState_ == stHit) {
      CleanSelection();
    }
    return;
  }
  InsertChars(s);
}

void TEditor::ReplaceSel(std::string_view s) {
  SetSelText(s);
}

void TEditor::DeleteSelection() {
  if (readOnly_ || !Selected()) return;
  // No padding: a delete never adds spaces.
  const TEditSplice sp = EditSplice(false);
  const std::string text = sp.before + sp.after;
  // Compares with the current rows to catch selections that cover no bytes, such as a box beyond
  // every row's end.
  if (text == RowsText(sp.firstRow, sp.rowCount)) {
    // Nothing is covered: no change, no undo step.
    CleanSelection();
    return;
  }
  const TRowCol start{sel_.StrRow, sel_.StrCol};
  const bool box = selectionMode_ == smBox;
  ReplaceAndPlace(sp.firstRow, sp.rowCount, text, sp.before.size());
  // After a box delete the caret goes to the box's top-left corner. `start` is taken first,
  // because ReplaceAndPlace clears the selection.
  if (box) SetRowCol(start.Row, start.Col);
}

// ------------------------------------------------------- moving the text

void TEditor::MoveSelectionTo(int row, int col) {
  // Works only for a normal selection and when caret_->SelMove() allows the move.
  if (readOnly_ || selectionMode_ != smNormal || !Selected() || !caret_->SelMove()) return;
  const int total = RowCount();
  if (total == 0) return;
  row = std::clamp(row, 0, LastCaretRow());
  col = std::max(col, 0);
  // A drop inside the selection only cancels it.
  if (IsInSelection(row, col)) {
    CleanSelection();
    return;
  }
  // The range is copied because the selection is cleared during the replace.
  const TSelectionRange sel = sel_;
  const int lo = std::min(row, sel.StrRow);
  const int hi = std::min(std::max(row, sel.EndRow), total - 1);
  // `whole` spans the selection and the target row together, so the move is one replace and one
  // undo step.
  const std::string whole = RowsText(lo, hi - lo + 1);
  // Gives the offset in `whole` of a row and byte. Rows past `hi` map to the end, and the byte is
  // clamped to its row.
  auto offsetOf = [&](int r, int byte) {
    if (r > hi) return whole.size();
    std::size_t o = 0;
    for (int i = lo; i < r; ++i) o += static_cast<std::size_t>(RowLengthWithBreak(i, false));
    return o + static_cast<std::size_t>(std::clamp(byte, 0, static_cast<int>(RowText(r).size())));
  };
  const std::size_t s0 = offsetOf(sel.StrRow, sel.StrByte);
  // The end is exclusive, from the inclusive EndByte, and never before s0.
  const std::size_t s1 = std::max(offsetOf(sel.EndRow, sel.EndByte + 1), s0);
  std::string pad;
  std::size_t drop = whole.size();
  // A target past `hi` is the empty place after the last break, so `drop` stays at the end of
  // `whole`.
  if (row <= hi) {
    const std::string map = ColumnMap(RowText(row));
    const int w = static_cast<int>(map.size());
    int c = col;
    // Moves `c` left past the map positions marked '5' and '3' before turning it into a byte.
    if (c < w && map[static_cast<std::size_t>(c)] == '5') --c;
    while (c > 0 && c < w && map[static_cast<std::size_t>(c)] == '3') --c;
    drop = offsetOf(row, ByteOfCol(row, c));
    // A drop past the row's text pads it. Column 12 on a row 8 wide adds four spaces, with the
    // drop at the row's end.
    if (col > w) pad.assign(static_cast<std::size_t>(col - w), ' ');
  }
  // With padding, a drop at an edge still changes the text, so it is not taken as a no-op.
  if (pad.empty() && (drop == s0 || drop == s1)) {
    // Dropped at its own edge: the text stays where it is.
    CleanSelection();
    SetCaretOffset(lo, s1);
    return;
  }
  const std::string_view w(whole);
  const std::string_view moved = w.substr(s0, s1 - s0);
  std::string text;
  text.reserve(whole.size() + pad.size());
  std::size_t caret;
  // Drop before: "abcdef" with "de" selected (s0 = 3, s1 = 5) and drop = 1 gives "a" + "de" + "bc"
  // + "f" = "adebcf", with the caret at 3.
  if (drop < s0) {
    text.append(w.substr(0, drop)).append(pad).append(moved);
    caret = text.size();
    text.append(w.substr(drop, s0 - drop)).append(w.substr(s1));
  } else {
    // Drop after: "abcdef" with "bc" selected (s0 = 1, s1 = 3) and drop = 5 gives "a" + "de" +
    // "bc" + "f" = "adebcf", with the caret at 5.
    text.append(w.substr(0, s0)).append(w.substr(s1, drop - s1)).append(pad).append(moved);
    caret = text.size();
    text.append(w.substr(drop));
  }
  ReplaceAndPlace(lo, hi - lo + 1, text, caret);
}

// ------------------------------------------------------------- clipboard

std::string TEditor::TextOfMimeData(const QMimeData& data, const QString& bytesFormat) const {
  // The stored bytes are used when there is no plain text, or when they decode to the same plain
  // text once line ends are unified. Otherwise the plain text is used.
  if (data.hasFormat(bytesFormat)) {
    const QByteArray held = data.data(bytesFormat);
    // The bytes end at a terminating zero, if one was stored.
    const std::string bytes(held.constData(),
                            strnlen(held.constData(), static_cast<std::size_t>(held.size())));
    if (!data.hasText() ||
        WithLfLineEnds(ToQString(Codec(), bytes)) == WithLfLineEnds(data.text())) {
      return bytes;
    }
  }
  if (!data.hasText()) return {};
  // Plain text is encoded with Codec and its breaks made CR LF.
  return CrLfText(FromQString(Codec(), data.text()));
}

std::string TEditor::ClipboardText() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return {};
  // The box format is read before the plain byte format.
  return TextOfMimeData(*data, data->hasFormat(BoxClipboardMimeType())
                                   ? BoxClipboardMimeType()
                                   : QString::fromLatin1(kSjisTextMimeType));
}

bool TEditor::ClipboardHasText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // True if any of the three formats is present.
  return data && (data->hasText() || data->hasFormat(BoxClipboardMimeType()) ||
                  data->hasFormat(QString::fromLatin1(kSjisTextMimeType)));
}

void TEditor::CopyToClipboard() {
  if (!Selected()) return;
  const std::string text = SelText();
  // setMimeData below passes ownership of this object to the clipboard.
  auto* data = new QMimeData;
  // Programs on this desktop take LF line ends.
  data->setText(WithLfLineEnds(ToQString(Codec(), text)));
  // The raw bytes go under the box or the normal format, which is how a paste tells a box copy
  // apart.
  data->setData(selectionMode_ == smBox ? BoxClipboardMimeType()
                                        : QString::fromLatin1(kSjisTextMimeType),
                QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  QGuiApplication::clipboard()->setMimeData(data);
}

void TEditor::CutToClipboard() {
  if (readOnly_ || !Selected()) return;
  // Copying must come first, because deleting clears the selection.
  CopyToClipboard();
  DeleteSelection();
}

void TEditor::PasteFromClipboard() {
  if (readOnly_) return;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !ClipboardHasText()) return;
  // Box paste is chosen by the same format test that ClipboardText uses.
  const bool box = data->hasFormat(BoxClipboardMimeType());
  const std::string text = ClipboardText();
  if (box) {
    BoxPaste(text);
  } else {
    SetSelText(text);
  }
}

// ------------------------------------------------------------- box paste

void TEditor::BoxPaste(std::string_view s) {
  // Each line of `s` goes into successive rows at startCol, and all changed rows are replaced in
  // one step.
  if (readOnly_ || s.empty()) return;
  std::vector<std::string_view> lines;
  const std::string source = CrLfText(s);
  ForEachLine(source, [&](std::string_view line) { lines.push_back(line); });
  if (lines.empty()) return;

  const int total = RowCount();
  auto lineEnd = [&](int r) {
    return r < total && rows_->RowAttributes(r) == raBreak ? kCrLf : std::string_view();
  };
  // One output row: its text so far, its line end, whether it was created past the existing rows,
  // and whether it was the end row.
  struct TBoxRow {
    std::string text;
    std::string_view end;
    bool added = false;
    bool eof = false;  // the end-of-text row
  };
  auto isEof = [&](int r) { return r >= total || rows_->RowAttributes(r) == raEnd; };
  std::vector<TBoxRow> rows;
  int firstRow;
  int next;  // the next existing row to take
  int startCol;
  if (Selected()) {
    // The selection's text goes in the same change.
    firstRow = std::min(sel_.StrRow, total);
    next = std::min(sel_.EndRow, total - 1) + 1;
    startCol = sel_.StrCol;
    if (firstRow < total) {
      if (selectionMode_ == smNormal) {
        const TEditSplice sp = EditSplice(false);
        // Only the end row's rest goes into the text; its break goes into `end`.
        rows.push_back({sp.before + sp.after.substr(0, sp.rowRest), lineEnd(sel_.EndRow), false,
                        isEof(sel_.EndRow)});
      } else {
        for (int r = firstRow; r < next; ++r) {
          std::string_view t = RowText(r);
          int first, past;
          BoxBytes(r, first, past);
          std::string kept(t.substr(0, static_cast<std::size_t>(first)));
          kept += t.substr(static_cast<std::size_t>(past));
          rows.push_back({std::move(kept), lineEnd(r), false, isEof(r)});
        }
      }
    } else {
      // A selection that starts past the last row takes no existing rows, so new rows are added.
      next = total;
    }
  } else {
    firstRow = std::min(row_, total);
    next = firstRow;
    startCol = col_;
  }

  std::size_t caret = 0;
  std::size_t lastRow = 0;
  std::size_t lastPos = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // When lines outnumber the rows taken, the next existing row is used. Past the end, a new row
    // of startCol spaces is added, marked `added`, so the line goes at its end, which is startCol.
    if (i >= rows.size()) {
      if (next < total) {
        rows.push_back({std::string(RowText(next)), lineEnd(next), false, isEof(next)});
        ++next;
      } else {
        rows.push_back({std::string(static_cast<std::size_t>(startCol), ' '), kCrLf, true, false});
      }
    }
    TBoxRow& row = rows[i];
    std::size_t pos = row.text.size();
    if (!row.added) {
      const std::string map = ColumnMap(row.text);
      const int w = static_cast<int>(map.size());
      // A short row is padded: a row 2 wide with startCol 5 gets three spaces, and the line goes
      // at byte 5.
      if (startCol >= w) {
        row.text.append(static_cast<std::size_t>(startCol - w), ' ');
        pos = row.text.size();
      } else {
        // A trail byte or tab blanks at the column: the next character.
        int c = startCol;
        // Moves `c` right past the map positions marked '5' and '3', then turns the column into a
        // byte.
        if (map[static_cast<std::size_t>(c)] == '5') ++c;
        while (c < w && map[static_cast<std::size_t>(c)] == '3') ++c;
        pos = static_cast<std::size_t>(ColumnToByte(map, c, static_cast<int>(row.text.size())));
      }
    }
    row.text.insert(pos, lines[i]);
    lastRow = i;
    lastPos = pos + lines[i].size();
  }
  // Rows added after the end-of-text row: it gets a line break.
  if (!rows.empty() && rows.back().added) {
    for (TBoxRow& row : rows) {
      if (row.eof) row.end = kCrLf;
    }
  }
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The caret offset counts from firstRow, after the last inserted line.
    if (i == lastRow) caret = text.size() + lastPos;
    text += rows[i].text;
    text += rows[i].end;
  }
  // Replaces exactly the existing rows taken, from firstRow up to `next`.
  ReplaceAndPlace(firstRow, next - firstRow, text, caret);
}

// ------------------------------------------------------ indent, unindent

int TEditor::IndentWidth(std::string_view text) const {
  // Empty text gives -1, which sets it apart from a non-empty row with no indentation (0).
  if (text.empty()) return -1;
  return TextWidth(text.substr(0, BlankRunBytes(text, 0)));
}

void TEditor::IndentSelection() {
  ShiftSelection(true);
}

void TEditor::UnIndentSelection() {
  ShiftSelection(false);
}

// Builds new text for rows StrRow to EndRow and replaces it in one step. Normal mode rewrites each
// line's leading blanks; box mode rewrites the blank run at the box's start column.
void TEditor::ShiftSelection(bool indent) {
  if (readOnly_ || !Selected()) return;
  const int total = RowCount();
  const int sr = sel_.StrRow;
  int er = std::min(sel_.EndRow, total - 1);
  // A selection that ends before the first byte of its last row leaves
  // that row alone.
  if (selectionMode_ == smNormal && sel_.EndRow > sel_.StrRow && sel_.EndByte < 0) {
    er = std::min(sel_.EndRow - 1, total - 1);
  }
  if (sr > er) return;

  struct TShift {
    bool changed = false;
    int oldBytes = 0, newBytes = 0;  // the indentation before and after
    int oldCols = 0, newCols = 0;
  };
  // Old and new indentation per row, used after the replace to move the anchor and the caret.
  std::vector<TShift> shifts(static_cast<std::size_t>(er - sr + 1));
  std::string text;
  const bool wrap = rows_->WordWrap();
  const int wrapByte = rows_->WrapOption().WrapByte();
  bool changed = false;
  for (int r = sr; r <= er; ++r) {
    std::string_view t = RowText(r);
    std::string row(t);
    TShift& shift = shifts[static_cast<std::size_t>(r - sr)];
    if (selectionMode_ == smNormal) {
      // With word wrap on, a row that wraps into the next, or continues a wrapped one, is left
      // alone.
      const bool wholeLine = !wrap || (rows_->RowAttributes(r) != raWrap &&
                                       (r == 0 || rows_->RowAttributes(r - 1) != raWrap));
      const std::size_t run = LeadingBlankBytes(t);
      const int cols = TextWidth(t.substr(0, run));
      const bool startsBlank =
          !t.empty() && (t[0] == ' ' || t[0] == '\t' || IsFullWidthBlankAt(t, 0));
      // Empty rows are never touched. Unindent needs a leading space, tab or full-width blank.
      if (wholeLine && !t.empty() && (indent || startsBlank)) {
        // The whole leading run becomes plain spaces, one column wider or narrower: "  x" (2
        // columns) becomes "   x" or " x".
        const int newCols = indent ? cols + 1 : cols - 1;
        std::string shifted(static_cast<std::size_t>(newCols), ' ');
        shifted += t.substr(run);
        // An indent is dropped when the widened row would reach the wrap width.
        if (!indent || !wrap || TextWidth(shifted) < wrapByte) {
          // The new indentation is all spaces, so its bytes equal its columns.
          shift = {true, static_cast<int>(run), newCols, cols, newCols};
          row = std::move(shifted);
        }
      }
    } else {
      const std::string map = ColumnMap(t);
      const int w = static_cast<int>(map.size());
      int c = sel_.StrCol;
      if (c < w) {
        auto at = [&](int i) { return map[static_cast<std::size_t>(i)]; };
        // The column is moved off positions marked '3' or '5' in the map. For '5', it moves left
        // when the character before it is a full-width blank, otherwise right.
        if (at(c) == '3') {
          while (c > 0 && at(c) == '3') --c;  // the tab that covers the column
        } else if (at(c) == '5') {
          const int lead = ColumnToByte(map, c - 1, static_cast<int>(t.size()));
          if (IsFullWidthBlankAt(t, static_cast<std::size_t>(lead))) {
            --c;
          } else {
            ++c;
          }
        }
      }
      if (c < w) {
        const int b = ColumnToByte(map, c, static_cast<int>(t.size()));
        const std::size_t run = BlankRunBytes(t, static_cast<std::size_t>(b));
        if (indent || run > 0) {
          // The run's width in columns. The new width is clamped at 0 below.
          const int runCols = ByteToColumn(t, b + static_cast<int>(run), MapSettings()) - c;
          const int newCols = indent ? runCols + 1 : runCols - 1;
          row.assign(t.substr(0, static_cast<std::size_t>(b)));
          row.append(static_cast<std::size_t>(std::max(newCols, 0)), ' ');
          row += t.substr(static_cast<std::size_t>(b) + run);
          shift.changed = true;
        }
      }
    }
    changed = changed || shift.changed;
    text += row;
    if (rows_->RowAttributes(r) == raBreak) text += kCrLf;
  }
  // No row changed: no replace and no undo step.
  if (!changed) return;

  TEditScope scope(*this);
  rows_->ReplaceRows(sr, er - sr + 1, text);
  // In box mode the selection stays as it is; the view is only repainted.
  if (selectionMode_ != smNormal) {
    Invalidate();
    return;
  }
  // The anchor and the caret move with their text, but not into the new
  // indentation.
  auto move = [&](int row, int& byte, int& col) {
    if (row < sr || row > er) return;
    const TShift& s = shifts[static_cast<std::size_t>(row - sr)];
    if (!s.changed) return;
    // A row that went from 2 blank bytes to 3: byte 5 becomes 6, and byte 0 becomes max(1, 3) = 3,
    // just after the new indentation.
    byte = std::max(byte + s.newBytes - s.oldBytes, s.newBytes);
    col = std::max(col + s.newCols - s.oldCols, s.newCols);
  };
  int anchorCol = anchorCol_;
  move(anchorRow_, anchorByte_, anchorCol);
  anchorCol_ = anchorCol;
  int caretByte = CaretByte();
  int caretCol = col_;
  move(row_, caretByte, caretCol);
  if (caretCol != col_) {
    // SetRowCol would leave the selection as it is; only the caret moves.
    col_ = caretCol;
    AdjustCol(false, 1);
  }
  RecomputeSelection();
  // A selection shifted down to nothing is cleared.
  if (SelLength() == 0) CleanSelection();
}

// ------------------------------------------------ edit-control messages

bool TEditor::CanUndoMessage() const {
  // A read-only editor reports nothing to undo.
  return !readOnly_ && CanUndo();
}

bool TEditor::UndoMessage() {
  if (!CanUndoMessage()) return false;
  Undo();
  return true;
}

void TEditor::EmptyUndoBuffer() {
  if (readOnly_) return;
  // Clears the undo history held by the row list.
  rows_->UndoObj().Clear();
}

void TEditor::SetModify(bool value) {
  if (readOnly_) return;
  modified_ = value;
}

std::string TEditor::GetText() const {
  return lines_->GetTextStr();
}

// Copies at most size - 1 bytes and always ends with a zero. With size 4 and text "hello", the
// buffer gets "hel" and the call returns 3.
int TEditor::GetText(char* buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  const std::string text = GetText();
  const int n = std::min(size - 1, static_cast<int>(text.size()));
  std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

void TEditor::SetText(std::string_view text) {
  if (readOnly_) return;
  // Replaces the text through lines_ rather than rows_, so this is not one ReplaceRows undo step.
  lines_->SetTextStr(text);
}

}  // namespace kelu
