// The member names of an enumeration as an XML record writes them.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace daifugo {

template <class E>
using XmlEnumNames = std::span<const std::pair<E, std::string_view>>;

template <class E>
std::optional<std::string_view> XmlEnumName(XmlEnumNames<E> names, E value) {
  for (const auto& [member, name] : names) {
    if (member == value) return name;
  }
  return std::nullopt;
}

template <class E>
std::optional<E> XmlEnumValue(XmlEnumNames<E> names, std::string_view text) {
  for (const auto& [member, name] : names) {
    if (name == text) return member;
  }
  return std::nullopt;
}

}  // namespace daifugo
