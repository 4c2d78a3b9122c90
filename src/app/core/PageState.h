// Plain snapshots of the main window's pages, taken by the widgets and given
// to the decisions of the core (which actions are enabled, which pages the
// close query asks about, what the status bar shows).
#pragma once

#include <string>
#include <vector>

namespace kelu {

// How the lines of a document end.
enum TLineEnd : unsigned char { leCrLf, leLf, leCr };

struct TPageSnapshot {
  std::string openFileName;  // full path, or "無題"
  std::string mojiCode;
  TLineEnd lineEnd = leCrLf;
  bool modified = false;
  bool selected = false;  // a selection exists (a shown search hit does not count)
  bool boxMode = false;
  bool foundFlg = false;
  bool readOnly = false;  // BINARY pages and files that cannot be written
  bool canUndo = false;
  bool canRedo = false;
  bool hasFile = false;  // OpenFileName names a file on disk
};

struct TWindowSnapshot {
  std::vector<TPageSnapshot> pages;
  int current = -1;
  bool clipboardHasText = false;
  bool macroRecorded = false;  // the key macro holds a recording
  bool macroRecording = false;
  bool dicSelected = false;  // the dictionary panel has a selection

  const TPageSnapshot* Current() const {
    return current >= 0 && current < static_cast<int>(pages.size()) ? &pages[current] : nullptr;
  }
};

}  // namespace kelu
