/*
 * Checks the path from a writer callback to Base64 text and back through a reader callback, with
 * an optional gzip layer between the bytes and the text. Bad text, short data and damaged gzip
 * must all surface as DataError. The bit packing helpers are tested on bare bool vectors. The last
 * test covers switches that are on until a date and that change the form in which a rule is
 * written; their table is shared state, so it is set before each check and emptied at the end.
 */
#include <gtest/gtest.h>

#include "foundation/storage/BackwardSwitches.h"
#include "foundation/storage/SerializeUtil.h"
#include "rules/DataError.h"
#include "rules/DfRule.h"
#include "rules/RuleString.h"

namespace daifugo {
namespace {

TEST(SerializeUtil, PayloadTexts) {
  EXPECT_EQ(SerializeUtil::Serialize([](BinaryWriter&) {}), "");
  EXPECT_EQ(SerializeUtil::Serialize([](BinaryWriter& w) { w.WriteByte(1); }), "AQ==");
  // A string is written as its length and then its characters: bytes 01 36 for "6", which Base64
  // turns into ATY=.
  EXPECT_EQ(SerializeUtil::Serialize([](BinaryWriter& w) { w.WriteString("6"); }), "ATY=");
  EXPECT_EQ(SerializeUtil::Serialize([](BinaryWriter& w) { DfRule().Write(w); }),
            RuleString::Create(DfRule()));

  // Starts at a value the reader can't report here, so the 0 below proves that the callback ran
  // even for empty text.
  size_t remaining = 99;
  SerializeUtil::Deserialize("", [&](BinaryReader& r) { remaining = r.remaining(); });
  EXPECT_EQ(remaining, 0u);

  std::string text;
  uint8_t first = 0;
  SerializeUtil::Deserialize("ATY=", [&](BinaryReader& r) {
    first = r.ReadByte();  // the rest is left unread and ignored
  });
  EXPECT_EQ(first, 1);
  SerializeUtil::Deserialize("ATY=", [&](BinaryReader& r) { text = r.ReadString(); });
  EXPECT_EQ(text, "6");
}

TEST(SerializeUtil, ErrorsReachTheCaller) {
  bool called = false;
  // The asterisk is outside the Base64 alphabet, so decoding fails before there is a reader to
  // hand to the callback.
  EXPECT_THROW(SerializeUtil::Deserialize("A*==", [&](BinaryReader&) { called = true; }),
               DataError);
  EXPECT_FALSE(called);
  // One byte is there and ReadInt32 needs four. The error is raised inside the callback and must
  // pass through Deserialize.
  EXPECT_THROW(SerializeUtil::Deserialize("AQ==", [](BinaryReader& r) { r.ReadInt32(); }),
               DataError);
}

TEST(SerializeUtil, BitPacking) {
  std::vector<bool> bools;
  // Bits go in lowest first: 6 is binary 110, which gives false, true, true.
  SerializeUtil::AddToBools(bools, 3, 6);
  EXPECT_EQ(bools, (std::vector<bool>{false, true, true}));
  // ReadBitArray moves position on by the number of bits read, so consecutive fields can be read
  // with one variable.
  int position = 0;
  EXPECT_EQ(SerializeUtil::ReadBitArray(bools, 3, position), 6);
  EXPECT_EQ(position, 3);
  std::vector<bool> narrow;
  // 5 is binary 101 and needs three bits. With two, the top bit is dropped without an error and
  // the value would read back as 1.
  SerializeUtil::AddToBools(narrow, 2, 5);
  EXPECT_EQ(narrow, (std::vector<bool>{true, false}));
}

TEST(SerializeUtil, GzipLayerRoundTripsAndRejectsDamage) {
  const auto write = [](BinaryWriter& w) {
    for (int i = 0; i < 3000; ++i) w.WriteInt32(i % 7);  // larger than the copy buffer
  };
  const std::string text = SerializeUtil::Serialize(write, true);
  const std::vector<uint8_t> gz = SerializeUtil::ToByteArray(write, true);
  ASSERT_GE(gz.size(), 2u);
  EXPECT_EQ(gz[0], 0x1f);  // the gzip magic
  EXPECT_EQ(gz[1], 0x8b);
  int sum = 0;
  SerializeUtil::Deserialize(
      text,
      [&](BinaryReader& r) {
        while (r.remaining() > 0) sum += r.ReadInt32();
      },
      true);
  int expected = 0;
  for (int i = 0; i < 3000; ++i) expected += i % 7;
  EXPECT_EQ(sum, expected);

  // Half a stream has a valid header but no proper end, so the cut must be noticed while
  // unpacking. The junk below already fails at the header.
  std::vector<uint8_t> cut(gz.begin(), gz.begin() + static_cast<long>(gz.size() / 2));
  EXPECT_THROW(SerializeUtil::Extract(cut), DataError);
  std::vector<uint8_t> junk = {1, 2, 3, 4, 5};
  EXPECT_THROW(SerializeUtil::Extract(junk), DataError);
}

TEST(BackwardSwitches, ChooseShuffleFollowsItsDate) {
  const auto now = BackwardSwitches::Clock::now();
  BackwardSwitches::SetBackward({});
  EXPECT_FALSE(BackwardSwitches::BwChooseShuffle(now));
  // The entry's time is when the switch ends: it is on now and off at now + 2 hours. Passing the
  // time in keeps the test free of waiting.
  BackwardSwitches::SetBackward({{"choose_shuffle", now + std::chrono::hours(1)}});
  EXPECT_TRUE(BackwardSwitches::BwChooseShuffle(now));
  EXPECT_TRUE(BackwardSwitches::RuleForm(now).bwChooseShuffle);
  EXPECT_EQ(RuleString::Create(DfRule(), BackwardSwitches::RuleForm(now)), "ATUMPKsKTkAPSEJwRDAA");
  EXPECT_FALSE(BackwardSwitches::BwChooseShuffle(now + std::chrono::hours(2)));
  BackwardSwitches::SetBackward({{"other", now + std::chrono::hours(1)}});
  EXPECT_FALSE(BackwardSwitches::BwChooseShuffle(now));
  BackwardSwitches::SetBackward({});
}

}  // namespace
}  // namespace daifugo
