/*
 * Finds which page holds a file, by device and inode when the file exists and by full name
 * otherwise. Also builds the names a page shows: the tab caption, the normalised full path and the
 * working directory.
 */
#include "app/core/Pages.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace kelu {

std::optional<TFileIdentity> FileIdentityOf(const std::string& path) {
  struct stat st;
  // An empty path or a failed stat gives nullopt, and such a path then falls back to matching by
  // name.
  if (path.empty() || stat(path.c_str(), &st) != 0) return std::nullopt;
  return TFileIdentity{static_cast<std::uint64_t>(st.st_dev),
                       static_cast<std::uint64_t>(st.st_ino)};
}

int FindPageByFileName(const std::vector<TPageKey>& pages, const std::string& path) {
  const std::optional<TFileIdentity> id = FileIdentityOf(path);
  int found = -1;
  // The loop runs to the end instead of returning early, so the last matching page wins.
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    const TPageKey& page = pages[static_cast<std::size_t>(i)];
    // Identity is tried first. The name branch never matches an untitled name, so two untitled
    // pages are never taken for one file.
    if (id && page.identity && *id == *page.identity) {
      found = i;
    } else if (page.openFileName == path && !IsUntitledName(path)) {
      // A page for a file that does not exist yet, or one whose file was
      // replaced since.
      found = i;
    }
  }
  return found;
}

std::string PageCaption(std::string_view name) {
  if (std::size_t slash = name.rfind('/'); slash != std::string_view::npos) {
    name.remove_prefix(slash + 1);
  }
  std::size_t dot = name.rfind('.');
  // dot > 0 keeps a leading dot: ".profile" stays as it is, and "a.tar.gz" gives "a.tar".
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

std::string FullPath(std::string_view path, std::string_view cwd) {
  if (path.empty()) return {};
  std::string whole = path.front() == '/' ? std::string(path)
                                          : std::string(cwd) + "/" + std::string(path);
  std::vector<std::string_view> parts;
  std::string_view rest = whole;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    // Empty parts from repeated or trailing slashes are dropped, and so are "."; ".." removes the
    // previous part and does nothing at the root, so "/a/../../b" gives "/b".
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (std::string_view part : parts) {
    out += '/';
    out += part;
  }
  // When every part is removed, the result is "/" for the root.
  return out.empty() ? "/" : out;
}

std::string CurrentDirectory() {
  std::vector<char> buf(PATH_MAX);
  // getcwd fails while the buffer is too short, so the size doubles until it fits; past one
  // mebibyte it gives up and returns "/".
  while (!getcwd(buf.data(), buf.size())) {
    if (buf.size() > (1u << 20)) return "/";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

// Any name that does not start with a slash counts as untitled, "無題" included.
bool IsUntitledName(std::string_view name) { return name.empty() || name.front() != '/'; }

}  // namespace kelu
