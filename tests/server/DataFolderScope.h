/*
 * Construction creates an empty directory in the system's temporary folder, points
 * engine::DataFolder at it and then reloads the preferences; destruction reloads them again and
 * deletes the directory. The redirection is process-wide, so two scopes should not overlap.
 */
#pragma once
// A fresh, empty data folder (and preference store) for one test, removed afterwards.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/DataFolder.h"
#include "engine/Preferences.h"

namespace daifugo::testing {

class DataFolderScope {
 public:
  DataFolderScope() {
    static std::atomic<int> counter{0};
    // The process id separates test processes running in parallel, the counter successive scopes
    // in one process: process 4321 uses endings 4321-0, then 4321-1.
    path_ = std::filesystem::temp_directory_path() /
            ("daifugo-server-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    engine::DataFolder::SetPath(path_);
    engine::Preferences::Reload();
  }
  ~DataFolderScope() {
    engine::Preferences::Reload();
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  DataFolderScope(const DataFolderScope&) = delete;
  DataFolderScope& operator=(const DataFolderScope&) = delete;

  const std::filesystem::path& path() const { return path_; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
  std::string ReadText(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  void WriteText(const std::string& name, const std::string& text) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out << text;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace daifugo::testing
