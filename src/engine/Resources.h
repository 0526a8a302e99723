#pragma once

#include <any>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Resources by path: data assets registered in code ("BuildConstData", animation clips...)
// and files under the assets folder. Paths are relative with "/" separators.
class Resources {
 public:
  template <class T>
  static void Add(std::string path, T value) {
    Assets()[std::move(path)] = std::make_shared<const T>(std::move(value));
  }
  // The asset at path if it exists and is a T, else nullptr.
  template <class T>
  static std::shared_ptr<const T> Load(std::string_view path) {
    auto it = Assets().find(path);
    if (it == Assets().end()) return nullptr;
    auto* p = std::any_cast<std::shared_ptr<const T>>(&it->second);
    return p ? *p : nullptr;
  }
  static bool Exists(std::string_view path);
  static void Remove(std::string_view path);

  // The folder files are read from (the app's assets; tests point it elsewhere).
  static void SetAssetsFolder(std::filesystem::path folder);
  static const std::filesystem::path& assetsFolder();
  // A file under the assets folder, whole; nullopt when missing, unreadable or when the path
  // is absolute or climbs out of the folder.
  static std::optional<std::vector<std::byte>> LoadBytes(std::string_view path);
  static std::optional<std::string> LoadText(std::string_view path);

 private:
  static std::map<std::string, std::any, std::less<>>& Assets();
};

}  // namespace engine
