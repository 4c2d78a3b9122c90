// The main window Tfm_KeluEditor: a tool bar, a page control whose every tab
// holds one page editor (TEditorEx), a dictionary side panel and a status
// bar. It opens files into pages and saves them, asks before modified pages
// are closed, takes files dropped on it or on an editor and enables its
// actions from a snapshot of its pages (app/core).
//
// Source files: KeluEditorVetra.cpp (layout, caption, status bar, close
// query, drops, keys), KeluPages.cpp (pages, opening, loading, saving,
// watching files on disk), KeluActions.cpp (the actions, menus and tool bar
// made from the core's table, the idle update), KeluCommands.cpp (the
// commands behind the menus).
#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/Actions.h"
#include "app/core/PageFiles.h"
#include "app/core/PageState.h"

class QAction;
class QFileSystemWatcher;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;
class QWidget;

namespace kelu {

class TEditorEx;
class TObject;
class Tfm_Config;

// A page's editor with what the window keeps about its file.
class TKeluPage;

// What the save-as dialog asks: the file name, the encoding and the line
// ends.
struct TSaveAsChoice {
  std::string fileName;
  std::string mojiCode;
  TLineEnd lineEnd = leCrLf;
};

class Tfm_KeluEditor : public QMainWindow {
  Q_OBJECT

 public:
  // The panels of the status bar.
  enum TPanel : int {
    pnPosition = 0,
    pnModified = 1,
    pnBox = 2,
    pnMojiCode = 3,
    pnFileCount = 4,
    pnMacro = 5,
    pnSize = 6,
    pnSearch = 7,
    pnLineEnd = 8,  // beside the encoding
    pnMessage = 9,  // what the current page says about its file
    kPanelCount = 10
  };

  explicit Tfm_KeluEditor(QWidget* parent = nullptr);
  ~Tfm_KeluEditor() override;

  // The settings dialog whose property set every new page takes (set once,
  // before the first page).
  void SetConfig(Tfm_Config* config) { config_ = config; }
  Tfm_Config* Config() const { return config_; }

  // ---------------------------------------------------------- pages
  TEditorEx* CurrentEditor() const;
  int PageCount() const;
  int CurrentPage() const;
  void SetCurrentPage(int index);
  TEditorEx* PageEditor(int index) const;
  QTabWidget* PageControl() const { return pages_; }
  // Creates and activates a page captioned after `name`.
  TEditorEx* NewPage(const std::string& name);
  // A new untitled page "無題".
  void FileNewExecute();
  // The page holding `path` (same file by identity), or -1.
  int FindPageByFileName(const std::string& path) const;
  // Opens `path` (made a full path against the working directory) into a
  // new page, or activates the page that holds it; true when a new page was
  // made. A file that does not exist gives a page that saves to that name.
  bool OpenFile(const std::string& path);
  // Files handed over from elsewhere (a second start, a drop): absolute
  // paths, opened in order.
  void OpenFiles(const QStringList& absolutePaths);
  // Brings the window to the front and gives it the focus.
  void ActivateWindow();
  // Closes the current page after asking about its changes; false when the
  // user cancelled or the save failed.
  bool ClosePage();
  void PageCloseAllExecute();
  // The close query (also run when the window closes): true when the window
  // may close; the pages asked about and not cancelled are gone.
  bool FormCloseQuery();

  // ---------------------------------------------------- loading, saving
  // Saves page `index` from its own editor to its file (asking for a name
  // when it has none); false when cancelled or failed (after a message).
  bool SavePage(int index);
  // Save as: asks for a name, encoding and line ends.
  bool SavePageAs(int index);
  // Saves page `index` to `fileName` in `format`, without dialogs but with
  // the questions about lost characters and files changed on disk.
  bool SavePageTo(int index, const std::string& fileName, const TSaveFormat& format);
  // Reads page `index`'s file again in `mojiCode` (asking first when the page
  // is modified).
  bool ReopenPage(int index, const std::string& mojiCode);
  // Reads the file again if it changed on disk (asking first).
  void CheckFileChanged(int index);

  // ---------------------------------------------------------- state
  TWindowSnapshot Snapshot() const;
  TPageSnapshot PageSnapshot(int index) const;
  TLineEnd PageLineEnd(int index) const;
  // The text of a status-bar panel.
  QString PanelText(int panel) const;
  QAction* Action(TActionId id) const { return actions_[static_cast<std::size_t>(id)]; }
  QMenu* PagePopupMenu() const { return pagePopup_; }
  QMenu* EditPopupMenu() const { return editPopup_; }
  QMenu* DicPopupMenu() const { return dicPopup_; }
  TEditorEx* KeluDic() const { return dic_; }
  // The idle update of the actions and panels 1 and 2, now.
  void UpdateActions();
  // Panels 0, 3, 4, the line ends, the page's message and the caption.
  void RefreshStatus();

