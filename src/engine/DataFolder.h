#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The app's persistent data folder and whole-file access to the files in it. Files are named
// by plain names ("Config", "bugReport"); a name with a separator, "..", or a NUL is refused
// with std::invalid_argument, so outside text can never address a file elsewhere.
//
// Every write is atomic: the bytes go to a temporary file beside the target, are flushed to
// the disk, and only then renamed over the target. A crash at any point leaves either the old
// file or the new one, never a torn one. Each write has a temporary of its own
// ("NAME.<process>-<n>.tmp"), so two writers of one name never share one; temporaries left by
// a crashed process are removed when the folder is first used.
class DataFolder {
 public:
  // The folder, chosen on first use: SetPath (the client's "--data-dir DIR"), else the
  // environment variable DAIFUGO_DATA_DIR, else $XDG_DATA_HOME/daifugo, else
  // $HOME/.local/share/daifugo. Several clients on one machine each take their own folder
  // this way.
  static const std::filesystem::path& path();
  static void SetPath(std::filesystem::path folder);

  static std::filesystem::path PathOf(std::string_view name);
  static bool Exists(std::string_view name);
  // The whole file; nullopt when it does not exist. Throws std::system_error when it exists
  // but cannot be read.
  static std::optional<std::vector<std::byte>> Read(std::string_view name);
  static std::optional<std::string> ReadText(std::string_view name);
  // Replaces the file atomically; throws std::system_error on failure (the old file stays).
  static void Write(std::string_view name, std::span<const std::byte> bytes);
  static void WriteText(std::string_view name, std::string_view text);
  // Deletes the file if it exists.
  static void Delete(std::string_view name);
  // Keeps a copy of a file that could not be read as "NAME.bad" (replacing an older one)
  // before its replacement is written, so that a damaged record is never lost for good.
  static void KeepDamaged(std::string_view name);
  // The suffix of a kept damaged file.
  static constexpr std::string_view kDamagedSuffix = ".bad";

  // Tests: runs after the temporary file is complete and flushed, before the rename. A hook
  // that throws stands for a crash at that point.
  static void SetBeforeRenameHook(std::function<void(const std::filesystem::path& temp)> hook);
};

}  // namespace engine
