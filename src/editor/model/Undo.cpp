/*
 * Keeps the undo and redo lists of one row list and replays them through Restore, which puts a
 * record's text back in place of the rows the change produced and returns what those rows held.
 * Undoing a record in this way yields its redo record, and redoing one yields a new undo record.
 * Undo and Redo each run Restore inside a RestoreScope, end the list update, then set the caret
 * and drop the replayed record last. The replaying_ flag stops Redo's own NewRecord from emptying
 * the redo list.
 */
#include "editor/model/Undo.h"

#include <algorithm>

#include "editor/model/ScreenStrings.h"

namespace kelu {

void TEditorUndoObj::SetUndoListMax(int value) {
  max_ = std::max(value, kMinimumUndoListMax);
}

TUndoData& TEditorUndoObj::NewRecord() {
  TUndoData& record = undo_.Add();
  if (TScreenEditor* focused = list_->FocusedEditor()) {
    record.caretRow = focused->CaretRow();
    record.caretCol = focused->CaretCol();
  }
  // At most one record goes per call, so a list over a lowered maximum shrinks only as new records
  // come.
  if (undo_.Count() > max_) undo_.DeleteFirst();
  if (!replaying_) redo_.Clear();
  return undo_.Last();
}

void TEditorUndoObj::AddRedoRecord(const TUndoData& record) {
  TUndoData& r = redo_.Add();
  r.row = record.row;
  r.rowCount = record.rowCount;
  r.rowAttribute = record.rowAttribute;
  r.text = record.text;
  if (TScreenEditor* focused = list_->FocusedEditor()) {
    r.caretRow = focused->CaretRow();
    r.caretCol = focused->CaretCol();
  }
}

bool TEditorUndoObj::JoinLastTwo(int rowsBetween) {
  const int n = undo_.Count();
  if (n < 2) return false;
  TUndoData& first = undo_.At(n - 2);
  const TUndoData& second = undo_.Last();
  const int rowsNow = list_->GetCount();
  // The rows the second change replaced.
  const int replaced = rowsBetween - rowsNow + second.rowCount;
  // Example: 10 rows between the changes, the second produced 3 and the list now has 12, so it
  // replaced 10 - 12 + 3 = 1 row; with first.row 4 and rowCount 2, second.row 5 covers row 5,
  // inside rows 4 to 5, and first.rowCount grows by 2 to 4.
  if (second.row < first.row || replaced < 0 ||
      second.row + replaced > first.row + first.rowCount) {
    return false;
  }
  first.rowCount += rowsNow - rowsBetween;
  undo_.DeleteLast();
  return true;
}

void TEditorUndoObj::Clear() {
  redo_.Clear();
  undo_.Clear();
}

TEditorUndoObj::Restored TEditorUndoObj::Restore(const TUndoData& record) {
  Restored r{{}, raNone, 0};
  int current = 0;
  if (record.rowCount > 0) {
    // With rowCount 0 nothing is read and current stays 0, so the splice only inserts.
    list_->GetLineText(record.row, record.rowCount, r.attribute, current, r.text);
  }
  TEditorStringList rows;
  // raNone marks a record that replaced no rows, so restoring it removes the produced rows and
  // adds none.
  if (record.rowAttribute != raNone) {
    // The rows in front of the restored ones stand as they did, so the same
    // rule as for the change itself applies.
    list_->MakeRows(record.row, record.text, record.rowAttribute, rows);
  }
  r.rowCount = rows.GetCount();
  list_->SpliceRows(record.row, current, rows);
  int reparsed = list_->ReparseFrom(record.row, true);
  list_->SetLastChange({record.row, current, r.rowCount, reparsed, true});
  return r;
}

namespace {

// Hides the focused editor's caret and opens an update of the list for the
// length of a restoration; both are closed also when it fails.
class RestoreScope {
 public:
  explicit RestoreScope(TEditorScreenStrings* list) : list_(list), editor_(list->FocusedEditor()) {
    if (editor_) editor_->CaretBeginUpdate();
    list_->BeginUpdate();
  }
  ~RestoreScope() {
    if (open_) list_->EndUpdate();
    if (editor_) editor_->CaretEndUpdate();
  }
  // Ends the update early, before the caret moves.
  void EndUpdate() {
    // Cleared first so the destructor does not end the list update a second time.
    open_ = false;
    list_->EndUpdate();
  }
  TScreenEditor* Editor() const { return editor_; }

 private:
  TEditorScreenStrings* list_;
  TScreenEditor* editor_;
  bool open_ = true;
};

}  // namespace

void TEditorUndoObj::Undo() {
  if (undo_.Empty()) return;
  TUndoData& record = undo_.Last();
  RestoreScope scope(list_);
  Restored restored = Restore(record);
  // The inverse keeps the record's row and caret but describes the rows just put back and what
  // they replaced.
  TUndoData inverse = record;
  inverse.rowCount = restored.rowCount;
  inverse.rowAttribute = restored.attribute;
  inverse.text = std::move(restored.text);
  AddRedoRecord(inverse);
  scope.EndUpdate();
  if (scope.Editor()) scope.Editor()->SetCaretRowCol(record.caretRow, record.caretCol);
  // The record is used up to the caret move, so it goes last; if Restore throws, it stays on the
  // undo list.
  undo_.DeleteLast();
}

void TEditorUndoObj::Redo() {
  if (redo_.Empty()) return;
  TUndoData& record = redo_.Last();
  RestoreScope scope(list_);
  Restored restored = Restore(record);
  // Keeps NewRecord from clearing the redo list, whose last record is still in use; it is reset on
  // an exception so that later changes clear the list again.
  replaying_ = true;
  try {
    TUndoData& again = NewRecord();
    again.row = record.row;
    again.rowCount = restored.rowCount;
    again.rowAttribute = restored.attribute;
    again.text = std::move(restored.text);
  } catch (...) {
    replaying_ = false;
    throw;
  }
  replaying_ = false;
  scope.EndUpdate();
  if (scope.Editor()) scope.Editor()->SetCaretRowCol(record.caretRow, record.caretCol);
  redo_.DeleteLast();
}

}  // namespace kelu
