// TOleddEditor: the selection dragged out with QDrag, and the control as a
// drop target of text and files.
#include "editor/ex/OleddEditor.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFocusEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <algorithm>

#include "editor/control/UnicodeText.h"

namespace kelu {

// Turns Qt's button and modifier flags into the MK_ bit set the drop target handlers take. For
// example, the left button with Ctrl gives MK_LBUTTON | MK_CONTROL, which is 0x0009.
int KeyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  int state = 0;
  if (buttons & Qt::LeftButton) state |= MK_LBUTTON;
  if (buttons & Qt::RightButton) state |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) state |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) state |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) state |= MK_CONTROL;
  if (modifiers & Qt::AltModifier) state |= MK_ALT;
  return state;
}

// ------------------------------------------------------------ construction

TOleddEditor::TOleddEditor(QWidget* parent) : TOleddEditor(parent, TDeferConstruction{}) {
  // The deferring constructor leaves TEditor's set-up undone. This one completes it through
  // Construct, which runs TEditor's part first and then registers the drop target.
  Construct();
}

TOleddEditor::TOleddEditor(QWidget* parent, TDeferConstruction)
    : TEditor(parent, TDeferConstruction{}) {}

void TOleddEditor::Construct() {
  TEditor::Construct();
  RegisterDropTarget();
}

TOleddEditor::~TOleddEditor() {
  MarkDestroying();
  RevokeDropTarget();
}

const TClassInfo* TOleddEditor::ClassInfo() const {
  static const TClassInfo info = [this] {
    return TPropsOf<TOleddEditor>("TOleddEditor", TEditor::ClassInfo()).Build();
  }();
  return &info;
}

// The viewport accepts drops too, since drag events arrive at the scroll area's viewport and are
// passed on to this widget's handlers.
void TOleddEditor::RegisterDropTarget() {
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
}

void TOleddEditor::RevokeDropTarget() {
  setAcceptDrops(false);
  viewport()->setAcceptDrops(false);
}

// ------------------------------------------------------------------ formats

QMimeData* TOleddEditor::MakeTextData(const std::string& text) const {
  // Returns a new object, which RunDragLoop hands to a QDrag. It carries the bytes unchanged under
  // kSjisTextMimeType, and the same text converted through Codec() as text/plain.
  auto* data = new QMimeData;
  data->setData(kSjisTextMimeType, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  data->setText(ToQString(Codec(), text));
  return data;
}

// URLs that are not local files are skipped. Each local path is converted to the file system's
// 8-bit encoding by QFile::encodeName.
std::vector<std::string> TOleddEditor::DroppedFileNames(const QMimeData& data) {
  std::vector<std::string> files;
  if (!data.hasUrls()) return files;
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  }
  return files;
}

// Fails only when neither format is offered. TextOfMimeData is given kSjisTextMimeType as the
// Shift-JIS format to read.
bool TOleddEditor::DroppedText(const QMimeData& data, std::string& text) const {
  if (!data.hasFormat(kSjisTextMimeType) && !data.hasText()) return false;
  text = TextOfMimeData(data, QString::fromLatin1(kSjisTextMimeType));
  return true;
}

// Decides at drag enter whether the drag is taken at all. A URL list without local files and
// without text is refused.
bool TOleddEditor::Accepts(const QMimeData& data) {
  return !DroppedFileNames(data).empty() || data.hasFormat(kSjisTextMimeType) || data.hasText();
}

// ------------------------------------------------------------ caret places

void TOleddEditor::SaveCaret() {
  // The caret place from before a press or a drag. RestoreCaret puts it back when a drag leaves,
  // or when this editor's own drag ends without a text drop here.
  savedRow_ = row_;
  savedCol_ = col_;
}

void TOleddEditor::RestoreCaret() {
  SetRowCol(savedRow_, savedCol_);
}

void TOleddEditor::MoveCaretToPoint(QPoint point) {
  TRowCol place = PixelToRowCol(point.x(), point.y(), true);
  // A point above the text lands on row 0 and one below it on the last caret row. The max with 0
  // keeps the upper bound from falling below the lower.
  place.Row = std::clamp(place.Row, 0, std::max(LastCaretRow(), 0));
  SetRowCol(place.Row, place.Col);
}

