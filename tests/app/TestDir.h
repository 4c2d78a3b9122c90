// A temporary folder for the application's tests, and folders where writing
// fails: read-only and full.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kelu::testing {

class TTestDir {
 public:
  TTestDir() {
    char tmpl[] = "/tmp/kelu-app-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TTestDir() {
    for (const std::string& m : mounts_) {
      std::system(("umount '" + m + "' 2>/dev/null").c_str());
    }
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TTestDir(const TTestDir&) = delete;
  TTestDir& operator=(const TTestDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
    return File(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // A folder holding `file` with `bytes` in which nothing can be written or
  // replaced: a read-only tmpfs for root (who may write anywhere else), a
  // folder without write permission for others. Empty when neither can be
  // made; `why` says why.
  std::string ReadOnlyDir(const std::string& file, const std::string& bytes, std::string* why) {
    const std::string dir = File("ro");
    std::filesystem::create_directory(dir);
    std::ofstream(dir + "/" + file, std::ios::binary) << bytes;
    if (geteuid() != 0) {
      chmod((dir + "/" + file).c_str(), 0444);
      chmod(dir.c_str(), 0555);
      return dir;
    }
    std::filesystem::remove(dir + "/" + file);
    if (!Mount(dir, "size=64k")) {
      *why = "root cannot mount a tmpfs here";
      return {};
    }
    std::ofstream(dir + "/" + file, std::ios::binary) << bytes;
    if (std::system(("mount -o remount,ro '" + dir + "' 2>/dev/null").c_str()) != 0) {
      *why = "the tmpfs cannot be made read-only";
      return {};
    }
    return dir;
  }

  // A folder on a file system of `kb` kilobytes; empty (with `why`) when no
  // tmpfs can be mounted.
  std::string SmallFileSystem(int kb, std::string* why) {
    const std::string dir = File("small");
    std::filesystem::create_directory(dir);
    if (geteuid() != 0 || !Mount(dir, "size=" + std::to_string(kb) + "k")) {
      *why = "a small tmpfs cannot be mounted (needs root and mount(8))";
      return {};
    }
    return dir;
  }

 private:
  bool Mount(const std::string& dir, const std::string& options) {
    if (std::system(("mount -t tmpfs -o " + options + " tmpfs '" + dir + "' 2>/dev/null").c_str()) !=
        0) {
      return false;
    }
    mounts_.push_back(dir);
    return true;
  }

  std::string path_;
  std::vector<std::string> mounts_;
};

}  // namespace kelu::testing
