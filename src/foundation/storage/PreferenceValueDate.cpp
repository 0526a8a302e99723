/*
 * Keeps a time as fixed-width UTC text in the string store. Format and Parse are inverses for
 * four-digit years, and GetValue falls back to the default when Parse rejects the text.
 */
#include "foundation/storage/PreferenceValueDate.h"

#include <charconv>
#include <cstdio>
#include <set>

#include "engine/Log.h"
#include "engine/Preferences.h"

namespace daifugo {
namespace {

using namespace std::chrono;

// True only on the first call for a key in this process, because insert reports whether the key
// was new.
bool FirstReport(const std::string& key) {
  static std::set<std::string> reported;
  return reported.insert(key).second;
}

// Reads exactly `width` digits at text[pos].
std::optional<int> Digits(std::string_view text, std::size_t pos, std::size_t width) {
  // Checked before the loop so that no index passes the end of the text.
  if (pos + width > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos; i < pos + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::string PreferenceValueDate::Format(sys_seconds time) {
  // Rounds down, not toward zero, so times before 1970 work: -1 s gives the day 1969-12-31 and
  // leaves 86399 s, which is 23:59:59.
  const sys_days day = floor<days>(time);
  const year_month_day ymd(day);
  const hh_mm_ss<seconds> clock(time - day);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d",
                static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return buffer;
}

std::optional<sys_seconds> PreferenceValueDate::Parse(std::string_view text) {
  // "YYYY-MM-DD HH:MM:SS"
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  const auto y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
  const auto h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
  // Without the upper bounds an hour of 24 would roll over into the next day instead of being
  // rejected.
  if (!y || !mo || !d || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
  const year_month_day ymd{year(*y), month(static_cast<unsigned>(*mo)),
                           day(static_cast<unsigned>(*d))};
  // Catches dates whose digits are fine but which don't exist, such as 2023-02-30.
  if (!ymd.ok()) return std::nullopt;
  return sys_days(ymd) + hours(*h) + minutes(*mi) + seconds(*s);
}

sys_seconds PreferenceValueDate::GetValue() const {
  // A missing key returns here, so it is not logged as damaged.
  if (!engine::Preferences::HasKey(key)) return defaultValue;
  const std::string stored = engine::Preferences::GetString(key);
  if (const auto parsed = Parse(stored)) return *parsed;
  if (FirstReport(key)) engine::LogError("PreferenceValueDate: damaged value of " + key);
  return defaultValue;
}

void PreferenceValueDate::SetValue(const sys_seconds& newValue) {
  engine::Preferences::SetString(key, Format(newValue));
}

}  // namespace daifugo
