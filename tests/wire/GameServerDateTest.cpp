// The game server's date texts: written as printf's "%04d-%02u-%02u %02d:%02d:%02d" and
// ".%03d" write them, at the edges of every field, and read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "wire/GameServerDate.h"

namespace engine::net::wire {
namespace {

using namespace std::chrono;

// Builds the expected text through the C library, so Format is compared with an independent
// writer. The longest case, with a five-digit year, takes 24 characters and the terminator.
std::string Printed(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d.%03d", y, mo, d, h, mi, s, ms);
  return text;
}

TEST(GameServerDateTest, DatesAreWrittenAsPrintfWritesThemAndReadBack) {
  struct Case {
    int y;
    unsigned mo, d;
    int h, mi, s, ms;
  };
  // Years 1 and 999 need zero padding, as 0001 and 0999, while 10000 outgrows the four-digit width
  // and is printed in full.
  const Case cases[] = {{2026, 12, 19, 23, 59, 59, 999}, {2027, 1, 1, 0, 0, 0, 0},
                        {999, 2, 3, 4, 5, 6, 7},         {1, 1, 1, 0, 0, 0, 1},
                        {9999, 12, 31, 23, 59, 59, 999}, {10000, 1, 1, 12, 30, 0, 50}};
  for (const Case& c : cases) {
    const DateTime time = sys_days(year(c.y) / c.mo / c.d) + hours(c.h) + minutes(c.mi) +
                          seconds(c.s) + milliseconds(c.ms);
    const std::string full = Printed(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
    EXPECT_EQ(GameServerDate::Format(time, true), full);
    // Cutting the last four characters removes the dot and the three millisecond digits, such as
    // ".050".
    EXPECT_EQ(GameServerDate::Format(time, false), full.substr(0, full.size() - 4));
    // A five-digit year is checked for writing alone.
    if (c.y <= 9999) {
      EXPECT_EQ(GameServerDate::Parse(full), time) << full;
    }
  }
}

}  // namespace
}  // namespace engine::net::wire
