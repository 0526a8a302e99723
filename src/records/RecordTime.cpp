/*
 * Splits local ticks into calendar fields and prints them in three fixed layouts, each going
 * through the same conversion.
 */
#include "records/RecordTime.h"

#include <chrono>
#include <cstdio>

#include "engine/LocalClock.h"

namespace daifugo {
namespace {

using namespace std::chrono;

struct Civil {
  int year = 1;
  unsigned month = 1, day = 1;
  long long hour = 0, minute = 0, second = 0;
};

Civil ToCivil(std::int64_t ticks) {
  using Ticks = duration<std::int64_t, std::ratio<1, engine::LocalClock::kTicksPerSecond>>;
  // Moves the count to the Unix epoch that sys_seconds uses. Rounding down keeps times before 1970
  // right: one second before the epoch falls on 31 December 1969 with 86399 seconds in the day,
  // 23:59:59.
  const sys_seconds total{floor<seconds>(Ticks(ticks - engine::LocalClock::kUnixEpochTicks))};
  const sys_days day = floor<days>(total);
  const year_month_day date{day};
  const long long inDay = (total - day).count();
  return {static_cast<int>(date.year()),
          static_cast<unsigned>(date.month()),
          static_cast<unsigned>(date.day()),
          inDay / 3600,
          inDay / 60 % 60,
          inDay % 60};
}

}  // namespace

std::string RecordTime::Clock(std::int64_t ticks) {
  const Civil c = ToCivil(ticks);
  char text[40];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", c.hour, c.minute, c.second);
  return text;
}

std::string RecordTime::ReportDate(std::int64_t ticks) {
  const Civil c = ToCivil(ticks);
  char text[80];
  std::snprintf(text, sizeof text, "%d-%u-%u %lld:%lld:%lld", c.year, c.month, c.day, c.hour,
                c.minute, c.second);
  return text;
}

std::string RecordTime::DisplayDate(std::int64_t ticks) {
  const Civil c = ToCivil(ticks);
  char text[80];
  std::snprintf(text, sizeof text, "%04d年%02u月%02u日 %02lld:%02lld", c.year, c.month, c.day,
                c.hour, c.minute);
  return text;
}

}  // namespace daifugo
