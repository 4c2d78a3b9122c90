// Pages of the main window: which page holds a file, the names a page
// shows, and the full path a file name given by the user stands for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu {

// A file on disk: device and inode, the same under every spelling of its
// name (symbolic links, "./", "..").
struct TFileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const TFileIdentity&) const = default;
};

// The identity of the file `path` names (links followed); nullopt when there
// is none.
std::optional<TFileIdentity> FileIdentityOf(const std::string& path);

// What a page is known by.
struct TPageKey {
  std::string openFileName;
  std::optional<TFileIdentity> identity;  // of the file it was read from or saved to
};

// The index of the page that holds `path`: the same file by identity, or,
// for a name that is no file (yet), the same full name; -1 when none. The
// last match wins.
int FindPageByFileName(const std::vector<TPageKey>& pages, const std::string& path);

// The tab caption: the file name without directory and extension ("無題"
// stays as it is; a name that is only an extension, such as ".profile",
// keeps it).
std::string PageCaption(std::string_view openFileName);

// `path` as a full path against `cwd` (which must be absolute), with "."
// and ".." and repeated slashes taken out by name (links are not followed,
// so the page shows the name the user gave). An empty path gives "".
std::string FullPath(std::string_view path, std::string_view cwd);
// The process's working directory.
std::string CurrentDirectory();

// True for a page that has no file name of its own ("無題", or empty): it
// always asks for a name before it is saved.
bool IsUntitledName(std::string_view openFileName);

}  // namespace kelu
