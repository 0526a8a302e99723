// A check for an option's number: the whole value a plain decimal within a range. A value that
// is no such number is refused with the range; an accepted one is rewritten in its plain
// decimal form, so "010" means ten and never an octal eight.
#pragma once

#include <CLI/CLI.hpp>
#include <charconv>
#include <sstream>
#include <string>
#include <system_error>

namespace cli {

template <typename T>
class NumberIn : public CLI::Validator {
 public:
  NumberIn(T lowest, T highest)
      : CLI::Validator(Check(lowest, highest), "from " + Text(lowest) + " to " + Text(highest)) {}

 private:
  static std::string Text(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
  }

  static bool Reads(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && stop == end;
  }

  static std::function<std::string(std::string&)> Check(T lowest, T highest) {
    return [lowest, highest](std::string& text) -> std::string {
      T value{};
      if (!Reads(text, value) || value < lowest || value > highest) {
        return "'" + text + "' is not a number from " + Text(lowest) + " to " + Text(highest);
      }
      text = Text(value);
      return {};
    };
  }
};

}  // namespace cli
