// The texts of the main window's status bar and caption.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/core/PageState.h"

namespace kelu {

inline constexpr const char* kAppTitle = "KeluエディタVetra";
inline constexpr const char* kUntitled = "無題";

// Panel 0: "column:row", the 0-based display column and the 1-based row.
std::string PositionText(int col, int row);
// Panel 1 and panel 2.
std::string ModifiedText(bool modified);
std::string BoxModeText(bool box);
// Panel 4.
std::string FileCountText(int pages);
// Panel 6: the text size with thousands separators; nothing for 0.
std::string SizeText(std::int64_t bytes);
// Panel 5.
std::string MacroText(bool recording, bool recorded);
// The line-end panel beside the encoding.
std::string LineEndText(TLineEnd lineEnd);
// The window caption: the title, " - " and the page's file name; a page
// that cannot be saved over its file says so.
std::string WindowCaption(std::string_view openFileName, bool readOnly);

}  // namespace kelu
