// One option of DfRule as data: its name (the interface the rules screens bind to), its
// kind, its allowed values and a getter and setter through the option's integer value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace daifugo {

class DfRule;

struct DfRuleField {
  enum class Kind { Bool, Int, Enum };

  struct Member {
    std::string_view name;
    int32_t value;
  };

  std::string_view name;
  Kind kind;
  // Inclusive range of an integer option; booleans are 0..1.
  int32_t minValue;
  int32_t maxValue;
  // The members of an enumeration, in declaration order; empty for the other kinds.
  std::span<const Member> members;
  int32_t (*get)(const DfRule&);
  void (*set)(DfRule&, int32_t);

  bool IsValid(int32_t value) const;
  // Booleans as true/false, integers in decimal, enumerations by member name.
  std::string FormatValue(int32_t value) const;
  std::optional<int32_t> ParseValue(std::string_view text) const;
  // The member name of value, or empty when value is no member.
  std::string_view MemberName(int32_t value) const;
};

}  // namespace daifugo
