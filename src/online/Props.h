#pragma once
// Typed reads of a room's or member's property table: a key that is missing, or holds a value
// of another type, reads as none. Tables come from other clients, so nothing here trusts them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/NetTypes.h"

namespace daifugo {

class Props {
 public:
  Props() = delete;

  template <class T>
  static const T* Find(const engine::net::PropertyTable& table, std::string_view key) {
    auto it = table.find(key);
    if (it == table.end()) return nullptr;
    return std::get_if<T>(&it->second);
  }
  static std::optional<std::string> String(const engine::net::PropertyTable& table,
                                           std::string_view key) {
    const auto* v = Find<std::string>(table, key);
    return v ? std::optional<std::string>(*v) : std::nullopt;
  }
  static std::optional<std::int32_t> Int(const engine::net::PropertyTable& table,
                                         std::string_view key) {
    const auto* v = Find<std::int32_t>(table, key);
    return v ? std::optional<std::int32_t>(*v) : std::nullopt;
  }
  static std::optional<bool> Bool(const engine::net::PropertyTable& table, std::string_view key) {
    const auto* v = Find<bool>(table, key);
    return v ? std::optional<bool>(*v) : std::nullopt;
  }
  static bool Has(const engine::net::PropertyTable& table, std::string_view key) {
    return table.find(key) != table.end();
  }
};

}  // namespace daifugo