// --------------------------------------------------------- drop target events

void TOleddEditor::DragEnterEvent(const QMimeData& data, int keyState, QPoint point,
                                  TDropEffect& effect) {
  // This editor's own drag already saved the caret at the mouse press, so only a drag from
  // elsewhere saves it here. The enter is then handled as the first move.
  if (&data != ownDrag_) SaveCaret();
  DragOverEvent(data, keyState, point, effect);
}

void TOleddEditor::DragOverEvent(const QMimeData& data, int keyState, QPoint point,
                                 TDropEffect& effect) {
  setFocus();
  MoveCaretToPoint(point);
  // A drag from elsewhere is always a copy. The own drag is a move unless Ctrl is held: keyState
  // 0x0001 gives deMove, 0x0009 gives deCopy.
  effect = &data != ownDrag_ || (keyState & MK_CONTROL) ? deCopy : deMove;
}

void TOleddEditor::DragLeaveEvent() {
  // Undoes the caret moves made as a drop indicator during the drag.
  RestoreCaret();
  // As if the focus went away: the caret is hidden until the focus returns.
  QFocusEvent focusOut(QEvent::FocusOut);
  focusOutEvent(&focusOut);
}

void TOleddEditor::DropEvent(const QMimeData& data, int keyState, QPoint point) {
  // Files take precedence: a drop offering both files and text goes only to OnDropFiles.
  const std::vector<std::string> files = DroppedFileNames(data);
  if (!files.empty()) {
    DropFiles(files, keyState, point);
    return;
  }
  std::string text;
  if (DroppedText(data, text)) {
    DropText(text, &data == ownDrag_, point, (keyState & MK_CONTROL) != 0);
  }
}

void TOleddEditor::DropFiles(const std::vector<std::string>& files, int keyState, QPoint point) {
  if (OnDropFiles) OnDropFiles(this, files, keyState, point);
}

void TOleddEditor::DropText(const std::string& text, bool own, QPoint point, bool ctrl) {
  // Clearing the flag tells StartSelectionDrag, once its drag loop returns, that the drop was
  // handled here, so the caret is not restored.
  dragPending_ = false;
  TRowCol place = PixelToRowCol(point.x(), point.y(), true);
  place.Row = std::clamp(place.Row, 0, std::max(LastCaretRow(), 0));
  if (IsInSelection(place.Row, place.Col)) {
    // Onto the selection: from this editor nothing changes.
    CleanSelection();
    if (!own) SetSelText(text);
  } else if (!own || ctrl) {
    // A copy at the caret, which the drag placed at the drop point.
    CleanSelection();
    SetSelText(text);
  } else {
    // The own drag without Ctrl: the caret goes to the drop place, and MoveSelectionTo carries the
    // selected text there.
    SetRowCol(place.Row, place.Col);
    MoveSelectionTo(row_, col_);
  }
}

// ------------------------------------------------------------ Qt drop events

void TOleddEditor::ApplyEffect(QDropEvent* event, TDropEffect effect) {
  // deNone refuses the drop. Otherwise the Qt drop action mirrors the effect.
  if (effect == deNone) {
    event->ignore();
    return;
  }
  event->setDropAction(effect == deMove ? Qt::MoveAction : Qt::CopyAction);
  event->accept();
}

void TOleddEditor::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  // dropData_ marks an accepted drag. Move, leave and drop events are ignored while it is null, so
  // a refused enter keeps the rest of that drag away from the handlers.
  if (!data || !Accepts(*data)) {
    dropData_ = nullptr;
    event->ignore();
    return;
  }
  dropData_ = data;
  TDropEffect effect = deCopy;
  DragEnterEvent(*data, KeyStateOf(event->buttons(), event->modifiers()),
                 event->position().toPoint(), effect);
  ApplyEffect(event, effect);
}

void TOleddEditor::dragMoveEvent(QDragMoveEvent* event) {
  const QMimeData* data = event->mimeData();
  if (!dropData_ || !data) {
    event->ignore();
    return;
  }
  TDropEffect effect = deCopy;
  DragOverEvent(*data, KeyStateOf(event->buttons(), event->modifiers()),
                event->position().toPoint(), effect);
  ApplyEffect(event, effect);
}

