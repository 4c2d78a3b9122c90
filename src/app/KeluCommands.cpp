// The commands behind the menus. Printing, find, full-width spaces, key
// macros, the dictionary and the version window have their handlers here;
// until their features are built in, their actions stay disabled
// (SetCommandAvailable).
#include <QApplication>
#include <QTabWidget>

#include "app/KeluEditorVetra.h"
#include "app/KeluPage.h"
#include "app/config/KeluConfig.h"
#include "app/core/Pages.h"

namespace kelu {

// ------------------------------------------------------------------ file

void Tfm_KeluEditor::FileOpenExecute() {
  // The test hook, when set, replaces the real dialog. An empty list, as on cancel, opens nothing.
  // A path that is already open only activates its page.
  const QStringList files = OpenDialogProc ? OpenDialogProc() : RunOpenDialog();
  for (const QString& file : files) OpenFile(file.toStdString());
}

void Tfm_KeluEditor::FileSaveExecute() { SavePage(CurrentPage()); }

void Tfm_KeluEditor::FileSaveAsExecute() { SavePageAs(CurrentPage()); }

void Tfm_KeluEditor::FileReopenExecute() {
  TKeluPage* page = CurrentPageEditor();
  // An untitled page has no file to read again.
  if (!page || IsUntitledName(page->OpenFileName())) return;
  // For a binary page the dialog is preset to Shift JIS, not to the page's own code.
  const std::string current = page->Binary() ? std::string(moji::kSjis) : page->MojiCode();
  const std::optional<std::string> mojiCode =
      EncodingDialogProc ? EncodingDialogProc(current) : RunEncodingDialog(current);
  // An empty result means the dialog was cancelled, and nothing is reread.
  if (mojiCode) ReopenPage(CurrentPage(), *mojiCode);
}

// ------------------------------------------------------------------ edit

void Tfm_KeluEditor::EditCopyExecute() {
  if (TEditorEx* e = CurrentEditor()) e->CopyToClipboard();
}

void Tfm_KeluEditor::EditCutExecute() {
  if (TEditorEx* e = CurrentEditor()) e->CutToClipboard();
}

void Tfm_KeluEditor::EditPasteExecute() {
  if (TEditorEx* e = CurrentEditor()) e->PasteFromClipboard();
}

void Tfm_KeluEditor::EditSelectAllExecute() {
  if (TEditorEx* e = CurrentEditor()) e->SelectAll();
}

void Tfm_KeluEditor::EditKExecute() {
  if (TEditorEx* e = CurrentEditor()) {
    // Box and normal selection alternate. The scheduled update then refreshes the box panel and
    // the actions.
    e->SetSelectionMode(e->SelectionMode() == smBox ? smNormal : smBox);
  }
  ScheduleUpdate();
}

void Tfm_KeluEditor::EditUndoExecute() {
  if (TEditorEx* e = CurrentEditor()) e->Undo();
  // The undo and redo actions and the modified panel follow the new state of the stacks at the
  // idle update.
  ScheduleUpdate();
}

void Tfm_KeluEditor::EditRedoExecute() {
  if (TEditorEx* e = CurrentEditor()) e->Redo();
  ScheduleUpdate();
}

void Tfm_KeluEditor::IndentExecute() {
  // Without a selection nothing is indented. The Tab key's shortcut only exists while the core
  // allows it.
  if (TEditorEx* e = CurrentEditor(); e && e->Selected()) e->IndentSelection();
}

void Tfm_KeluEditor::UnIndentExecute() {
  if (TEditorEx* e = CurrentEditor(); e && e->Selected()) e->UnIndentSelection();
}

// ----------------------------------------------------------------- pages

void Tfm_KeluEditor::PrevPageExecute() {
  // Moving through the pages stops at the first and last tab; it does not wrap around.
  if (CurrentPage() > 0) SetCurrentPage(CurrentPage() - 1);
}

void Tfm_KeluEditor::NextPageExecute() {
  if (CurrentPage() + 1 < PageCount()) SetCurrentPage(CurrentPage() + 1);
}

// ----------------------------------------------------------------- tools

void Tfm_KeluEditor::ToolExecute() {
  if (!config_) return;
  std::vector<TEditorEx*> editors;
  for (int i = 0; i < PageCount(); ++i) editors.push_back(PageEditor(i));
  // The settings dialog gets every page's editor. Only when it returns true are all their scroll
  // bars reset to both.
  if (config_->Execute(editors)) {
    for (TEditorEx* e : editors) e->SetScrollBars(ssBoth);
  }
  // The focus goes back to the current page after the dialog, whatever the dialog returned.
  if (TEditorEx* e = CurrentEditor()) e->setFocus();
}

// The panel is only hidden, so the dictionary's text stays for the next showing.
void Tfm_KeluEditor::DicCloseExecute() { dicPanel_->hide(); }

// ------------------------------------------- commands of other features

void Tfm_KeluEditor::KeluPrintExecute() {}
// These handlers are empty, and their actions are kept disabled through available_.
void Tfm_KeluEditor::SearchFindExecute() {}
void Tfm_KeluEditor::SearcNextDownExecute() {}
void Tfm_KeluEditor::SpaceDelExecute() {}
void Tfm_KeluEditor::keyMacroRecExecute() {}
void Tfm_KeluEditor::keyMacroPlayExecute() {}
void Tfm_KeluEditor::DicExecute() {}
void Tfm_KeluEditor::DicCopyExecute() { dic_->CopyToClipboard(); }
void Tfm_KeluEditor::About1Click() {}

}  // namespace kelu
