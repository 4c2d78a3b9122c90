// TEditor: places (row and display column), the caret and its goal column,
// the system caret, the selection with its state machine, search hits,
// byte offsets and the edit-control queries.
#include <QGuiApplication>
#include <algorithm>

#include "editor/control/Editor.h"
#include "editor/control/EditorResources.h"

namespace kelu {

namespace {

// Restores a flag when leaving a scope, also on an exception.
class TFlagScope {
 public:
  // Saves the flag's current value before setting the new one, so the destructor puts back what
  // was there before. Nested scopes on the same flag therefore unwind in reverse order.
  TFlagScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
  ~TFlagScope() { flag_ = saved_; }
  // Copying is refused because a copy would restore the flag a second time.
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

// SelText appends these two bytes after each raBreak row and after every box row, which matches
// the 2 that RowLengthWithBreak and SelLength count for a break.
constexpr std::string_view kCrLf = "\r\n";

}  // namespace

// ------------------------------------------------------------ text helpers

std::string_view TEditor::RowText(int row) const {
  // Rows out of range give an empty view, including the row just past the last one where the caret
  // may sit, so callers can pass row_ == RowCount() without checking.
  if (row < 0 || row >= rows_->GetCount()) return {};
  return rows_->View(row);
}

// Built fresh on each call, so column maps always follow the current tab, wrap and delimiter
// settings. The delimiters are held by pointer, so the settings must not be kept beyond the
// editor.
TColumnMapSettings TEditor::MapSettings() const {
  TColumnMapSettings s;
  s.tabWidth = caret_->TabSpaceCount();
  s.delimiters = &Delimiters();
  s.wordWrap = rows_->WordWrap();
  s.wrapByte = rows_->WrapOption().WrapByte();
  return s;
}

std::string TEditor::ColumnMap(std::string_view s) const {
  return kelu::ColumnMap(s, MapSettings());
}

int TEditor::TextWidth(std::string_view s) const {
  return kelu::TextWidth(s, MapSettings());
}

std::string TEditor::ExpandTabs(std::string_view s) const {
  return kelu::ExpandTabs(s, MapSettings());
}

int TEditor::RowEndCol(int row) const {
  if (row < 0 || row >= rows_->GetCount()) return 0;
  // The column map has one entry per display column, so its size is the column just past the row's
  // last character.
  return static_cast<int>(ColumnMap(RowText(row)).size());
}

int TEditor::ByteOfCol(int row, int col) const {
  std::string_view s = RowText(row);
  return ColumnToByte(ColumnMap(s), col, static_cast<int>(s.size()));
}

int TEditor::ColOfByte(int row, int byte) const {
  return ByteToColumn(RowText(row), byte, MapSettings());
}

// The caret column can lie past the row end, for example with a free caret, so callers such as
// StartSelection clamp this byte to the row length themselves.
int TEditor::CaretByte() const {
  return ByteOfCol(row_, col_);
}

// Gives the row's size in the flat text: a raBreak row adds 2 for CR LF, an raEnd row adds 1 only
// when endCounts is set, and a wrapped row adds nothing because it continues the same line. For
// example, "abc" with raBreak gives 5.
int TEditor::RowLengthWithBreak(int row, bool endCounts) const {
  if (row < 0 || row >= rows_->GetCount()) return 0;
  int n = static_cast<int>(rows_->View(row).size());
  switch (rows_->RowAttributes(row)) {
    case raBreak:
      return n + 2;
    case raEnd:
      return endCounts ? n + 1 : n;
    default:
      return n;
  }
}

int TEditor::TextLength() const {
  int total = 0;
  // The end marker is not counted, so this is the length SelectAll selects.
  for (int r = 0; r < rows_->GetCount(); ++r) total += RowLengthWithBreak(r, false);
  return total;
}

// Adds the flat lengths of the rows above, then the byte clamped to this row's length. For rows
// "ab" (raBreak) and "cd", OffsetOf(1, 1) is 4 + 1 = 5. For a row past the end, the sum covers
// every row and the byte adds 0.
int TEditor::OffsetOf(int row, int byte) const {
  int offset = 0;
  const int last = std::min(row, rows_->GetCount());
  for (int r = 0; r < last; ++r) offset += RowLengthWithBreak(r, false);
  return offset + std::clamp(byte, 0, static_cast<int>(RowText(row).size()));
}

int TEditor::LastCaretRow() const {
  const int count = rows_->GetCount();
  // When the text ends with an raEnd row, the caret cannot go below it. Otherwise the empty row at
  // index count is the last place.
  return count > 0 && rows_->RowAttributes(count - 1) == raEnd ? count - 1 : count;
}

TRowCol TEditor::LastPlace() const {
  const int count = rows_->GetCount();
  if (count > 0 && rows_->RowAttributes(count - 1) == raEnd) {
    return {count - 1, RowEndCol(count - 1)};
  }
  return {count, 0};
}

namespace {

// Walks rows from `row` until `offset` bytes are covered: each row counts
// its bytes plus 2 for a line break, 1 for the end-of-text row, nothing for
// a wrapped row. The place is in the row where the offset falls, at the
// column of the remaining bytes (limited to the row's end); past the end of
// the text, `last`.
TRowCol WalkOffset(const TEditorScreenStrings& rows, int row, int offset, TRowCol last,
                   const TColumnMapSettings& settings) {
  const int count = rows.GetCount();
  int r = std::max(row, 0);
  int remaining = std::max(offset, 0);
  while (r < count) {
    const TRowAttribute a = rows.RowAttributes(r);
    const int n = static_cast<int>(rows.View(r).size());
    const int length = n + (a == raBreak ? 2 : a == raEnd ? 1 : 0);
    // An raEnd row stops the walk even when the offset lies beyond it, so an overlong offset lands
    // on that row. With rows "ab" (raBreak) and "cd" (raEnd), offset 4 gives row 1, byte 0, and
    // offset 10 stops at row 1 with 6 bytes remaining.
    if (remaining < length || a == raEnd) break;
    remaining -= length;
    ++r;
  }
  if (r >= count) return last;
  std::string_view text = rows.View(r);
  // Limits the bytes to the row, so an offset that falls inside the CR LF (offset 3 in the example
  // above) maps to the end of its row.
  const int bytes = std::min(remaining, static_cast<int>(text.size()));
  return {r, ByteToColumn(text, bytes, settings)};
}

}  // namespace

TRowCol TEditor::PlaceOfOffset(int offset) const {
  // Zero and negative offsets go straight to the origin without walking.
  if (offset <= 0) return {0, 0};
  return WalkOffset(*rows_, 0, offset, LastPlace(), MapSettings());
}

// ------------------------------------------------------------ caret places

void TEditor::SetRow(int value) {
  // The same row is skipped unless the caret sits on the row past the end. In that case the clamp
  // below still runs, so it can move the caret onto a final raEnd row.
  if (value == row_ && row_ != RowCount()) return;
  HideUnderline();
  const int oldCol = col_;
  // Allows one row past the last, then pulls back onto a final raEnd row, the same rule
  // LastCaretRow uses.
  row_ = std::clamp(value, 0, RowCount());
  if (row_ == RowCount() && row_ > 0 && rows_->RowAttributes(row_ - 1) == raEnd)
    row_ = RowCount() - 1;
  // Vertical move: restores the goal column, and leaves the middle of a character by stepping
  // left.
  AdjustCol(true, -1);
  // The ruler mark is redrawn only when the new row moved the column.
  if (ruler_->Visible() && col_ != oldCol) {
    EraseRulerMark(oldCol);
    DrawRulerMark(col_);
  }
  ShowUnderline();
}

void TEditor::SetCol(int value) {
  // kMaxCol + 1 is allowed here so that AdjustCol can decide whether a column past kMaxCol is
  // kept.
  value = std::clamp(value, 0, kMaxCol + 1);
  if (ruler_->Visible()) EraseRulerMark(col_);
  const int old = col_;
  col_ = value;
  // The direction comes from the old column: moving right steps forward past '5' and tab-blank
  // columns, while moving left or staying put steps backward.
  AdjustCol(false, value > old ? 1 : -1);
  if (ruler_->Visible()) DrawRulerMark(col_);
}

// Each step starts from the previous step's result, in this order: restore the goal, clamp to the
// row end, step off a '5' column, skip tab blanks, apply the wrap limits, limit to kMaxCol, keep
// the column non-negative, and finally update the caret unless SetRowCol is placing it.
void TEditor::AdjustCol(bool useGoal, int direction) {
  const std::string map = ColumnMap(RowText(row_));
  const int w = static_cast<int>(map.size());
  auto at = [&](int c) { return c >= 0 && c < w ? map[static_cast<std::size_t>(c)] : '\0'; };

  // A horizontal move forgets the goal. A vertical move with a saved goal starts from it, so
  // passing through a short row brings the caret back to its old column on a long one.
  if (!useGoal) {
    goalSet_ = false;
  } else if (goalSet_) {
    col_ = goalCol_;
  }
  // A column that had to be changed is remembered as the goal of vertical
  // moves (not while SetRowCol places the caret).
  auto save = [&](int c) {
    if (useGoal && !goalSet_ && !placing_) {
      goalCol_ = c;
      goalSet_ = true;
    }
  };

  // When the column is past the row end and the caret is not free, KeepCaret first saves the
  // wanted column (or the row end while the left button is down) as the goal. The column itself
  // stays past the end only for a keyboard vertical move with FreeRow.
  if (!caret_->FreeCaret() && col_ > w) {
    if (caret_->KeepCaret()) save(leftButtonDown_ ? w : col_);
    if (!(caret_->FreeRow() && useGoal && !leftButtonDown_)) {
      col_ = w;
      if (!caret_->KeepCaret()) goalSet_ = false;
    }
  }
  if (at(col_) == '5') {
    save(col_);
    col_ += direction;
  }
  // Tab blanks are skipped in the move direction unless the caret may stand inside a tab.
  if (!caret_->InTab() && at(col_) == '3') {
    save(col_);
    while (at(col_) == '3') col_ += direction;
  }
  // With word wrap and the caret at or past the row width, a wrapped row holds the caret on its
  // last column, w - 1. Any other row limits it to wrapByte - 1 but never below w. For example,
  // with w 10 and wrapByte 80, column 90 becomes 79 and column 50 stays.
  if (rows_->WordWrap() && col_ >= w) {
    save(col_);
    const int wrapByte = rows_->WrapOption().WrapByte();
    if (row_ < RowCount() && rows_->RowAttributes(row_) == raWrap) {
      col_ = std::max(w - 1, 0);
    } else if (col_ >= wrapByte) {
      col_ = std::max(w, wrapByte - 1);
    }
    if (at(col_) == '5') --col_;
    if (!caret_->InTab()) {
      while (col_ > 0 && at(col_) == '3') --col_;
    }
  }
  // A column past kMaxCol is pulled back to kMaxCol, except when column kMaxCol - 1 holds '4'.
  if (col_ > kMaxCol && at(kMaxCol - 1) != '4') col_ = kMaxCol;
  col_ = std::max(col_, 0);
  // While placing_ is set, SetRowCol updates the caret once itself after both steps.
  if (!placing_) UpdateCaret();
}

// Sets placing_ for both steps, so neither step saves a goal column or updates the caret on its
// own. The column is corrected against the new row's map before SetCol, stepping left off a '5'
// column and out of tab blanks.
void TEditor::SetRowCol(int row, int col) {
  if (row == row_ && col == col_) return;
  {
    // The scope resets placing_ even when SetRow or SetCol throws, and before the final
    // UpdateCaret runs.
    TFlagScope placing(placing_, true);
    SetRow(row);
    const std::string map = ColumnMap(RowText(row_));
    const int w = static_cast<int>(map.size());
    auto at = [&](int c) { return c >= 0 && c < w ? map[static_cast<std::size_t>(c)] : '\0'; };
    int c = std::max(col, 0);
    if (at(c) == '5') --c;
    if (!caret_->InTab()) {
      while (c > 0 && at(c) == '3') --c;
    }
    SetCol(c);
  }
  UpdateCaret();
}

void TEditor::SetCaretOffset(int refRow, std::size_t offset) {
  lines_->SetCaretOffset(refRow, offset);
}

// ------------------------------------------------------------ system caret

void TEditor::CaretBeginUpdate() {
  // Calls can nest: only the first hides the caret. ShowEditorCaret refuses while the count is
  // nonzero, so an UpdateCaret in the middle of a batch does not show the caret.
  if (caretUpdateCount_++ == 0) HideEditorCaret();
}

void TEditor::CaretEndUpdate() {
  // An unmatched end call is ignored, so the count never goes below zero.
  if (caretUpdateCount_ == 0) return;
  if (--caretUpdateCount_ == 0) ShowEditorCaret();
}

void TEditor::HideEditorCaret() {
  // caretShown_ mirrors the screen caret, which makes repeated hide and show calls harmless.
  if (!caretShown_) return;
  screenCaret_.Hide();
  caretShown_ = false;
}

void TEditor::ShowEditorCaret() {
  if (caretShown_ || caretUpdateCount_ != 0 || CaretOutOfView() || !screenCaret_.Created()) return;
  screenCaret_.Show();
  caretShown_ = true;
}

bool TEditor::CaretOutOfView() const {
  // Both bounds are inclusive, so a caret one row or column past the visible area still counts as
  // in view.
  return !(row_ >= topRow_ && row_ <= topRow_ + visibleRows_ && col_ >= topCol_ &&
           col_ <= topCol_ + visibleCols_);
}

// The caret is destroyed and rebuilt on each call because its size depends on the hit and caret
// style. Without focus or a window handle, nothing happens.
void TEditor::InitCaret() {
  if (!Focused() || !handleCreated_) return;
  screenCaret_.Destroy();
  caretShown_ = false;
  int width = 2;
  int height = fontHeight_;
  // The hit caret spans from the caret column to the hit's end column on this row, or to the row
  // end when the hit goes on. For example, column 4 to EndCol 9 with colWidth_ 8 gives 40 pixels,
  // and never less than 2.
  if (selectionState_ == stHit && hitStyle_ == hsCaret) {
    // The hit is shown as a caret as wide as the hit's columns on the row.
    const int end = sel_.EndRow == row_ ? sel_.EndCol : RowEndCol(row_);
    width = std::max(2, (end - col_) * colWidth_);
  } else if (caret_->Style() == csBrief) {
    const std::string map = ColumnMap(RowText(row_));
    const bool wide =
        col_ < static_cast<int>(map.size()) && map[static_cast<std::size_t>(col_)] == '4';
    width = wide ? 2 * charWidth_ : charWidth_;
    height = 2;
  }
  screenCaret_.Create(width, height);
}

void TEditor::CaretPoint(int& x, int& y) const {
  x = textLeft_ + (col_ - topCol_) * colWidth_;
  y = textTop_ + (row_ - topRow_) * rowHeight_;
  // The brief bar is moved to the bottom of the font height so it sits under the character. A hit
  // shown as a caret keeps the top position.
  if (caret_->Style() == csBrief && !(selectionState_ == stHit && hitStyle_ == hsCaret)) {
    y += fontHeight_ - 2;
  }
}

void TEditor::SetCaretPosition() {
  PlaceCaretOnScreen();
  DoCaretMoved();
}

void TEditor::PlaceCaretOnScreen() {
  if (screenCaret_.Created()) {
    int x, y;
    CaretPoint(x, y);
    screenCaret_.SetPos(QPoint(x, y));
  }
  // The preedit view and the input-method rectangle follow the caret on every move.
  if (!preedit_.isEmpty()) UpdatePreeditView();
  MoveCompositionWindow();
}

void TEditor::UpdateCaret() {
  InitCaret();
  ScrollCaret();
  SetCaretPosition();
  ShowEditorCaret();
}

void TEditor::MoveCompositionWindow() {
  // While a key repeats, the input-method update is postponed, and the flag records that one is
  // still owed.
  if (keyRepeating_) {
    compositionMovePending_ = true;
    return;
  }
  compositionMovePending_ = false;
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImFont);
}

bool TEditor::Focused() const {
  return hasFocus();
}

// The caret is rebuilt here because focusOutEvent destroyed it.
void TEditor::focusInEvent(QFocusEvent* /*event*/) {
  InitCaret();
  SetCaretPosition();
  ShowEditorCaret();
}

void TEditor::focusOutEvent(QFocusEvent* /*event*/) {
  HideEditorCaret();
  screenCaret_.Destroy();
  caretShown_ = false;
}

// --------------------------------------------------------------- underline

void TEditor::HideUnderline() {
  // Calls are counted. Only the first hide erases the underline, on the row the caret holds at
  // that moment, so SetRow erases on the old row and ShowUnderline draws on the new one.
  if (underlineHideCount_++ == 0 && marks_->Underline().Visible()) EraseUnderline(row_);
}

void TEditor::ShowUnderline() {
  if (underlineHideCount_ == 0) return;
  // The underline is not redrawn while a selection or hit is shown; UpdateSelection holds one hide
  // that CleanSelection releases.
  if (--underlineHideCount_ == 0 && marks_->Underline().Visible() &&
      selectionState_ != stSelected && selectionState_ != stHit) {
    DrawUnderline(row_);
  }
}

// --------------------------------------------------------------- selection

void TEditor::StartSelection() {
  // Only the anchor is set. The stStarted state shows nothing until UpdateSelection runs.
  if (RowCount() == 0) return;
  if (selectionState_ == stSelected || selectionState_ == stHit) CleanSelection();
  selectionState_ = stStarted;
  anchorRow_ = row_;
  anchorByte_ = std::min(static_cast<int>(RowText(row_).size()), CaretByte());
  // In box mode the anchor column may lie past the row end. In normal mode it is clamped to the
  // row end.
  anchorCol_ = selectionMode_ == smBox ? col_ : std::min(col_, RowEndCol(row_));
  // EndByte is inclusive, so an empty range has EndByte = StrByte - 1. An anchor at byte 3 gives
  // StrByte 3 and EndByte 2, which SelLength counts as 0.
  sel_ = {anchorRow_, anchorRow_, anchorByte_, anchorByte_ - 1, anchorCol_, anchorCol_};
  prevSel_ = sel_;
}

void TEditor::UpdateSelection() {
  if (selectionState_ == stNone) return;
  if (selectionState_ == stStarted) {
    // The first update turns the anchor into a hit when ShowHit set settingHit_, and into a
    // selection otherwise; the underline is hidden once.
    selectionState_ = settingHit_ ? stHit : stSelected;
    HideUnderline();
  }
  RecomputeSelection();
}

// Bytes are ordered by row, and the end byte is stored one below the exclusive byte. An anchor at
// row 2, byte 5 with the caret at row 0, byte 1 gives rows 0 to 2, StrByte 1 and EndByte 4.
void TEditor::RecomputeSelection() {
  const int b = std::min(static_cast<int>(RowText(row_).size()), CaretByte());
  sel_.StrRow = std::min(anchorRow_, row_);
  sel_.EndRow = std::max(anchorRow_, row_);
  if (anchorRow_ == row_) {
    sel_.StrByte = std::min(anchorByte_, b);
    sel_.EndByte = std::max(anchorByte_, b) - 1;
  } else if (anchorRow_ < row_) {
    sel_.StrByte = anchorByte_;
    sel_.EndByte = b - 1;
  } else {
    sel_.StrByte = b;
    sel_.EndByte = anchorByte_ - 1;
  }
  // Box columns are only ordered and may extend past the text. Normal columns are limited to each
  // row's end.
  if (selectionMode_ == smBox) {
    sel_.StrCol = std::min(anchorCol_, col_);
    sel_.EndCol = std::max(anchorCol_, col_);
  } else if (anchorRow_ == row_) {
    const int end = RowEndCol(row_);
    const int a = std::min(anchorCol_, end), c = std::min(col_, end);
    sel_.StrCol = std::min(a, c);
    sel_.EndCol = std::max(a, c);
  } else {
    const bool anchorAbove = anchorRow_ < row_;
    const int upperCol = anchorAbove ? anchorCol_ : col_;
    const int lowerCol = anchorAbove ? col_ : anchorCol_;
    sel_.StrCol = std::min(upperCol, RowEndCol(sel_.StrRow));
    sel_.EndCol = std::min(lowerCol, RowEndCol(sel_.EndRow));
  }
  // Only painted states are repainted. A hit shown as a caret changes only the caret.
  if (selectionState_ == stSelected || (selectionState_ == stHit && hitStyle_ == hsDraw)) {
    RepaintSelectionChange();
  }
  DoSelectionChange(true);
}

void TEditor::CleanSelection() {
  if (selectionState_ == stStarted) {
    // An anchor without a selection: nothing is shown, nothing to report.
    selectionState_ = stNone;
    return;
  }
  if (selectionState_ != stSelected && selectionState_ != stHit) return;
  const bool hitCaret = selectionState_ == stHit && hitStyle_ == hsCaret;
  const bool painted =
      selectionState_ == stSelected || (selectionState_ == stHit && hitStyle_ == hsDraw);
  const TSelectionRange old = sel_;
  selectionState_ = stNone;
  hitLength_ = 0;
  // The state is already stNone here, so the rebuilt caret takes its normal size.
  if (hitCaret) UpdateCaret();
  // An empty single-row normal range paints nothing, so no invalidation is needed. Otherwise the
  // rows just above and below are included.
  const bool covered = old.StrRow != old.EndRow || old.StrByte <= old.EndByte ||
                       (selectionMode_ == smBox && old.StrCol != old.EndCol);
  if (painted && covered && handleCreated_) InvalidateRows(old.StrRow - 1, old.EndRow + 1);
  prevSel_ = sel_;
  ShowUnderline();
  // The goal column is dropped so the next vertical move starts from the actual column.
  goalSet_ = false;
  DoSelectionChange(false);
}

void TEditor::SetSelectionMode(TEditorSelectionMode value) {
  // The mode cannot change while a selection drag is in progress.
  if (value == selectionMode_ || selDragState_ != sdNone) return;
  selectionMode_ = value;
  if (Selected()) {
    if (value == smBox) viewport()->setCursor(ScreenCursor(caret_->Cursors().DefaultCursor()));
    RecomputeSelection();
    Invalidate();
  }
  DoSelectionModeChange();
}

void TEditor::SelectAll() {
  // Batching keeps the caret hidden between the two steps and shows it once at the end.
  CaretBeginUpdate();
  SetSelStart(0);
  SetSelLength(TextLength());
  CaretEndUpdate();
}

void TEditor::ShowHit(int length) {
  CleanSelection();
  if (length <= 0 || RowCount() == 0) return;
  const TRowCol start{row_, col_};
  {
    // hsSelect leaves settingHit_ false, so the hit becomes an ordinary selection. The other
    // styles make UpdateSelection enter stHit.
    TFlagScope hit(settingHit_, hitStyle_ != hsSelect);
    SetSelLength(length);
  }
  hitLength_ = length;
  // For the caret style, the caret returns to the hit start, so InitCaret draws it across the
  // hit's columns.
  if (hitStyle_ == hsCaret) {
    SetRowCol(start.Row, start.Col);
    UpdateCaret();
  }
}

// --------------------------------------------------------------- search

bool TEditor::SearchText(std::string_view searchStr, TExSearchOptions options) {
  // An empty pattern, or a caret on the row past the last one, finds nothing.
  if (searchStr.empty() || row_ >= RowCount()) return false;
  const std::string pattern =
      options.Contains(soEscSeq) ? ExpandEscapeSequences(searchStr) : std::string(searchStr);
  // From the caret (past a hit shown as a caret at its start), through the
  // logical lines towards the end of the text.
  int first = rows_->RowStart(row_);
  // from is the caret's byte within its logical line: the caret byte plus the wrapped rows before
  // it. For example, with the caret on the second of two 80-byte rows at byte 5, from is 85.
  auto from = static_cast<std::size_t>(CaretByte());
  for (int r = first; r < row_; ++r) from += RowText(r).size();
  // After a hit shown as a caret, the search starts past the hit, so searching again moves on to
  // the next hit.
  if (hitStyle_ == hsCaret) from += static_cast<std::size_t>(hitLength_);
  while (first < RowCount()) {
    const int last = rows_->RowEnd(first);
    std::string line;
    // The wrapped rows are joined without break bytes, so a match can span wrapped rows but never
    // two lines.
    for (int r = first; r <= last; ++r) line += RowText(r);
    if (from <= line.size()) {
      const std::size_t at = FindLiteral(line, pattern, from, options);
      if (at != std::string_view::npos) {
        CaretBeginUpdate();
        CleanSelection();
        SetCaretOffset(first, at);
        ShowHit(static_cast<int>(pattern.size()));
        CaretEndUpdate();
        return true;
      }
    }
    // Every later line is searched from its start.
    first = last + 1;
    from = 0;
  }
  return false;
}

// --------------------------------------------------------- box and columns

void TEditor::BoxBytes(int row, int& first, int& past) const {
  std::string_view s = RowText(row);
  const std::string map = ColumnMap(s);
  const int w = static_cast<int>(map.size());
  const int len = static_cast<int>(s.size());
  int fc, pc;
  SelectedColumns(sel_, stSelected, smBox, row, fc, pc);
  first = fc >= w ? len : ColumnToByte(map, fc, len);
  // past is the byte of the last selected column plus one, and equals first when no column is
  // selected.
  past = pc <= fc ? first : pc - 1 >= w ? len : ColumnToByte(map, pc - 1, len) + 1;
  past = std::clamp(past, first, len);
}

bool TEditor::SelectedColumns(const TSelectionRange& range, TSelectionState state,
                              TEditorSelectionMode mode, int row, int& first, int& past) const {
  // kToRowEnd stands for "to the row end" on rows where a normal selection continues.
  constexpr int kToRowEnd = 1 << 20;
  first = past = 0;
  // Only painted ranges are reported: a selection, or a hit drawn with hsDraw.
  if (state != stSelected && !(state == stHit && hitStyle_ == hsDraw)) return false;
  if (row < range.StrRow || row > range.EndRow) return false;
  if (mode == smNormal) {
    first = row == range.StrRow ? range.StrCol : 0;
    past = row == range.EndRow ? range.EndCol : kToRowEnd;
    return past > first;
  }
  // The box's edges moved to character boundaries: a trail byte or tab
  // blanks at the left edge start the box at the next character; a lead
  // byte at the right edge takes its trail byte, tab blanks their tab.
  const std::string map = ColumnMap(RowText(row));
  const int w = static_cast<int>(map.size());
  auto at = [&](int c) { return c >= 0 && c < w ? map[static_cast<std::size_t>(c)] : '\0'; };
  first = range.StrCol;
  if (at(first) == '5') {
    ++first;
  } else {
    while (at(first) == '3') ++first;
  }
  past = range.EndCol;
  if (past > first) {
    // A '4' column at the right edge pulls in the column after it, and a run of tab blanks is
    // taken to its end. For example, EndCol 6 with '4' at column 5 gives past 7.
    int e = past - 1;
    if (at(e) == '4') {
      past = e + 2;
    } else if (at(e) == '3') {
      while (at(e + 1) == '3') ++e;
      past = e + 1;
    }
  }
  past = std::max(past, first);
  return past > first;
}

bool TEditor::IsInSelection(int row, int col) const {
  // Hits do not count as selected text here. In normal mode EndCol is exclusive, so the last
  // selected column is EndCol - 1.
  if (selectionState_ != stSelected) return false;
  if (row < sel_.StrRow || row > sel_.EndRow) return false;
  if (selectionMode_ == smNormal) {
    if (row == sel_.StrRow && col < sel_.StrCol) return false;
    if (row == sel_.EndRow && col > sel_.EndCol - 1) return false;
    return true;
  }
  int first, past;
  SelectedColumns(sel_, stSelected, smBox, row, first, past);
  return col >= first && col <= past - 1;
}

void TEditor::RepaintSelectionChange() {
  if (handleCreated_) {
    // The repainted rows cover both the old and new ranges when the old one was painted, limited
    // to the visible rows. Only rows whose selected columns changed are invalidated.
    const bool wasPainted =
        prevState_ == stSelected || (prevState_ == stHit && hitStyle_ == hsDraw);
    int from = sel_.StrRow, to = sel_.EndRow;
    if (wasPainted) {
      from = std::min(from, prevSel_.StrRow);
      to = std::max(to, prevSel_.EndRow);
    }
    from = std::max(from, topRow_);
    to = std::min(to, topRow_ + visibleRows_);
    for (int r = from; r <= to; ++r) {
      int f1, p1, f2, p2;
      const bool a = SelectedColumns(prevSel_, prevState_, prevMode_, r, f1, p1);
      const bool b = SelectedColumns(sel_, selectionState_, selectionMode_, r, f2, p2);
      if (a != b || (a && (f1 != f2 || p1 != p2))) InvalidateRect(RowRect(r), false);
    }
  }
  // The current range, state and mode become the baseline for the next comparison.
  prevSel_ = sel_;
  prevState_ = selectionState_;
  prevMode_ = selectionMode_;
}

// ----------------------------------------------------- offsets of selection

int TEditor::SelStart() const {
  // For a selection or hit this is the offset of its first byte; otherwise it is the caret's
  // offset.
  if (selectionState_ == stSelected || selectionState_ == stHit) {
    return OffsetOf(sel_.StrRow, sel_.StrByte);
  }
  return OffsetOf(row_, CaretByte());
}

void TEditor::SetSelStart(int value) {
  CleanSelection();
  if (RowCount() == 0) return;
  const TRowCol place = PlaceOfOffset(value);
  SetRowCol(place.Row, place.Col);
}

int TEditor::SelLength() const {
  // A hit counts as length 0. Box rows each add 2 for the CR LF that SelText appends.
  if (selectionState_ != stSelected) return 0;
  if (selectionMode_ == smBox) {
    int total = 0;
    // EndRow can be the row past the end, so the loop stops at the last real row.
    for (int r = sel_.StrRow; r <= std::min(sel_.EndRow, RowCount() - 1); ++r) {
      int first, past;
      BoxBytes(r, first, past);
      total += past - first + 2;
    }
    return total;
  }
  if (sel_.StrRow == sel_.EndRow) return std::max(sel_.EndByte - sel_.StrByte + 1, 0);
  // The first row counts from StrByte through its break, middle rows count whole, and the last row
  // counts through EndByte. Rows "abc" (raBreak) and "de" with StrByte 1 and EndByte 0 give (5 -
  // 1) + 1 = 5, which is "bc", CR LF and "d".
  int total = RowLengthWithBreak(sel_.StrRow, false) - sel_.StrByte;
  for (int r = sel_.StrRow + 1; r < sel_.EndRow; ++r) total += RowLengthWithBreak(r, false);
  return total + sel_.EndByte + 1;
}

void TEditor::SetSelLength(int value) {
  if (RowCount() == 0) return;
  // A length counts bytes of the flat text, so a box selection becomes normal first.
  if (selectionMode_ == smBox) SetSelectionMode(smNormal);
  if (value > 0) {
    // An existing selection is measured from its start, not from the caret.
    if (Selected()) SetRowCol(sel_.StrRow, sel_.StrCol);
    StartSelection();
    // Counting from the caret byte lets a length longer than the rest of the row run on into the
    // following rows.
    const TRowCol end = WalkOffset(*rows_, row_, CaretByte() + value, LastPlace(), MapSettings());
    SetRowCol(end.Row, end.Col);
    UpdateSelection();
  } else if (Selected()) {
    SetRowCol(sel_.StrRow, sel_.StrCol);
    CleanSelection();
  }
}

std::string TEditor::SelText() const {
  if (selectionState_ != stSelected) return {};
  std::string text;
  // Both ends are clamped to the row, so 1 << 30 means "to the row end".
  auto bytes = [&](int row, int from, int to) {  // [from, to)
    std::string_view s = RowText(row);
    from = std::clamp(from, 0, static_cast<int>(s.size()));
    to = std::clamp(to, from, static_cast<int>(s.size()));
    text += s.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  };
  auto lineBreak = [&](int row) {
    // Only raBreak rows add CR LF. Wrapped rows join directly, as they do in SearchText.
    if (row >= 0 && row < RowCount() && rows_->RowAttributes(row) == raBreak) text += kCrLf;
  };
  if (selectionMode_ == smBox) {
    for (int r = sel_.StrRow; r <= std::min(sel_.EndRow, RowCount() - 1); ++r) {
      int first, past;
      BoxBytes(r, first, past);
      bytes(r, first, past);
      text += kCrLf;
    }
    return text;
  }
  if (sel_.StrRow == sel_.EndRow) {
    bytes(sel_.StrRow, sel_.StrByte, sel_.EndByte + 1);
    return text;
  }
  bytes(sel_.StrRow, sel_.StrByte, 1 << 30);
  lineBreak(sel_.StrRow);
  for (int r = sel_.StrRow + 1; r < sel_.EndRow; ++r) {
    bytes(r, 0, 1 << 30);
    lineBreak(r);
  }
  bytes(sel_.EndRow, 0, sel_.EndByte + 1);
  return text;
}

// ---------------------------------------------------- edit-control queries

void TEditor::GetSel(int& start, int& end) const {
  start = SelStart();
  // A hit has SelLength 0, so it reports start == end.
  end = start + SelLength();
}

void TEditor::SetSel(int start, int end) {
  // (0, -1) selects everything, and a start of -1 removes the selection. Any other pair is ordered
  // first, so the ends can be given either way round.
  if (start == 0 && end == -1) {
    SelectAll();
  } else if (start == -1) {
    CleanSelection();
  } else {
    SetSelStart(std::min(start, end));
    SetSelLength(std::max(start, end) - std::min(start, end));
  }
}

int TEditor::LineFromChar(int offset) const {
  // -1 asks for the selection's first row, or the caret row when nothing is selected.
  if (offset == -1) return Selected() ? sel_.StrRow : row_;
  const int count = RowCount();
  int remaining = std::max(offset, 0);
  for (int r = 0; r < count; ++r) {
    const int length = RowLengthWithBreak(r, false);
    // Counts display rows, so each wrapped row has its own number. An raEnd row takes every offset
    // that lies beyond it.
    if (remaining < length || rows_->RowAttributes(r) == raEnd) return r;
    remaining -= length;
  }
  return count;
}

int TEditor::LineIndex(int row) const {
  if (row == -1) row = row_;
  // -1 means the caret row; a row out of range gives -1.
  if (row < 0 || row >= RowCount()) return -1;
  return OffsetOf(row, 0);
}

int TEditor::LineLength(int offset) const {
  if (offset == -1) {
    if (Selected()) {
      // With a selection, this gives the unselected bytes: those before StrByte plus those after
      // EndByte on the last row. StrByte 2, a last row of 10 bytes and EndByte 6 give 2 + 10 - 6 -
      // 1 = 5.
      return sel_.StrByte + static_cast<int>(RowText(sel_.EndRow).size()) - sel_.EndByte - 1;
    }
    return static_cast<int>(RowText(row_).size());
  }
  return static_cast<int>(RowText(LineFromChar(offset)).size());
}

int TEditor::GetLine(int row, char* buffer, int size) const {
  if (row < 0 || row >= RowCount() || !buffer || size <= 0) return 0;
  std::string_view s = RowText(row);
  // Copies at most size bytes, adds no terminator and returns the number copied.
  const int n = std::min(size, static_cast<int>(s.size()));
  std::copy_n(s.data(), n, buffer);
  return n;
}

QPoint TEditor::PosFromChar(int offset) const {
  const TRowCol place = PlaceOfOffset(offset);
  // Gives the top-left pixel of the place, relative to the scrolled view.
  return QPoint(textLeft_ + (place.Col - topCol_) * colWidth_,
                textTop_ + (place.Row - topRow_) * rowHeight_);
}

bool TEditor::CharFromPos(QPoint point, int& offset, int& row) const {
  if (!ClientRect().contains(point)) return false;
  TRowCol place = PixelToRowCol(point.x(), point.y(), true);
  place.Row = std::clamp(place.Row, 0, LastCaretRow());
  const std::string map = ColumnMap(RowText(place.Row));
  // A '5' column is moved back one, so the offset points at the start of its character.
  if (place.Col < static_cast<int>(map.size()) && map[static_cast<std::size_t>(place.Col)] == '5') {
    --place.Col;
  }
  offset = OffsetOf(place.Row, ByteOfCol(place.Row, place.Col));
  row = place.Row;
  return true;
}

TRowCol TEditor::PixelToRowCol(int x, int y, bool nearest) const {
  TRowCol place;
  place.Row = (y - textTop_) / rowHeight_ + topRow_;
  // Division truncates toward zero, so a point a few pixels left of the text area would give
  // column topCol_. With colWidth_ 8, -3 becomes -11, which divides to -1.
  if (x < textLeft_) x -= colWidth_;
  // With nearest set, a point in the right half of a column rounds to the next column boundary.
  if (nearest) x += colWidth_ / 2;
  place.Col = std::max(0, (x - textLeft_) / colWidth_ + topCol_);
  return place;
}

void TEditor::ScrollCaretIntoView() {
  // A caret outside the view is scrolled to about one third of the way into it, both vertically
  // and horizontally.
  if (row_ < topRow_ || row_ >= topRow_ + visibleRows_) SetTopRow(row_ - visibleRows_ / 3);
  if (col_ < topCol_ || col_ >= topCol_ + visibleCols_) SetTopCol(col_ - visibleCols_ / 3);
}

}  // namespace kelu
