#pragma once
// One value of a game-server message: the game-server protocol carries every scalar as a raw
// byte string, so a value is nil, raw bytes, an integer (written by the client only), an
// array or a string-keyed map that keeps the order of its entries.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::net::wire {

class ProtocolValue {
 public:
  using Array = std::vector<ProtocolValue>;
  using Entry = std::pair<std::string, ProtocolValue>;
  using Map = std::vector<Entry>;
  enum class Kind { Nil, Raw, Int, Array, Map };

  ProtocolValue() = default;
  static ProtocolValue Raw(std::string bytes);
  static ProtocolValue Int(std::int64_t value);
  static ProtocolValue MakeArray(Array items = {});
  static ProtocolValue MakeMap(Map entries = {});

  Kind kind() const;
  bool IsNil() const { return kind() == Kind::Nil; }
  bool IsRaw() const { return kind() == Kind::Raw; }
  bool IsInt() const { return kind() == Kind::Int; }
  bool IsArray() const { return kind() == Kind::Array; }
  bool IsMap() const { return kind() == Kind::Map; }

  // Accessors answer null when the value is of another kind.
  const std::string* raw() const;
  const std::int64_t* integer() const;
  const Array* array() const;
  Array* array();
  const Map* map() const;
  Map* map();

  // Map helpers; Find answers null for a missing key or a value that is not a map.
  const ProtocolValue* Find(std::string_view key) const;
  // Adds or replaces an entry; turns a non-map value into an empty map first.
  void Set(std::string_view key, ProtocolValue value);

  bool operator==(const ProtocolValue& other) const = default;

 private:
  std::variant<std::monostate, std::string, std::int64_t, Array, Map> value_;
};

}  // namespace engine::net::wire
