/*
 * Pins the exact sequence of the seeded random source and its saved form. A source is restored
 * from its seed and the number of draws made, so every draw must be counted exactly once. Changing
 * the sequence or the count would make a restored source diverge.
 */
#include <gtest/gtest.h>

#include <limits>

#include "TestBytes.h"
#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"
#include "rules/RandomRecycle.h"

namespace daifugo {
namespace {

std::vector<int32_t> RawDraws(int32_t seed, int n) {
  RandomRecycle random(seed);
  std::vector<int32_t> draws;
  for (int i = 0; i < n; ++i) draws.push_back(random.NextRaw());
  return draws;
}

TEST(RandomRecycle, SeedZeroReferenceDraws) {
  EXPECT_EQ(RawDraws(0, 3), (std::vector<int32_t>{1559595546, 1755192844, 1649316166}));
}

TEST(RandomRecycle, NegativeSeedsMirrorPositive) {
  for (int32_t seed : {1, 42, 123456789, std::numeric_limits<int32_t>::max()}) {
    EXPECT_EQ(RawDraws(seed, 200), RawDraws(-seed, 200)) << seed;
  }
  // The lowest int32 has no positive counterpart, so it is checked on its own and must act like
  // the highest.
  EXPECT_EQ(RawDraws(std::numeric_limits<int32_t>::min(), 200),
            RawDraws(std::numeric_limits<int32_t>::max(), 200));
  EXPECT_NE(RawDraws(1, 10), RawDraws(2, 10));
}

TEST(RandomRecycle, DrawsStayInRangeAndNextIsModulo) {
  RandomRecycle a(7);
  RandomRecycle b(7);
  // Both sources advance in step, which also shows that Next uses exactly one raw draw.
  for (int i = 0; i < 10000; ++i) {
    const int32_t raw = a.NextRaw();
    ASSERT_GE(raw, 0);
    ASSERT_LE(raw, 2147483646);
    ASSERT_EQ(b.Next(5), raw % 5);
  }
  EXPECT_EQ(a.count, 10000);
  EXPECT_EQ(b.count, 10000);
  EXPECT_THROW(b.Next(0), std::invalid_argument);
}

TEST(RandomRecycle, WriteAndReadContinueTheSequence) {
  RandomRecycle source(-99);
  for (int i = 0; i < 37; ++i) source.Next(54);
  BinaryWriter w;
  source.write(w);
  // Two little-endian int32 values: -99 is FFFFFF9D, and 37 draws are 25 in hex.
  EXPECT_EQ(test::ToHex(w.bytes()), "9D FF FF FF 25 00 00 00");
  BinaryReader r(w.bytes());
  RandomRecycle copy;
  copy.read(r);
  EXPECT_EQ(copy.seed(), -99);
  EXPECT_EQ(copy.count, 37);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(copy.NextRaw(), source.NextRaw());
  const auto json = source.ToJson();
  EXPECT_EQ(json[0], (std::pair<std::string, std::string>{"seed", "-99"}));
  EXPECT_EQ(json[1], (std::pair<std::string, std::string>{"count", "87"}));
}

TEST(RandomRecycle, ReadRefusesBadCounts) {
  // A count of -1, a count of 2130706432, and input that ends inside the seed.
  for (const char* hex : {"01 00 00 00 FF FF FF FF", "01 00 00 00 00 00 00 7F", "01 00 00"}) {
    const auto bytes = test::Hex(hex);
    BinaryReader r(bytes);
    RandomRecycle random(5);
    random.Next(3);
    EXPECT_THROW(random.read(r), DataError) << hex;
    // A refused read must leave the old seed and count in place.
    EXPECT_EQ(random.seed(), 5);
    EXPECT_EQ(random.count, 1);
  }
}

}  // namespace
}  // namespace daifugo