void TOleddEditor::dragLeaveEvent(QDragLeaveEvent* event) {
  // Only an accepted drag restores the caret and hides it again.
  if (dropData_) {
    dropData_ = nullptr;
    DragLeaveEvent();
  }
  event->accept();
}

void TOleddEditor::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  if (!dropData_ || !data) {
    event->ignore();
    return;
  }
  // Cleared before DropEvent, so a later leave event for the same drag does nothing.
  dropData_ = nullptr;
  const int keyState = KeyStateOf(event->buttons(), event->modifiers());
  const bool own = data == ownDrag_;
  // Tells the source the same as DragOverEvent: a move for the own drag without Ctrl, otherwise a
  // copy.
  event->setDropAction(own && !(keyState & MK_CONTROL) ? Qt::MoveAction : Qt::CopyAction);
  event->accept();
  DropEvent(*data, keyState, event->position().toPoint());
}

// ---------------------------------------------------------------- the drag

bool TOleddEditor::CanDragOut(QPoint point) const {
  // Needs manual drag mode, a movable selection, a press right of textLeft_, and the caret,
  // already moved by the press, inside the selection.
  return caret_->SelDragMode() == dmManual && CanSelMove() && point.x() >= textLeft_ &&
         IsInSelection(row_, col_);
}

TDropEffect TOleddEditor::RunDragLoop(QMimeData* data) {
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  // QDrag takes ownership of data. exec blocks until the drop or the cancel, with copy as the
  // default action.
  const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
  return action == Qt::MoveAction ? deMove : action == Qt::CopyAction ? deCopy : deNone;
}

void TOleddEditor::StartSelectionDrag() {
  // The control's own mouse selection ends here.
  EndMouseSelection();
  QMimeData* data = MakeTextData(SelText());
  // While the loop runs, the drop handlers recognise this drag by the address of its data. The
  // pointer is cleared once the loop returns.
  ownDrag_ = data;
  dragPending_ = true;
  // The effect is not used: a move into another editor or program leaves
  // the text here.
  RunDragLoop(data);
  ownDrag_ = nullptr;
  // Still pending means no text drop was handled here, because the drag was cancelled or dropped
  // elsewhere, so the caret goes back to its place before the press.
  if (dragPending_) {
    dragPending_ = false;
    RestoreCaret();
  }
}

void TOleddEditor::mousePressEvent(QMouseEvent* event) {
  SaveCaret();
  dragOutPending_ = false;
  const QPoint point = event->position().toPoint();
  // Taken before TEditor's handler runs, since that handler moves the caret and can change the
  // selection.
  const bool inSelection = event->button() == Qt::LeftButton &&
                           !(event->modifiers() & Qt::ShiftModifier) &&
                           IsPosInMovableSelection(point);
  TEditor::mousePressEvent(event);
  if (inSelection && CanDragOut(point)) {
    // The control's own press ends here: the selection must not follow
    // the pointer while the drag is pending.
    EndMouseSelection();
    dragOutPending_ = true;
  }
}

void TOleddEditor::mouseMoveEvent(QMouseEvent* event) {
  if (!dragOutPending_) {
    TEditor::mouseMoveEvent(event);
    return;
  }
  event->accept();
  // Below the drag threshold the move is swallowed, so the selection does not follow the pointer.
  if (!(event->buttons() & Qt::LeftButton)) {
    dragOutPending_ = false;  // the release went elsewhere
  } else if (BeyondDragThreshold(event->position().toPoint())) {
    dragOutPending_ = false;
    StartSelectionDrag();
  }
}

void TOleddEditor::mouseReleaseEvent(QMouseEvent* event) {
  // A press that never became a drag clears the selection, and TEditor's release handling still
  // runs after it.
  if (dragOutPending_ && event->button() == Qt::LeftButton) {
    dragOutPending_ = false;
    CleanSelection();
  }
  TEditor::mouseReleaseEvent(event);
}

}  // namespace kelu
