#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The bytes of the preference file. Layout, little-endian: the magic "DFPREFS1", a u32 entry
// count, then per entry a kind byte (0 int, 1 float, 2 text), a u32 key length and the key's
// bytes, then the value: 4 bytes for int and float, or a u32 length and the text's bytes.
class PreferenceFile {
 public:
  using Value = std::variant<std::int32_t, float, std::string>;
  using Map = std::map<std::string, Value, std::less<>>;

  static std::vector<std::byte> Encode(const Map& entries);
  // nullopt when the bytes are not a well-formed file: wrong magic, a length past the end,
  // an unknown kind, bytes left over.
  static std::optional<Map> Decode(std::span<const std::byte> bytes);
};

}  // namespace engine
