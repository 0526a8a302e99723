#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The key-value preference store: text keys to 32-bit integers, 32-bit floats or texts.
// Changes stay in memory until Save, which writes the whole store atomically to the file
// "preferences" in the data folder (also done when the application quits). A missing key, or
// one holding another kind, reads as the caller's default. A damaged file is logged and read
// as an empty store. Main thread only.
class Preferences {
 public:
  static constexpr std::string_view kFileName = "preferences";

  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the store if anything changed since the last save; a write error propagates.
  static void Save();
  // Forgets the store in memory; the next access reads the file again (tests, data-folder
  // changes). Unsaved changes are lost.
  static void Reload();
};

}  // namespace engine
