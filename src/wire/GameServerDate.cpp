/*
 * Turns a UTC time point with milliseconds into fixed-width date text and back. Format splits the
 * time into a calendar day and a time of day and fills a template, handing years outside 0 to 9999
 * to a printf variant. Parse walks the text once with a Reader, whose position only moves forward,
 * and checks ranges after the whole text has been consumed. Malformed text gives nullopt, not a
 * partial date.
 */
#include "wire/GameServerDate.h"

#include <cctype>
#include <cstdio>

namespace engine::net::wire {
namespace {

using namespace std::chrono;

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ == text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  // At the end Peek gives '\0', so taking a separator there simply fails and nothing is read past
  // the view.
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  // Exactly `digits` digits, or between 1 and `digits` when not `exact`.
  std::optional<int> Number(int digits, bool exact) {
    // Stops after `digits` digits even when more follow: in "20245-01-02" the 5 is left over and
    // fails the separator check in Parse.
    int value = 0;
    int count = 0;
    while (count < digits && std::isdigit(static_cast<unsigned char>(Peek()))) {
      value = value * 10 + (text_[pos_++] - '0');
      ++count;
    }
    if (count == 0 || (exact && count != digits)) return std::nullopt;
    return value;
  }
  int Fraction() {
    int millis = 0;
    int count = 0;
    while (std::isdigit(static_cast<unsigned char>(Peek()))) {
      // Digits past the third are consumed but dropped, so the value is truncated, not rounded:
      // ".1239" gives 123.
      if (count < 3) millis = millis * 10 + (text_[pos_] - '0');
      ++pos_;
      ++count;
    }
    // Scales a short fraction up to milliseconds: ".5" is read as 5 and becomes 500, and a bare
    // "." gives 0.
    for (; count < 3; ++count) millis *= 10;
    return millis;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

// `value` (0 to 10^width - 1) as `width` decimal digits.
void PutDigits(char* out, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// The date as printf writes it, for years beyond four digits.
std::string FormatAnyYear(DateTime time, bool withMilliseconds) {
  const sys_days day = floor<days>(time);
  const year_month_day ymd(day);
  const hh_mm_ss<milliseconds> clock(time - day);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d",
                static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  std::string text(buffer);
  if (withMilliseconds) {
    std::snprintf(buffer, sizeof buffer, ".%03d", static_cast<int>(clock.subseconds().count()));
    text += buffer;
  }
  return text;
}

}  // namespace

std::string GameServerDate::Format(DateTime time, bool withMilliseconds) {
  // floor rounds toward the past, which keeps the time of day non-negative before 1970: -1 ms
  // gives 1969-12-31 and 23:59:59.999. A plain cast would round toward zero and pick the wrong
  // day.
  const sys_days day = floor<days>(time);
  const year_month_day ymd(day);
  const int year = static_cast<int>(ymd.year());
  if (year < 0 || year > 9999) return FormatAnyYear(time, withMilliseconds);
  const hh_mm_ss<milliseconds> clock(time - day);
  // "YYYY-MM-DD HH:MM:SS.mmm", digit by digit: dates are written with every answer.
  char text[] = "0000-00-00 00:00:00.000";
  // The offsets below follow the template's layout; only its zeros are overwritten, so the
  // punctuation stays in place.
  PutDigits(text, year, 4);
  PutDigits(text + 5, static_cast<int>(static_cast<unsigned>(ymd.month())), 2);
  PutDigits(text + 8, static_cast<int>(static_cast<unsigned>(ymd.day())), 2);
  PutDigits(text + 11, static_cast<int>(clock.hours().count()), 2);
  PutDigits(text + 14, static_cast<int>(clock.minutes().count()), 2);
  PutDigits(text + 17, static_cast<int>(clock.seconds().count()), 2);
  PutDigits(text + 20, static_cast<int>(clock.subseconds().count()), 3);
  return std::string(text, withMilliseconds ? 23 : 19);
}

std::optional<DateTime> GameServerDate::Parse(std::string_view text) {
  Reader in(text);
  const std::optional<int> y = in.Number(4, true);
  const char separator = in.Peek();
  // The separator found here must also follow the month, so "2024-01/02" is refused.
  if (!y || (separator != '-' && separator != '/') || !in.Take(separator)) return std::nullopt;
  const std::optional<int> mo = in.Number(2, false);
  if (!mo || !in.Take(separator)) return std::nullopt;
  const std::optional<int> d = in.Number(2, false);
  if (!d) return std::nullopt;
  int h = 0, mi = 0, s = 0, ms = 0;
  // Once the blank or "T" is taken, hour and minute are required: a date with a trailing blank is
  // refused.
  if (in.Take(' ') || in.Take('T')) {
    const std::optional<int> hour = in.Number(2, false);
    if (!hour || !in.Take(':')) return std::nullopt;
    const std::optional<int> minute = in.Number(2, true);
    if (!minute) return std::nullopt;
    h = *hour;
    mi = *minute;
    if (in.Take(':')) {
      const std::optional<int> second = in.Number(2, true);
      if (!second) return std::nullopt;
      s = *second;
      if (in.Take('.')) ms = in.Fraction();
    }
  }
  in.Take('Z');
  if (!in.AtEnd()) return std::nullopt;
  // The day is left to ymd.ok() below, which knows month lengths and leap years: 2023-02-29 is
  // refused there. A seconds value of 60 is refused here.
  if (!InRange(*mo, 1, 12) || !InRange(h, 0, 23) || !InRange(mi, 0, 59) || !InRange(s, 0, 59)) {
    return std::nullopt;
  }
  const year_month_day ymd{year(*y), month(static_cast<unsigned>(*mo)),
                           day(static_cast<unsigned>(*d))};
  if (!ymd.ok()) return std::nullopt;
  return DateTime(sys_days(ymd)) + hours(h) + minutes(mi) + seconds(s) + milliseconds(ms);
}

}  // namespace engine::net::wire
