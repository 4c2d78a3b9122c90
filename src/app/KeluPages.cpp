// Pages: creating, finding, opening, closing; loading a file into a page,
// saving it, reading it again, and noticing changes on disk.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <climits>

#include "app/KeluEditorVetra.h"
#include "app/KeluPage.h"
#include "app/config/KeluConfig.h"
#include "app/core/CloseQuery.h"
#include "app/core/Pages.h"
#include "app/core/StatusTexts.h"

namespace kelu {

namespace {

// Converts with QString::fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The hourglass while a file is read or written.
class TWaitCursor {
 public:
  // Each object pushes one override cursor and its destructor pops it, so every push is matched
  // even on an early return or an exception. Copying is deleted so that no second destructor pops
  // a cursor it never pushed.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The order matters: RunSaveAsDialog treats index 1 as the text-file filter that starts untitled
// pages and brings the ".txt" suffix, and index 0 as the filter for everything else.
const char* const kFilters[] = {"すべてのファイル (*)", "テキストファイル (*.txt)",
                                "Keluマクロファイル (*.kelu)"};

// Builds a new list on each call from the UTF-8 strings above, so comparisons against
// FilterList().at(1) compare text, not identity.
QStringList FilterList() {
  QStringList list;
  for (const char* f : kFilters) list << QString::fromUtf8(f);
  return list;
}

}  // namespace

// ------------------------------------------------------------------ pages

TKeluPage* Tfm_KeluEditor::Page(int index) const {
  // qobject_cast gives null both for an index outside the tabs and for a tab whose widget is not a
  // TKeluPage, so callers check for null rather than the range.
  return qobject_cast<TKeluPage*>(pages_->widget(index));
}

// Null when there are no tabs.
TKeluPage* Tfm_KeluEditor::CurrentPageEditor() const {
  return qobject_cast<TKeluPage*>(pages_->currentWidget());
}

TEditorEx* Tfm_KeluEditor::CurrentEditor() const { return CurrentPageEditor(); }
TEditorEx* Tfm_KeluEditor::PageEditor(int index) const { return Page(index); }
int Tfm_KeluEditor::PageCount() const { return pages_->count(); }
int Tfm_KeluEditor::CurrentPage() const { return pages_->currentIndex(); }
// QTabWidget::indexOf takes a non-const widget, hence the cast; the result is -1 for a page that
// is no longer a tab, such as one just removed.
int Tfm_KeluEditor::IndexOf(const TKeluPage* page) const {
  return pages_->indexOf(const_cast<TKeluPage*>(page));
}

// Out-of-range indexes are ignored, so callers may pass -1 or one past the end without checking.
void Tfm_KeluEditor::SetCurrentPage(int index) {
  if (index >= 0 && index < PageCount()) pages_->setCurrentIndex(index);
}

// The configuration is applied first, so the scroll bar, undo limit, drag mode and menu set below
// win over it for the same properties. The handlers route the page's events to this window and are
// cleared again by DetachPage, which also removes the event filter. The page starts as Shift_JIS,
// gets its caption as tab text and the full name as tooltip, and becomes the current tab. It is
// always a TKeluPage, which OpenFile relies on when it casts back.
TEditorEx* Tfm_KeluEditor::NewPage(const std::string& name) {
  auto* page = new TKeluPage(pages_);
  if (config_) config_->ApplyToEditor(*page);
  page->SetScrollBars(ssBoth);
  page->SetUndoListMax(INT_MAX);
  page->Caret().SetSelDragMode(dmManual);
  page->SetPopupMenu(editPopup_);
  page->OnDropFiles = TDropFilesEvent::Of<&Tfm_KeluEditor::EditorDropFiles>(this);
  page->OnChange = TNotifyEvent::Of<&Tfm_KeluEditor::KeluEditorChange>(this);
  page->OnCaretMoved = TNotifyEvent::Of<&Tfm_KeluEditor::KeluEditorCaretMoved>(this);
  page->OnSelectionChange =
      TSelectionChangeEvent::Of<&Tfm_KeluEditor::KeluEditorSelectionChange>(this);
  page->OnSelectionModeChange = TNotifyEvent::Of<&Tfm_KeluEditor::KeluEditorStateChange>(this);
  page->SetMojiCode(std::string(moji::kSjis));
  page->installEventFilter(this);
  const int index = pages_->addTab(page, Q(PageCaption(name)));
  pages_->setTabToolTip(index, Q(name));
  pages_->setCurrentIndex(index);
  RefreshStatus();
  ScheduleUpdate();
  return page;
}

// The status is refreshed a second time because the file name is set only after NewPage has
// already refreshed it.
void Tfm_KeluEditor::FileNewExecute() {
  TEditorEx* page = NewPage(kUntitled);
  page->SetOpenFileName(kUntitled);
  RefreshStatus();
  page->setFocus();
}

// Pairs each page's name with the identity in its stamp, resolves the path against the current
// directory, and lets the core lookup choose; a negative result means no page holds the file.
int Tfm_KeluEditor::FindPageByFileName(const std::string& path) const {
  std::vector<TPageKey> keys;
  keys.reserve(static_cast<std::size_t>(PageCount()));
  for (int i = 0; i < PageCount(); ++i) {
    TKeluPage* page = Page(i);
    keys.push_back(TPageKey{page->OpenFileName(), page->stamp.identity});
  }
  return kelu::FindPageByFileName(keys, FullPath(path, CurrentDirectory()));
}

// Returns true only when a new page was made. A file that is already open just becomes current and
// gives false; a load that fails for any reason but absence shows the error and gives false. A
// missing file still gets a new, empty page under its name, so the user can create it by saving.
bool Tfm_KeluEditor::OpenFile(const std::string& path) {
  if (path.empty()) return false;
  const std::string full = FullPath(path, CurrentDirectory());
  const int index = FindPageByFileName(full);
  if (index >= 0) {
    SetCurrentPage(index);
    return false;
  }
  // The wait cursor lives only inside the lambda, so it is gone before an error box appears or the
  // page is built.
  TLoadResult result = [&] {
    TWaitCursor wait;
    return LoadPageFile(full);
  }();
  if (!result.ok && !result.notFound) {
    ShowError(Q(result.message));
    return false;
  }
  auto* page = static_cast<TKeluPage*>(NewPage(full));
  ApplyLoad(page, full, std::move(result));
  return true;
}

// A failure on one path does not stop the others, and at least one page remains afterwards.
void Tfm_KeluEditor::OpenFiles(const QStringList& absolutePaths) {
  for (const QString& path : absolutePaths) OpenFile(path.toStdString());
  if (PageCount() == 0) FileNewExecute();
  if (TEditorEx* editor = CurrentEditor()) editor->setFocus();
}

// When the page is no longer a tab, only its file name changes.
void Tfm_KeluEditor::SetPageFile(TKeluPage* page, const std::string& fileName) {
  page->SetOpenFileName(fileName);
  const int index = IndexOf(page);
  if (index >= 0) {
    pages_->setTabText(index, Q(PageCaption(fileName)));
    pages_->setTabToolTip(index, Q(fileName));
  }
}

// Read-only is lifted while the text and state are replaced and is set again from the result at
// the end. Undo history and the modified, changed and redo flags are reset so the new content
// counts as unedited, and the caret goes to the top.
void Tfm_KeluEditor::ApplyLoad(TKeluPage* page, const std::string& fileName,
                               TLoadResult&& result) {
  page->SetReadOnly(false);
  // A missing file leaves an empty Shift_JIS page with CR+LF and an empty stamp.
  if (result.notFound) {
    page->Lines().SetTextStr("");
    page->SetMojiCode(std::string(moji::kSjis));
    page->lineEnd = leCrLf;
    page->stamp = TFileStamp{};
  } else {
    // A binary file puts no text into the editor; such a page cannot be saved, since every save
    // path checks Binary().
    page->Lines().SetTextStr(result.doc.mojiCode == moji::kBinary ? std::string_view()
                                                                  : result.doc.text);
    page->SetCodec(result.doc.codec);
    page->SetMojiCode(result.doc.mojiCode);
    page->lineEnd = result.lineEnd;
    page->stamp = result.stamp;
  }
  // The loaded text has already been copied into the editor, so its memory is released here rather
  // than when the caller's result goes away.
  result.doc.text.clear();
  result.doc.text.shrink_to_fit();
  page->EmptyUndoBuffer();
  page->SetModified(false);
  page->SetChangedFlg(false);
  page->SetRedoFlg(false);
  page->SetRowCol(0, 0);
  page->SetTopRow(0);
  page->lossyAtLoad = result.doc.lossy;
  page->notice = result.notice;
  page->unwritable = result.readOnly;
  page->SetReadOnly(result.readOnly);
  SetPageFile(page, fileName);
  // WatchFile skips files that do not exist, so a missing file is watched only after its first
  // save.
  WatchFile(fileName);
  if (page == CurrentPageEditor()) RefreshStatus();
  ScheduleUpdate();
}

// The page is deleted later and may still get events until then; without this, they would reach
// this window for a page that is no longer a tab.
void Tfm_KeluEditor::DetachPage(TKeluPage* page) {
  page->removeEventFilter(this);
  page->OnChange = {};
  page->OnCaretMoved = {};
  page->OnSelectionChange = {};
  page->OnSelectionModeChange = {};
  page->OnDropFiles = {};
}

// The name is read before the tab is removed. removeTab does not delete the widget, so it is
// hidden and freed later. The lookup for other pages runs after the removal, so the removed page
// itself is not counted and the watch is dropped only when no page still shows the file.
void Tfm_KeluEditor::RemovePage(int index) {
  TKeluPage* page = Page(index);
  if (!page) return;
  const std::string file = page->OpenFileName();
  pages_->removeTab(index);
  page->hide();
  DetachPage(page);
  page->deleteLater();
  if (!IsUntitledName(file) && FindPageByFileName(file) < 0) {
    watcher_->removePath(Q(file));
  }
}

// Closes the current page. On a modified page, Cancel or Escape closes nothing and returns false,
// Yes closes only after a successful save, and No discards the changes. Afterwards the previous
// tab is selected, so closing tab 2 of 3 shows tab 1. Closing the last page makes an untitled one,
// so the window never stays empty.
bool Tfm_KeluEditor::ClosePage() {
  TKeluPage* page = CurrentPageEditor();
  if (page && page->Modified()) {
    const auto answer =
        Ask(QMessageBox::Warning, Q(SaveQuestion(page->OpenFileName())),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel || answer == QMessageBox::Escape) return false;
    if (answer == QMessageBox::Yes && !SavePage(IndexOf(page))) return false;
  }
  if (page) {
    const int i = IndexOf(page);
    RemovePage(i);
    if (i > 0) SetCurrentPage(i - 1);
  }
  if (PageCount() == 0) FileNewExecute();
  RefreshStatus();
  if (TEditorEx* editor = CurrentEditor()) editor->setFocus();
  ScheduleUpdate();
  return true;
}

// The count is taken once, so with 3 pages ClosePage runs 3 times; because closing the last page
// makes a new one, one untitled page remains at the end.
void Tfm_KeluEditor::PageCloseAllExecute() {
  for (int n = PageCount(); n > 0; --n) ClosePage();
}

void Tfm_KeluEditor::PageChanged() {
  if (TEditorEx* editor = CurrentEditor()) {
    // Focus moves to the editor only when this window is active or no window of the application
    // is, so a tab change does not pull focus out of another window.
    if (isActiveWindow() || !QApplication::activeWindow()) editor->setFocus();
  }
  RefreshStatus();
  ScheduleUpdate();
}

// ------------------------------------------------------------------- saving

bool Tfm_KeluEditor::SavePage(int index) {
  // A binary page is refused with an explanation and an untitled one goes to Save As; any other
  // page is written over its own file in the code and line end it already has.
  TKeluPage* page = Page(index);
  if (!page) return false;
  if (page->Binary()) {
    ShowError(QStringLiteral(
        "バイナリファイルとして開いたページは保存できません。\n"
        "「文字コードを指定して開き直す」でテキストとして開いてください。"));
    return false;
  }
  if (IsUntitledName(page->OpenFileName())) return SavePageAs(index);
  return SavePageTo(index, page->OpenFileName(), TSaveFormat{page->MojiCode(), page->lineEnd});
}

bool Tfm_KeluEditor::SavePageAs(int index) {
  TKeluPage* page = Page(index);
  if (!page) return false;
  // SavePage shows the refusal for a binary page and returns false.
  if (page->Binary()) return SavePage(index);  // says why it cannot
  TSaveAsChoice preset;
  // An empty name is what RunSaveAsDialog takes as an untitled page.
  preset.fileName = IsUntitledName(page->OpenFileName()) ? std::string() : page->OpenFileName();
  preset.mojiCode = page->MojiCode();
  preset.lineEnd = page->lineEnd;
  // SaveAsDialogProc, when set, replaces the dialog and receives the same preset.
  SetCurrentPage(index);
  const std::optional<TSaveAsChoice> choice =
      SaveAsDialogProc ? SaveAsDialogProc(preset) : RunSaveAsDialog(preset);
  if (!choice || choice->fileName.empty()) return false;
  const std::string full = FullPath(choice->fileName, CurrentDirectory());
  // The index is looked up again from the page rather than reused.
  return SavePageTo(IndexOf(page), full, TSaveFormat{choice->mojiCode, choice->lineEnd});
}

bool Tfm_KeluEditor::SavePageTo(int index, const std::string& fileName,
                                const TSaveFormat& format) {
  TKeluPage* page = Page(index);
  if (!page) return false;
  // A binary page or a binary target code is sent to SavePage, which refuses it.
  if (page->Binary() || format.mojiCode == moji::kBinary) return SavePage(index);
  const QString name = Q(PageCaption(fileName));
  // Only a save over the page's own file is checked for outside changes and for characters lost at
  // load.
  const bool overOriginal = fileName == page->OpenFileName();
  if (const int other = FindPageByFileName(fileName); other >= 0 && other != index) {
    // Two pages on one file: saving one would destroy the other's changes.
    ShowError(QStringLiteral("「%1」は別のページで開いています。\n"
                             "そのページを閉じてから保存してください。")
                  .arg(Q(fileName)));
    return false;
  }

  // Asked only when the page knew the file on disk and its stamp now differs; the default answer
  // is No, so pressing Enter keeps the file.
  if (const TFileStamp now = FileStampOf(fileName);
      overOriginal && page->stamp.exists && now != page->stamp) {
    if (Ask(QMessageBox::Warning,
            (now.exists
                 ? QStringLiteral("「%1」は他のプログラムによって変更されています。\n上書きしますか？")
                 : QStringLiteral("「%1」は他のプログラムによって削除されています。\n保存しますか？"))
                .arg(name),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
      return false;
    }
  }
  // Applies only over the original: a save to another name leaves the original file as it was.
  if (overOriginal && page->lossyAtLoad > 0) {
    if (Ask(QMessageBox::Warning,
            QStringLiteral("「%1」は読み込んだとき %2 文字を「?」に置き換えています。\n"
                           "元のファイルに上書きすると、それらの文字は失われます。上書きしますか？")
                .arg(name)
                .arg(page->lossyAtLoad),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
      return false;
    }
  }

  // Optional so the hourglass can be dropped before each message box and brought back after.
  std::optional<TWaitCursor> wait(std::in_place);
  std::string bytes;
  std::size_t lossy = 0;
  // A failed encode shows the reason and writes nothing.
  try {
    bytes = EncodePage(page->Lines().GetTextStr(), format, &page->Codec(), &lossy);
  } catch (const std::exception& e) {
    wait.reset();
    ShowError(QStringLiteral("ファイル「%1」を保存できませんでした: %2")
                  .arg(Q(fileName), QString::fromUtf8(e.what())));
    return false;
  }
  // For example, 3 characters that the chosen code cannot hold become 3 "?" marks; the user must
  // agree, and the default is No.
  if (lossy > 0) {
    wait.reset();
    if (Ask(QMessageBox::Warning,
            QStringLiteral("%1 文字は文字コード %2 で表せないため「?」になります。\n保存しますか？")
                .arg(lossy)
                .arg(Q(format.mojiCode)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
      return false;
    }
    wait.emplace();
  }
  // Our own write is no change by another program.
  watcher_->removePath(Q(fileName));
  // On success the target is watched again by WatchFile below; on failure the page's old file is
  // watched again instead.
  const TSaveResult result = WritePageBytes(bytes, fileName);
  wait.reset();
  if (!result.ok) {
    WatchFile(page->OpenFileName());
    ShowError(Q(result.message));
    return false;
  }
  // After a save under a new name, the old file stops being watched when the page had a real name
  // and the lookup by that name finds this page.
  if (!overOriginal && !IsUntitledName(page->OpenFileName()) &&
      FindPageByFileName(page->OpenFileName()) == IndexOf(page)) {
    watcher_->removePath(Q(page->OpenFileName()));
  }
  // The page now points at the written file: its stamp comes from the write, no characters count
  // as lost, and the notice is cleared. The undo history is kept.
  SetPageFile(page, fileName);
  page->SetMojiCode(format.mojiCode);
  page->lineEnd = format.lineEnd;
  page->stamp = result.stamp;
  page->lossyAtLoad = 0;
  page->notice.clear();
  page->SetModified(false);
  WatchFile(fileName);
  if (page == CurrentPageEditor()) RefreshStatus();
  ScheduleUpdate();
  return true;
}

// The Qt dialog is used instead of the native one because only it has a QGridLayout to which the
// encoding and line-end boxes can be added; without that layout the boxes stay hidden and their
// preset values are returned. Cancel or no selection gives nullopt.
std::optional<TSaveAsChoice> Tfm_KeluEditor::RunSaveAsDialog(const TSaveAsChoice& preset) {
  QFileDialog dialog(this, QStringLiteral("名前を付けて保存"));
  dialog.setObjectName(QStringLiteral("FileSaveAsDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontResolveSymlinks);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(FilterList());
  const bool untitled = preset.fileName.empty();
  // An untitled page starts on the text files and is given ".txt".
  dialog.selectNameFilter(FilterList().at(untitled ? 1 : 0));
  if (untitled) dialog.setDefaultSuffix(QStringLiteral("txt"));
  // Choosing the text filter turns the ".txt" suffix on; any other filter turns it off.
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
    dialog.setDefaultSuffix(filter == FilterList().at(1) ? QStringLiteral("txt") : QString());
  });
  if (untitled) {
    dialog.setDirectory(QDir::currentPath());
  } else {
    dialog.selectFile(Q(preset.fileName));
  }
  auto* encoding = new QComboBox(&dialog);
  encoding->setObjectName(QStringLiteral("SaveEncoding"));
  for (const TEncodingChoice& choice : kEncodingChoices) {
    encoding->addItem(QString::fromUtf8(choice.label), Q(std::string(choice.mojiCode)));
  }
  // An unknown code gives findData -1, which std::max turns into the first entry; the line-end box
  // below does the same.
  encoding->setCurrentIndex(std::max(0, encoding->findData(Q(preset.mojiCode))));
  auto* lineEnd = new QComboBox(&dialog);
  lineEnd->setObjectName(QStringLiteral("SaveLineEnd"));
  lineEnd->addItem(QStringLiteral("CR+LF (Windows)"), int(leCrLf));
  lineEnd->addItem(QStringLiteral("LF (Linux, macOS)"), int(leLf));
  lineEnd->addItem(QStringLiteral("CR (旧 Mac OS)"), int(leCr));
  lineEnd->setCurrentIndex(std::max(0, lineEnd->findData(int(preset.lineEnd))));
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QStringLiteral("文字コード:"), &dialog), row, 0);
    grid->addWidget(encoding, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("改行コード:"), &dialog), row + 1, 0);
    grid->addWidget(lineEnd, row + 1, 1);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  TSaveAsChoice choice;
  choice.fileName = dialog.selectedFiles().first().toStdString();
  choice.mojiCode = encoding->currentData().toString().toStdString();
  choice.lineEnd = static_cast<TLineEnd>(lineEnd->currentData().toInt());
  return choice;
}

// Allows several existing files, shows hidden ones, and starts in the folder of the current page's
// file when it has one. Cancel gives an empty list.
QStringList Tfm_KeluEditor::RunOpenDialog() {
  QFileDialog dialog(this, QStringLiteral("開く"));
  dialog.setObjectName(QStringLiteral("FileOpenDialog"));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilters(FilterList());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFilter(dialog.filter() | QDir::Hidden);
  if (TKeluPage* page = CurrentPageEditor(); page && !IsUntitledName(page->OpenFileName())) {
    dialog.setDirectory(QFileInfo(Q(page->OpenFileName())).absolutePath());
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

// ---------------------------------------------------------- reading again

std::optional<std::string> Tfm_KeluEditor::RunEncodingDialog(const std::string& current) {
  QStringList labels;
  int currentIndex = 0;
  int i = 0;
  for (const TEncodingChoice& choice : kEncodingChoices) {
    labels << QString::fromUtf8(choice.label);
    if (choice.mojiCode == current) currentIndex = i;
    ++i;
  }
  bool ok = false;
  const QString label =
      QInputDialog::getItem(this, QStringLiteral("文字コードを指定して開き直す"),
                            QStringLiteral("文字コード:"), labels, currentIndex, false, &ok);
  if (!ok) return std::nullopt;
  const int chosen = static_cast<int>(labels.indexOf(label));
  if (chosen < 0) return std::nullopt;
  return std::string(kEncodingChoices[chosen].mojiCode);
}

// An untitled page has no file to read and returns false. A modified page asks first, with No as
// the default. The file is read in the given code, and ApplyLoad then replaces the text and clears
// the undo history.
bool Tfm_KeluEditor::ReopenPage(int index, const std::string& mojiCode) {
  TKeluPage* page = Page(index);
  if (!page || IsUntitledName(page->OpenFileName())) return false;
  if (page->Modified() &&
      Ask(QMessageBox::Warning,
          QStringLiteral("「%1」は変更されています。\n変更を破棄して読み直しますか？")
              .arg(Q(PageCaption(page->OpenFileName()))),
          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
    return false;
  }
  const std::string file = page->OpenFileName();
  TLoadResult result = [&] {
    TWaitCursor wait;
    return LoadPageFile(file, mojiCode);
  }();
  if (!result.ok) {
    ShowError(Q(result.notFound ? "ファイル「" + file + "」が見つかりません" : result.message));
    return false;
  }
  ApplyLoad(page, file, std::move(result));
  return true;
}

// ------------------------------------------------------ changes on disk

void Tfm_KeluEditor::WatchFile(const std::string& fileName) {
  // Missing files are skipped, and a path already watched is not added twice.
  if (IsUntitledName(fileName)) return;
  const QString path = Q(fileName);
  if (QFileInfo::exists(path) && !watcher_->files().contains(path)) watcher_->addPath(path);
}

// Each page that shows the file is checked 200 ms later. The QPointer drops the check if the page
// was closed meanwhile, and the index is looked up again because tabs may have moved.
void Tfm_KeluEditor::FileChangedOnDisk(const QString& path) {
  const std::string file = path.toStdString();
  for (int i = 0; i < PageCount(); ++i) {
    TKeluPage* page = Page(i);
    if (page->OpenFileName() != file) continue;
    // An editor that saves by renaming replaces the file: watch the new one.
    QTimer::singleShot(200, this, [this, page = QPointer<TKeluPage>(page), file] {
      if (!page) return;
      WatchFile(file);
      CheckFileChanged(IndexOf(page));
    });
  }
}

// A page already asking, a closing window or an untitled page is left alone. Nothing happens while
// the stamp matches, or when the page had no file on disk.
void Tfm_KeluEditor::CheckFileChanged(int index) {
  TKeluPage* page = Page(index);
  if (!page || page->askingReload || closing_ || IsUntitledName(page->OpenFileName())) return;
  const TFileStamp now = FileStampOf(page->OpenFileName());
  if (!page->stamp.exists || now == page->stamp) return;
  const QString name = Q(PageCaption(page->OpenFileName()));
  // A deleted file, or a change under unsaved edits, only sets the status-bar notice; no question
  // is asked.
  if (!now.exists) {
    page->notice = "ファイルは他のプログラムによって削除されました";
    if (page == CurrentPageEditor()) RefreshStatus();
    return;
  }
  if (page->Modified()) {
    // The save asks before writing over it.
    page->notice = "ファイルは他のプログラムによって変更されています";
    if (page == CurrentPageEditor()) RefreshStatus();
    return;
  }
  QPointer<TKeluPage> guard(page);
  // The flag stops a second notice from asking again while this question is open.
  page->askingReload = true;
  const auto answer =
      Ask(QMessageBox::Question,
          QStringLiteral("「%1」は他のプログラムによって変更されました。\n読み直しますか？")
              .arg(name),
          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  // The page may have been closed while the box was open.
  if (!guard) return;
  page->askingReload = false;
  if (answer == QMessageBox::Yes) {
    // A binary page passes an empty code instead of its own.
    ReopenPage(IndexOf(page), page->Binary() ? std::string() : page->MojiCode());
  } else {
    // Asked once per change.
    page->stamp = now;
  }
}

}  // namespace kelu
