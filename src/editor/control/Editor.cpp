// TEditor: construction and destruction, the settings objects and the
// routing of their changes, the published properties and events, the row
// list and sharing it, undo and row marks.
#include "editor/control/Editor.h"

#include <QFrame>
#include <QGuiApplication>
#include <QInputMethod>
#include <QScrollBar>
#include <algorithm>

#include "editor/control/EditorGlyphs.h"
#include "editor/control/EditorResources.h"
#include "editor/control/EditorScreen.h"
#include "editor/fountain/Fountain.h"
#include "editor/model/Undo.h"

namespace kelu {

// Type information for the BorderStyle property, built once and naming its two values for the
// property system.
const TTypeInfo& TypeBorderStyle() {
  static const TTypeInfo t{"TBorderStyle", TTypeKind::tkEnumeration, {"bsNone", "bsSingle"}};
  return t;
}

// ------------------------------------------------------------ construction

TEditor::TEditor(QWidget* parent) : TEditor(parent, TDeferConstruction{}) {
  // The deferring constructor builds only the base and the screen caret, and Construct then does
  // the rest; a caller that uses TDeferConstruction must call Construct itself.
  Construct();
}

TEditor::TEditor(QWidget* parent, TDeferConstruction)
    : QAbstractScrollArea(parent),
      screenCaret_([this](const QRect& r) { InvalidateRect(r, false); }) {}

void TEditor::Construct() {
  InitEditorResources();
  resize(185, 89);
  // The handle does not exist yet, so SetBorderStyle only sets the frame and leaves metrics for
  // CreateHandle.
  SetBorderStyle(bsSingle);
  viewport()->setCursor(ScreenCursor(crIBeam));
  setFocusPolicy(Qt::StrongFocus);
  // The control paints every pixel of its client area itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  wantReturns_ = true;
  wantTabs_ = true;
  // The delimiter set is filled by InitDelimiters on first use, so that a
  // descendant's version runs.
  delimitersReady_ = false;
  // rows_ must exist before the settings objects, because SettingsChanged uses it even before the
  // handle exists.
  AttachRows(CreateScreenStrings());
  lines_ = CreateEditorStrings();
  screen_ = CreateEditorScreen();
  view_ = CreateEditorViewInfo();
  color_ = clWhite;
  font_.SetColor(clBlack);
  font_.SetName("FixedSys");
  // Font changes go to FontChanged, which does nothing until handleCreated_ is set.
  font_.OnChange = TNotifyEvent::Of<&TEditor::FontChanged>(this);
  caret_ = CreateEditorCaret();
  marks_ = CreateEditorMarks();
  margin_ = CreateEditorMargin();
  imagebar_ = CreateEditorImagebar();
  leftbar_ = CreateEditorLeftbar();
  ruler_ = CreateEditorRuler();
  glyphs_ = std::make_unique<TGlyphPainter>();
  CreateDrawBitmaps();
  speed_ = CreateEditorSpeed();
  ApplyScrollBarPolicies();
  // CreateHandle comes after every settings object and bitmap has been made, since it builds
  // metrics, the ruler and the background from them.
  CreateHandle();
  InitEditing();
}

// The window exists: metrics, bitmaps and scroll bars are built.
void TEditor::CreateHandle() {
  // Set first, so that the steps below and every later setter perform their full update.
  handleCreated_ = true;
  UpdateMetrics();
  UpdateScrollBars();
  InitRuler();
  InitLeftbarEdge();
  InitBackground();
}

TEditor::~TEditor() {
  // MarkDestroying comes first so that SetFountain(nullptr) below only unhooks the fountain and
  // skips the reparse; clearing handleCreated_ stops setting changes from redrawing.
  MarkDestroying();
  handleCreated_ = false;
  screenCaret_.Destroy();
  SetFountain(nullptr);
  screen_.reset();
  view_.reset();
  // The row list may be shared, so it is only detached here; its last editor deletes it.
  DetachRows();
  lines_.reset();
  caret_.reset();
  marks_.reset();
  margin_.reset();
  imagebar_.reset();
  leftbar_.reset();
  ruler_.reset();
  FreeDrawBitmaps();
  speed_.reset();
}

void TEditor::AttachRows(TEditorScreenStrings* rows) {
  rows_ = rows;
  // Each attach registers this editor with the row list and is matched by the RemoveEditor call in
  // DetachRows.
  rows_->AddEditor(this);
}

void TEditor::DetachRows() {
  if (!rows_) return;
  // RemoveEditor returns true when this was the last editor, and only then is the shared list
  // deleted.
  if (rows_->RemoveEditor(this)) delete rows_;
  rows_ = nullptr;
}

void TEditor::Loaded() {
  // After loading, wrapped rows are folded again and every row is re-parsed, and the editor counts
  // as unmodified.
  if (rows_->WordWrap()) rows_->RewrapAll();
  rows_->ReparseAll();
  modified_ = false;
}

// --------------------------------------------------------------- factories

std::unique_ptr<TEditorCaret> TEditor::CreateEditorCaret() {
  // Each settings object reports its changes to SettingsChanged, which recognises the sender by
  // pointer; the speed, screen and string objects get no handler.
  auto caret = std::make_unique<TEditorCaret>();
  caret->OnChange = TNotifyEvent::Of<&TEditor::SettingsChanged>(this);
  return caret;
}

std::unique_ptr<TEditorImagebar> TEditor::CreateEditorImagebar() {
  auto imagebar = std::make_unique<TEditorImagebar>();
  imagebar->OnChange = TNotifyEvent::Of<&TEditor::SettingsChanged>(this);
  return imagebar;
}

std::unique_ptr<TEditorLeftbar> TEditor::CreateEditorLeftbar() {
  auto leftbar = std::make_unique<TEditorLeftbar>();
  leftbar->OnChange = TNotifyEvent::Of<&TEditor::SettingsChanged>(this);
  return leftbar;
}

std::unique_ptr<TEditorMarks> TEditor::CreateEditorMarks() {
  auto marks = std::make_unique<TEditorMarks>();
  marks->OnChange = TNotifyEvent::Of<&TEditor::SettingsChanged>(this);
  return marks;
}

std::unique_ptr<TEditorMargin> TEditor::CreateEditorMargin() {
  auto margin = std::make_unique<TEditorMargin>();
  margin->OnChange = TNotifyEvent::Of<&TEditor::SettingsChanged>(this);
  return margin;
}

std::unique_ptr<TEditorRuler> TEditor::CreateEditorRuler() {
  auto ruler = std::make_unique<TEditorRuler>();
  ruler->OnChange = TNotifyEvent::Of<&TEditor::SettingsChanged>(this);
  return ruler;
}

std::unique_ptr<TEditorSpeed> TEditor::CreateEditorSpeed() {
  return std::make_unique<TEditorSpeed>();
}

std::unique_ptr<TEditorScreen> TEditor::CreateEditorScreen() {
  return std::make_unique<TEditorScreen>(this);
}

TEditorScreenStrings* TEditor::CreateScreenStrings() {
  // Created with plain new because the row list can be shared by several editors and is freed by
  // DetachRows, not owned by one editor.
  return new TEditorScreenStrings(this);
}

std::unique_ptr<TEditorStrings> TEditor::CreateEditorStrings() {
  return std::make_unique<TEditorStrings>(this);
}

std::unique_ptr<TEditorViewInfo> TEditor::CreateEditorViewInfo() {
  auto view = std::make_unique<TEditorViewInfo>(this);
  view->OnChange = TNotifyEvent::Of<&TEditor::SettingsChanged>(this);
  return view;
}

// --------------------------------------------------------- settings changes

void TEditor::SettingsChanged(TObject* sender) {
  // The effects on rows come first and run even before the handle exists: marks set the underline
  // gap, caret settings refold tabs, and view or fountain changes re-parse.
  if (sender == marks_.get()) {
    margin_->SetUnderlineGap(marks_->Underline().Visible() ? 1 : 0);
  } else if (sender == caret_.get()) {
    rows_->TabWidthChanged();
  } else if (sender == view_.get() || dynamic_cast<TFountain*>(sender)) {
    rows_->ReparseAll();
  }
  if (!handleCreated_) return;
  UpdateMetrics();
  UpdateScrollBars();
  // Only the parts the sender affects are rebuilt, but every change invalidates the whole area and
  // puts the caret back in view.
  if (sender == leftbar_.get()) {
    InitLeftbarEdge();
    InitBackground();
  }
  if (sender == margin_.get() || sender == ruler_.get()) {
    InitRuler();
    InitBackground();
  }
  if (sender == imagebar_.get()) InitBackground();
  Invalidate();
  if (sender == caret_.get()) {
    // The undo history stays: a caret setting changes no row (a tab width
    // that folds the rows again has cleared it with the old rows).
    InitCaret();
    ScrollCaret();
    SetCaretPosition();
    ShowEditorCaret();
  } else {
    ScrollCaret();
    SetCaretPosition();
  }
}

void TEditor::FontChanged(TObject* /*sender*/) {
  // A font change alters every measured part, so the ruler, the left-bar edge and the background
  // are all rebuilt.
  if (!handleCreated_) return;
  UpdateMetrics();
  UpdateScrollBars();
  InitRuler();
  InitLeftbarEdge();
  InitBackground();
  Invalidate();
  UpdateCaret();
}

// ---------------------------------------------------------------- properties

void TEditor::SetBorderStyle(TBorderStyle value) {
  borderStyle_ = value;
  setFrameStyle(value == bsSingle ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
  if (!handleCreated_) return;
  UpdateMetrics();
  UpdateScrollBars();
  Invalidate();
}

void TEditor::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  if (!handleCreated_) return;
  InitLeftbarEdge();
  InitBackground();
  Invalidate();
}

void TEditor::SetFountain(TFountain* value) {
  if (value == fountain_) return;
  // The handler is built the same way for adding and for removing, so the list is given the same
  // value both times.
  const TNotifyEvent handler = TNotifyEvent::Of<&TEditor::SettingsChanged>(this);
  if (fountain_) {
    fountain_->NotifyEventList().Remove(handler);
    // FreeNotification makes Notification run if the attached fountain is destroyed first.
    RemoveFreeNotification(fountain_);
  }
  if (value) {
    value->NotifyEventList().Add(handler);
    FreeNotification(value);
  }
  fountain_ = value;
  // During destruction only the links are undone, with no re-parse or repaint.
  if (Destroying()) return;
  rows_->ReparseAll();
  if (handleCreated_) UpdateMetrics();
  Invalidate();
}

void TEditor::Notification(TComponent* component, TOperation operation) {
  // Only the removal of the attached fountain matters here; any other component or operation is
  // ignored.
  if (operation != opRemove || component != fountain_) return;
  // The fountain is being destroyed: its handler list is already gone.
  fountain_ = nullptr;
  if (Destroying()) return;
  rows_->ReparseAll();
  if (handleCreated_) UpdateMetrics();
  Invalidate();
}

void TEditor::SetHitStyle(TEditorHitStyle value) {
  if (value == hitStyle_) return;
  // A selection or hit shown in the old style is cleared before the style changes.
  if (selectionState_ == stSelected || selectionState_ == stHit) CleanSelection();
  hitStyle_ = value;
}

void TEditor::SetImageDigits(TImageList* value) {
  if (value == imageDigits_) return;
  // Disconnects both lambdas that were connected below for the old list.
  if (imageDigits_) imageDigits_->disconnect(this);
  imageDigits_ = value;
  if (value) {
    connect(value, &QObject::destroyed, this, [this] { Invalidate(); });
    connect(value, &TImageList::changed, this, [this] { Invalidate(); });
  }
  // Repaints only while the image bar is visible.
  if (imagebar_->Visible()) Invalidate();
}

void TEditor::SetImageMarks(TImageList* value) {
  if (value == imageMarks_) return;
  if (imageMarks_) imageMarks_->disconnect(this);
  imageMarks_ = value;
  if (value) {
    connect(value, &QObject::destroyed, this, [this] { Invalidate(); });
    connect(value, &TImageList::changed, this, [this] { Invalidate(); });
  }
  if (imagebar_->Visible()) Invalidate();
}

void TEditor::SetLines(const TStrings& value) {
  lines_->Assign(value);
  // Repaints every editor that shares the row list, not just this one.
  rows_->RepaintEditors();
}

void TEditor::SetReadOnly(bool value) {
  // A change is ignored while a selection drag is in progress.
  if (selDragState_ != sdNone) return;
  readOnly_ = value;
  // A selected editor that becomes read-only switches to the caret settings' default cursor.
  if (value && Selected()) viewport()->setCursor(ScreenCursor(caret_->Cursors().DefaultCursor()));
  // The input method asks whether the editor takes text.
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

TStringList& TEditor::ReserveWordList() {
  return view_->Fountain().ReserveWordList();
}

void TEditor::SetReserveWordList(const TStrings& value) {
  TStringList& list = ReserveWordList();
  // An equal list is left alone, so it triggers no re-parse.
  if (list.Equals(value)) return;
  // The list reports to the view, which re-parses and repaints.
  list.Assign(value);
}

void TEditor::SetScrollBars(TScrollStyle value) {
  if (value == scrollBars_) return;
  scrollBars_ = value;
  if (!handleCreated_) return;
  ApplyScrollBarPolicies();
  UpdateMetrics();
  UpdateScrollBars();
}

int TEditor::UndoListMax() const {
  // The undo history belongs to the shared row list, so every editor that shares it also shares
  // its limit.
  return rows_->UndoObj().UndoListMax();
}

void TEditor::SetUndoListMax(int value) {
  rows_->UndoObj().SetUndoListMax(value);
}

void TEditor::SetCodec(const TTextCodec& codec) {
  rows_->SetCodec(codec);
  // The same codes may now stand for other characters.
  rows_->RepaintEditors();
}

void TEditor::SetView(const TEditorViewInfo& value) {
  // After the view settings are copied, the caret is scrolled into view and placed again.
  view_->Assign(value);
  ScrollCaret();
  SetCaretPosition();
}

TFountain& TEditor::ActiveFountain() {
  if (fountain_) return *fountain_;
  // An attached fountain takes precedence over the view's own.
  return view_->Fountain();
}

const TDelimiters& TEditor::Delimiters() const {
  if (!delimitersReady_) {
    delimitersReady_ = true;
    // The const_cast lets this const getter fill the cache on its first call; later calls return
    // the stored set.
    const_cast<TEditor*>(this)->InitDelimiters(delimiters_);
  }
  return delimiters_;
}

void TEditor::InitDelimiters(TDelimiters& delimiters) {
  delimiters = DefaultDelimiters();
}

// ------------------------------------------------------------------ events

void TEditor::DoCaretMoved() {
  if (OnCaretMoved) OnCaretMoved(this);
}

void TEditor::DoChange() {
  // The last change is read from the shared row list, whichever editor made it.
  const TLastChange change = rows_->LastChange();
  if (handleCreated_) {
    screen_->Repaint(change);
    // Rows collected by InvalidateRow during the change are repainted now, clipped to the range
    // from topRow_ to topRow_ + visibleRows_ inclusive.
    if (pendingFrom_ >= 0) {
      const int from = pendingFrom_, to = pendingTo_;
      pendingFrom_ = pendingTo_ = -1;
      for (int r = std::max(from, topRow_); r <= std::min(to, topRow_ + visibleRows_); ++r) {
        InvalidateRect(RowRect(r), false);
      }
    }
    // When UpdateLeftbarDigits reports a new digit count, the left bar is resized and
    // LeftbarWidthChanged receives the old and new widths.
    if (UpdateLeftbarDigits()) {
      const int oldWidth = leftbarWidth_;
      UpdateLeftbarWidth();
      LeftbarWidthChanged(oldWidth, leftbarWidth_);
    }
    UpdateScrollBars();
  }
  // Only a real change marks the editor modified and fires OnChange; the repaints above run either
  // way.
  if (change.changed) {
    modified_ = true;
    if (OnChange) OnChange(this);
  }
}

void TEditor::DoDrawLine(const std::string& lineStr, int x, int y, int index, const QRect& rect,
                         bool selected) {
  if (OnDrawLine) OnDrawLine(this, lineStr, x, y, index, rect, selected);
}

void TEditor::DoSelectionChange(bool selected) {
  if (OnSelectionChange) OnSelectionChange(this, selected);
}

void TEditor::DoSelectionModeChange() {
  if (OnSelectionModeChange) OnSelectionModeChange(this);
}

void TEditor::DoTopColChange() {
  if (OnTopColChange) OnTopColChange(this);
}

void TEditor::DoTopRowChange() {
  if (OnTopRowChange) OnTopRowChange(this);
}

// ------------------------------------------------- the row list's editors

void TEditor::RowsChanged() {
  DoChange();
}

void TEditor::InvalidateRow(int row) {
  if (rows_->OwnUpdateCount() > 0) {
    // Inside a change the rows below it may still move: repaint when the
    // change is reported.
    if (pendingFrom_ < 0) {
      pendingFrom_ = pendingTo_ = row;
    } else {
      // Rows 5, 2 and 9 reported during one change give the range 2 to 9, which DoChange repaints
      // at once.
      pendingFrom_ = std::min(pendingFrom_, row);
      pendingTo_ = std::max(pendingTo_, row);
    }
    return;
  }
  // Outside a change, only a row in the visible range is invalidated, and only once the handle
  // exists.
  if (handleCreated_ && row >= topRow_ && row <= topRow_ + visibleRows_) {
    InvalidateRect(RowRect(row), false);
  }
}

void TEditor::RepaintEditor() {
  if (!handleCreated_) return;
  UpdateMetrics();
  UpdateScrollBars();
  InitBackground();
  Invalidate();
}

void TEditor::LimitToRows() {
  // After the rows shrink, the caret row is pulled back to the last row the caret may use, and the
  // top row to at most RowCount.
  const int last = LastCaretRow();
  if (row_ > last) SetRow(last);
  if (topRow_ > RowCount()) {
    topRow_ = RowCount();
    if (handleCreated_) {
      UpdateScrollBars();
      Invalidate();
    }
  }
}

void TEditor::SetRedraw(bool on) {
  // A hidden editor keeps its update state unchanged.
  if (!isVisible()) return;
  viewport()->setUpdatesEnabled(on);
}

void TEditor::ShareLines(TEditor* source) {
  // Nothing happens for null, for this editor itself, or when the row list is already shared.
  if (!source || source == this || source->rows_ == rows_) return;
  // The selection points into the old rows, so it is cleared before the switch, and LimitToRows
  // then keeps the caret within the new list.
  CleanSelection();
  DetachRows();
  AttachRows(source->rows_);
  LimitToRows();
  if (!handleCreated_) return;
  UpdateMetrics();
  UpdateScrollBars();
  InitBackground();
  Invalidate();
}

// ----------------------------------------------------------- undo and marks

bool TEditor::CanUndo() const {
  return rows_->UndoObj().CanUndo();
}

bool TEditor::CanRedo() const {
  return rows_->UndoObj().CanRedo();
}

void TEditor::Undo() {
  // The selection is cleared first because undo and redo change the rows it points into.
  CleanSelection();
  rows_->Undo();
}

void TEditor::Redo() {
  CleanSelection();
  rows_->Redo();
}

namespace {

// Stores a row's mark set, telling the row list which marks left and came.
void SetRowMarkSet(TEditorScreenStrings& rows, int row, std::uint16_t marks) {
  const std::uint16_t old = rows.RowMarks(row);
  if (old == marks) return;
  // Only the bits that change are reported: old 0b0110 and new 0b0011 remove 0b0100 and add
  // 0b0001.
  if (std::uint16_t removed = old & ~marks) rows.RemoveMarks(removed);
  if (std::uint16_t added = marks & ~old) rows.AddMarks(added);
  rows.SetRowMarks(row, marks);
}

}  // namespace

void TEditor::PutRowMark(int index, int mark) {
  // Marks are bits 0 to 15 of a 16-bit set; any other number is ignored.
  if (mark < 0 || mark > 15) return;
  const auto bit = static_cast<std::uint16_t>(1u << mark);
  // Marks 0 to 9 move: the first row that holds the mark loses it before the new row gets it,
  // while marks 10 to 15 are simply added.
  if (mark <= 9) {
    for (int r = 0; r < RowCount(); ++r) {
      if (rows_->RowMarks(r) & bit) {
        SetRowMarkSet(*rows_, r, rows_->RowMarks(r) & ~bit);
        InvalidateMarkedRow(r);
        break;
      }
    }
  }
  // An index out of range still takes a mark from 0 to 9 off its old row, but sets it nowhere.
  if (index < 0 || index >= RowCount()) return;
  SetRowMarkSet(*rows_, index, rows_->RowMarks(index) | bit);
  InvalidateMarkedRow(index);
}

void TEditor::DeleteRowMark(int index, int mark) {
  if (mark < 0 || mark > 15 || index < 0 || index >= RowCount()) return;
  SetRowMarkSet(*rows_, index, rows_->RowMarks(index) & ~(1u << mark));
  InvalidateMarkedRow(index);
}

// The whole row: its image-bar cell and, when a descendant colours rows by
// their marks, its background.
void TEditor::InvalidateMarkedRow(int row) {
  if (row < topRow_ || row > topRow_ + visibleRows_) return;
  // The rectangle spans the full client width, so the image-bar cell and the row background are
  // repainted together.
  InvalidateRect(QRect(0, RowTop(row), ClientRect().width(), rowHeight_), false);
}

void TEditor::GotoRowMark(int mark) {
  if (mark < 0 || mark > 15) return;
  for (int r = 0; r < RowCount(); ++r) {
    if (rows_->RowMarks(r) & (1u << mark)) {
      // A target row off the screen is centred: with 20 visible rows, row 100 gives top row 90.
      if (r < topRow_ || r >= topRow_ + visibleRows_) SetTopRow(r - visibleRows_ / 2);
      SetRow(r);
      return;
    }
  }
}

// ---------------------------------------------------- published properties

const TClassInfo* TEditor::ClassInfo() const {
  using C = TEditor;
  // boolProp registers a Boolean property through getter and setter member pointers and stores it
  // as 0 or 1; any non-zero value sets it true.
  auto boolProp = [](TPropsOf<C>& p, const char* name, bool def, bool (C::*get)() const,
                     void (C::*set)(bool)) {
    p.Ord(
        name, TypeBoolean(), def ? 1 : 0, [get](const C& o) { return (o.*get)(); },
        [set](C& o, std::int64_t v) { (o.*set)(v != 0); });
  };
  // Built once on the first call, and shared by every TEditor from then on.
  static const TClassInfo info = [&] {
    TPropsOf<C> p("TEditor", nullptr);
    p.Ord(
        "BorderStyle", TypeBorderStyle(), bsSingle, [](const C& o) { return o.BorderStyle(); },
        [](C& o, std::int64_t v) {
          // Values outside the enumeration are ignored rather than clamped, here and in HitStyle
          // and ScrollBars.
          if (v == bsNone || v == bsSingle) o.SetBorderStyle(static_cast<TBorderStyle>(v));
        });
    p.Obj("Caret", TypeClass("TEditorCaret"), [](C& o) { return &o.Caret(); });
    p.Ord(
        "Color", TypeColor(), clWhite, [](const C& o) { return o.Color(); },
        [](C& o, std::int64_t v) {
          // The 64-bit value is cut to 32 bits before it becomes a colour.
          o.SetColor(static_cast<TColor>(static_cast<std::uint32_t>(v)));
        });
    p.Obj("Font", TypeClass("TFont"), [](C& o) { return &o.Font(); });
    p.Ord(
        "HitStyle", TypeEditorHitStyle(), hsSelect, [](const C& o) { return o.HitStyle(); },
        [](C& o, std::int64_t v) {
          if (v >= hsSelect && v <= hsCaret) o.SetHitStyle(static_cast<TEditorHitStyle>(v));
        });
    p.Obj("Imagebar", TypeClass("TEditorImagebar"), [](C& o) { return &o.Imagebar(); });
    p.Obj("Leftbar", TypeClass("TEditorLeftbar"), [](C& o) { return &o.Leftbar(); });
    p.Obj("Margin", TypeClass("TEditorMargin"), [](C& o) { return &o.Margin(); });
    p.Obj("Marks", TypeClass("TEditorMarks"), [](C& o) { return &o.Marks(); });
    boolProp(p, "ReadOnly", false, &C::ReadOnly, &C::SetReadOnly);
    p.Obj("ReserveWordList", TypeClass("TStringList"), [](C& o) { return &o.ReserveWordList(); });
    p.Obj("Ruler", TypeClass("TEditorRuler"), [](C& o) { return &o.Ruler(); });
    p.Ord(
        "ScrollBars", TypeScrollStyle(), ssNone, [](const C& o) { return o.ScrollBars(); },
        [](C& o, std::int64_t v) {
          if (v >= ssNone && v <= ssBoth) o.SetScrollBars(static_cast<TScrollStyle>(v));
        });
    p.Obj("Speed", TypeClass("TEditorSpeed"), [](C& o) { return &o.Speed(); });
    p.Ord(
        "UndoListMax", TypeInteger(), TEditorUndoObj::kMinimumUndoListMax,
        [](const C& o) { return o.UndoListMax(); },
        [](C& o, std::int64_t v) {
          // Clamped to the range 0 to 2^30 before the conversion to int: -5 gives 0.
          o.SetUndoListMax(static_cast<int>(std::clamp<std::int64_t>(v, 0, 1 << 30)));
        });
    p.Obj("View", TypeClass("TEditorViewInfo"), [](C& o) { return &o.View(); });
    boolProp(p, "WantReturns", true, &C::WantReturns, &C::SetWantReturns);
    boolProp(p, "WantTabs", true, &C::WantTabs, &C::SetWantTabs);
    boolProp(p, "WordWrap", false, &C::WordWrap, &C::SetWordWrap);
    p.Obj("WrapOption", TypeClass("TEditorWrapOption"), [](C& o) { return &o.WrapOption(); });
    return p.Build();
  }();
  return &info;
}

}  // namespace kelu
