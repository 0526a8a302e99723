// A fresh, empty data folder for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace daifugo::testing {

class TempDataFolder {
 public:
  TempDataFolder();
  ~TempDataFolder();
  // The destructor deletes the folder, so a copy going out of scope would remove it under the
  // other.
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path File(const std::string& label) const { return path_ / label; }
  // A file that can't be opened reads as "", the same as an empty one.
  std::string ReadText(const std::string& label) const;
  void WriteText(const std::string& label, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

}  // namespace daifugo::testing
