/*
 * Writes a setting value as text according to the type it holds; floats use the stream's default
 * six significant digits.
 */
#include "screens/config/ConfigValue.h"

#include <sstream>

namespace daifugo {

std::string ConfigValueText(const ConfigValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  std::ostringstream out;
  out << std::get<float>(value);
  return out.str();
}

}  // namespace daifugo
