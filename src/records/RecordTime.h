#pragma once
// The text forms of local date-time ticks (100 ns since 0001-01-01) that the records write.

#include <cstdint>
#include <string>

namespace daifugo {

class RecordTime {
 public:
  RecordTime() = delete;

  // "HH:mm:ss", 24-hour.
  static std::string Clock(std::int64_t ticks);
  // "yyyy-M-d H:m:s", no leading zeros.
  static std::string ReportDate(std::int64_t ticks);
  // "yyyy年MM月dd日 HH:mm", the day and minute a record shows.
  static std::string DisplayDate(std::int64_t ticks);
};

}  // namespace daifugo
