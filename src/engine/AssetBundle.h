#pragma once
// The engine's asset-bundle file: named assets packed one after the other, read back whole.
// The form is "DFAB" and a version byte 1, an entry count (uint16), then per entry its name
// length (uint16), the name, its data length (uint32) and the data; all little-endian.
// Downloaded bytes are outside input: Parse refuses anything malformed or over the limits.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetBundle {
 public:
  struct Entry {
    std::string name;
    std::string data;
  };

  static constexpr std::size_t kMaxEntries = 64;
  static constexpr std::size_t kMaxNameLength = 128;
  static constexpr std::size_t kMaxBytes = 64 * 1024 * 1024;

  // The bundle, or none with *error set.
  static std::optional<AssetBundle> Parse(std::string_view bytes, std::string* error = nullptr);
  std::string Pack() const;

  void Add(std::string name, std::string data) {
    entries_.push_back({std::move(name), std::move(data)});
  }
  const std::vector<Entry>& entries() const { return entries_; }
  const Entry* Find(std::string_view name) const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
