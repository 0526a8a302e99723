/*
 * Gives one test a private directory under the system's temp folder, points the engine's data
 * folder at it and reloads the preferences, then deletes it when the object goes.
 */
#include "TempDataFolder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "engine/DataFolder.h"
#include "engine/Preferences.h"

namespace daifugo::testing {

TempDataFolder::TempDataFolder() {
  static std::atomic<int> counter{0};
  // The process id keeps parallel runs apart and the counter keeps folders within one process
  // apart: the suffix ends in -0, then -1.
  path_ = std::filesystem::temp_directory_path() /
          ("daifugo-foundation-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  engine::DataFolder::SetPath(path_);
  engine::Preferences::Reload();
}

TempDataFolder::~TempDataFolder() {
  engine::Preferences::Reload();
  // With an error_code a failed removal is ignored; an exception leaving a destructor would end
  // the program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDataFolder::ReadText(const std::string& label) const {
  std::ifstream in(File(label), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void TempDataFolder::WriteText(const std::string& label, const std::string& text) const {
  std::ofstream out(File(label), std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace daifugo::testing