  // For the commands: the key-macro state (panel 5 and the play action),
  // the last search's failure message (panel 7, cleared by a click, a caret
  // move or a text change) and the dictionary side panel.
  void SetMacroState(bool recording, bool recorded);
  void SetSearchMessage(const QString& text);
  void ShowDicPanel();
  bool DicPanelVisible() const;

  // ------------------------------------------------------------ dialogs
  // Replaced by tests; the defaults are the real dialogs.
  std::function<QStringList()> OpenDialogProc;
  std::function<std::optional<TSaveAsChoice>(const TSaveAsChoice& preset)> SaveAsDialogProc;
  std::function<std::optional<std::string>(const std::string& current)> EncodingDialogProc;
  // A question or a message (a message box).
  QMessageBox::StandardButton Ask(QMessageBox::Icon icon, const QString& text,
                                  QMessageBox::StandardButtons buttons,
                                  QMessageBox::StandardButton defaultButton);
  void ShowError(const QString& text);

  // The extension point of the commands that other parts fill in: whether
  // a command's handler exists (the action is disabled without one).
  void SetCommandAvailable(TActionId id, bool available);
  bool CommandAvailable(TActionId id) const {
    return available_[static_cast<std::size_t>(id)];
  }

 public slots:
  // ------------------------------------------------------------- commands
  void FileOpenExecute();
  void FileSaveExecute();
  void FileSaveAsExecute();
  void FileReopenExecute();
  void ToolExecute();
  void EditCopyExecute();
  void EditCutExecute();
  void EditPasteExecute();
  void EditSelectAllExecute();
  void EditKExecute();
  void EditUndoExecute();
  void EditRedoExecute();
  void IndentExecute();
  void UnIndentExecute();
  void PrevPageExecute();
  void NextPageExecute();
  void DicCloseExecute();
  // Filled in with their features: printing, find, find next, full-width
  // spaces, key macros, the dictionary, the version window.
  void KeluPrintExecute();
  void SearchFindExecute();
  void SearcNextDownExecute();
  void SpaceDelExecute();
  void keyMacroRecExecute();
  void keyMacroPlayExecute();
  void DicExecute();
  void DicCopyExecute();
  void About1Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TKeluPage;

  // --------------------------------------------- layout (KeluEditorVetra)
  void CreateStatusBar();
  void CreateDicPanel();
  void SetPanel(int panel, const std::string& text);
  void SetPanel(int panel, const QString& text);

  // ------------------------------------------------ actions (KeluActions)
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  QMenu* MakeMenu(const std::vector<TMenuEntry>& entries, QWidget* parent);
  void ConnectCommands();
  // Runs UpdateActions once the events waiting now are handled.
  void ScheduleUpdate();

  // ----------------------------------------------------- pages (KeluPages)
  TKeluPage* Page(int index) const;
  TKeluPage* CurrentPageEditor() const;
  int IndexOf(const TKeluPage* page) const;
  // Reads `fileName` into `page`; the result tells what happened.
  TLoadResult LoadInto(TKeluPage* page, const std::string& fileName, std::string_view mojiCode);
  void ApplyLoad(TKeluPage* page, const std::string& fileName, TLoadResult&& result);
  void SetPageFile(TKeluPage* page, const std::string& fileName);
  void RemovePage(int index);
  // The page reports nothing more to the window.
  void DetachPage(TKeluPage* page);
  void WatchFile(const std::string& fileName);
  void FileChangedOnDisk(const QString& path);
  std::optional<TSaveAsChoice> RunSaveAsDialog(const TSaveAsChoice& preset);
  std::optional<std::string> RunEncodingDialog(const std::string& current);
  QStringList RunOpenDialog();
  void PageChanged();  // KeluPCChange
  void TabContextMenu(const QPoint& pos);

  // Editor events.
  void KeluEditorChange(TObject* sender);
  void KeluEditorCaretMoved(TObject* sender);
  void KeluEditorSelectionChange(TObject* sender, bool selected);
  void KeluEditorStateChange(TObject* sender);
  void EditorDropFiles(TObject* sender, const std::vector<std::string>& files, int keyState,
                       QPoint point);

  Tfm_Config* config_ = nullptr;
  QTabWidget* pages_ = nullptr;  // KeluPC
  QSplitter* splitter_ = nullptr;
  QWidget* dicPanel_ = nullptr;  // KeluPanel
  TEditorEx* dic_ = nullptr;     // KeluDic
  QToolBar* toolBar_ = nullptr;  // KeluToolBar
  QStatusBar* statusBar_ = nullptr;  // SB_Kelu
  QMenu* pagePopup_ = nullptr;
  QMenu* editPopup_ = nullptr;
  QMenu* dicPopup_ = nullptr;
  std::array<QLabel*, kPanelCount> panels_{};
  std::array<QAction*, kActionCount> actions_{};
  std::array<bool, kActionCount> available_{};
  QTimer* updateTimer_ = nullptr;
  QFileSystemWatcher* watcher_ = nullptr;
  bool closing_ = false;
  bool sizePending_ = false;  // panel 6 waits for the idle update
  bool macroRecording_ = false;
  bool macroRecorded_ = false;
};

}  // namespace kelu
