/*
 * Checks, prints and parses the integer value of one option according to its kind, with member
 * names as the text of enumerations.
 */
#include "rules/DfRuleField.h"

#include <charconv>

namespace daifugo {

bool DfRuleField::IsValid(int32_t value) const {
  // Membership decides here, not minValue and maxValue, so a gap between members would be
  // rejected.
  if (kind == Kind::Enum) return !MemberName(value).empty();
  return value >= minValue && value <= maxValue;
}

std::string_view DfRuleField::MemberName(int32_t value) const {
  for (const Member& m : members) {
    if (m.value == value) return m.name;
  }
  return {};
}

std::string DfRuleField::FormatValue(int32_t value) const {
  switch (kind) {
    case Kind::Bool:
      return value != 0 ? "true" : "false";
    case Kind::Enum:
      if (!MemberName(value).empty()) return std::string(MemberName(value));
      break;
    case Kind::Int:
      break;
  }
  // An enumeration value without a member also ends here as digits, which ParseValue does not
  // accept back.
  return std::to_string(value);
}

std::optional<int32_t> DfRuleField::ParseValue(std::string_view text) const {
  if (kind == Kind::Bool) {
    if (text == "true") return 1;
    if (text == "false") return 0;
    return std::nullopt;
  }
  if (kind == Kind::Enum) {
    for (const Member& m : members) {
      if (m.name == text) return m.value;
    }
    return std::nullopt;
  }
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number in range: "12x" and an empty text both fail.
  if (ec != std::errc() || end != text.data() + text.size() || !IsValid(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace daifugo
