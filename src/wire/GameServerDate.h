#pragma once
// The text form of dates on the game-server protocol ("utc_date" and the date fields of the
// actions): "YYYY-MM-DD HH:MM:SS" with optional ".fff" milliseconds, read and written without
// any time-zone conversion. The reader also takes the common variants a server may send:
// "/" for "-", "T" for the blank, no seconds, a date alone, more fraction digits and a
// trailing "Z".

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net::wire {

using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

class GameServerDate {
 public:
  static std::string Format(DateTime time, bool withMilliseconds);
  static std::optional<DateTime> Parse(std::string_view text);
};

}  // namespace engine::net::wire
