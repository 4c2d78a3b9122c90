// A page of the main window: its editor and what the window knows about the
// page's file.
#pragma once

#include <cstddef>
#include <string>

#include "app/core/PageFiles.h"
#include "editor/ex/EditorEx.h"

namespace kelu {

class TKeluPage : public TEditorEx {
  Q_OBJECT

 public:
  using TEditorEx::TEditorEx;

  TLineEnd lineEnd = leCrLf;
  // The file as it was when the page last read or wrote it.
  TFileStamp stamp;
  // Characters that became "?" when the file was read: a save over the
  // original loses them for good.
  std::size_t lossyAtLoad = 0;
  // What the status bar says about this page's file.
  std::string notice;
  // The file could not be written when it was opened (the editor is
  // read-only), or the page holds a binary file.
  bool unwritable = false;
  // A question about a change on disk is being asked.
  bool askingReload = false;

  bool Binary() const { return MojiCode() == "BINARY"; }
};

}  // namespace kelu
