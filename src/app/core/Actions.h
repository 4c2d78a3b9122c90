// The main window's actions: name, caption, shortcut, category, hint and
// icon of each; the menus, the tool bar and the popup menus made of them;
// and which actions are enabled for a snapshot of the window.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "app/core/PageState.h"

namespace kelu {

enum class TActionId : unsigned char {
  FileNew,
  FileOpen,
  FileSave,
  FileSaveAs,
  FileReopen,  // 文字コードを指定して開き直す
  KeluPrint,
  ClosePage,
  PageCloseAll,
  EditCopy,
  EditCut,
  EditPaste,
  EditSelectAll,
  EditK,
  EditUndo,
  EditRedo,
  Indent,
  UnIndent,
  SpaceDel,
  SearchFind,
  SearcNextDown,
  keyMacroRec,
  keyMacroPlay,
  Tool,
  Dic,
  DicCopy,
  DicClose,
  About,
  PrevPage,  // Ctrl+Page Up (no menu entry)
  NextPage,  // Ctrl+Page Down
};
inline constexpr std::size_t kActionCount = static_cast<std::size_t>(TActionId::NextPage) + 1;

struct TActionInfo {
  TActionId id;
  const char* name;      // the action's name
  const char* caption;   // menu text with its accelerator
  const char* shortcut;  // portable key text ("Ctrl+O"), "" for none
  const char* category;
  const char* hint;  // what the action does (tool tip, status tip, balloon)
  const char* icon;  // freedesktop icon name, "" for none
};

// Every action, in the order of TActionId.
const std::array<TActionInfo, kActionCount>& ActionTable();
const TActionInfo& ActionInfo(TActionId id);

// A menu entry: an action, or a separator.
struct TMenuEntry {
  bool separator = false;
  TActionId action = TActionId::FileNew;
};
struct TMenuDef {
  const char* caption;
  const char* hint;
  std::vector<TMenuEntry> entries;
};

const std::vector<TMenuDef>& MainMenu();
// The tool bar, left to right (separators included).
const std::vector<TMenuEntry>& ToolBarEntries();
const std::vector<TMenuEntry>& PagePopupEntries();
const std::vector<TMenuEntry>& EditPopupEntries();
const std::vector<TMenuEntry>& DicPopupEntries();

struct TActionStates {
  std::array<bool, kActionCount> enabled{};
  // Indent carries the Tab key only while it is enabled, so that Tab reaches
  // the editor when nothing is selected.
  bool indentHasTab = false;
  std::string modifiedPanel;  // panel 1
  std::string boxPanel;       // panel 2

  bool Enabled(TActionId id) const { return enabled[static_cast<std::size_t>(id)]; }
};

// The idle update of the actions.
TActionStates ComputeActionStates(const TWindowSnapshot& window);

}  // namespace kelu
