// A setting's value as an option row handles it: an enumeration's integer, a switch or a
// volume.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace daifugo {

using ConfigValue = std::variant<std::int32_t, bool, float>;

// The value's text form ("true", "3", "0.5").
std::string ConfigValueText(const ConfigValue& value);

}  // namespace daifugo
