// Typed custom properties of rooms and members, and the arguments of networked calls.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine::net::wire {

using Bytes = std::vector<std::uint8_t>;

// The four value types the service carries; the variant index is the type, so a filter value
// matches only a value of the same type.
using PropertyValue = std::variant<bool, std::int32_t, std::string, Bytes>;

using PropertyTable = std::map<std::string, PropertyValue, std::less<>>;

// Arguments of a networked call, in order.
using CallArgs = std::vector<PropertyValue>;

// Merges `changes` into `table`, replacing values of the same key.
inline void MergeProperties(PropertyTable& table, const PropertyTable& changes) {
  for (const auto& [key, value] : changes) table.insert_or_assign(key, value);
}

}  // namespace engine::net::wire
