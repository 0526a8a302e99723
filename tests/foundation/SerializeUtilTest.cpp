#include <gtest/gtest.h>

#include "foundation/storage/SerializeUtil.h"
#include "foundation/storage/ServerSwitch.h"
#include "rules/DataError.h"
#include "rules/DfRule.h"
#include "rules/RuleString.h"

namespace daifugo {
namespace {

TEST(SerializeUtil, PayloadTexts) {
  EXPECT_EQ(SerializeUtil::Serialize([](BinaryWriter&) {}), "");
  EXPECT_EQ(SerializeUtil::Serialize([](BinaryWriter& w) { w.WriteByte(1); }), "AQ==");
  EXPECT_EQ(SerializeUtil::Serialize([](BinaryWriter& w) { w.WriteString("6"); }), "ATY=");
  EXPECT_EQ(SerializeUtil::Serialize([](BinaryWriter& w) { DfRule().Write(w); }),
            RuleString::Create(DfRule()));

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
  EXPECT_THROW(SerializeUtil::Deserialize("A*==", [&](BinaryReader&) { called = true; }),
               DataError);
  EXPECT_FALSE(called);
  EXPECT_THROW(SerializeUtil::Deserialize("AQ==", [](BinaryReader& r) { r.ReadInt32(); }),
               DataError);
  EXPECT_THROW(SerializeUtil::Serialize([](BinaryWriter&) {}, true), std::logic_error);
}

TEST(SerializeUtil, BitPacking) {
  std::vector<bool> bools;
  SerializeUtil::AddToBools(bools, 3, 6);
  EXPECT_EQ(bools, (std::vector<bool>{false, true, true}));
  int position = 0;
  EXPECT_EQ(SerializeUtil::ReadBitArray(bools, 3, position), 6);
  EXPECT_EQ(position, 3);
  std::vector<bool> narrow;
  SerializeUtil::AddToBools(narrow, 2, 5);
  EXPECT_EQ(narrow, (std::vector<bool>{true, false}));
}

TEST(ServerSwitch, ChooseShuffleFollowsItsDate) {
  const auto now = ServerSwitch::Clock::now();
  ServerSwitch::SetBackward({});
  EXPECT_FALSE(ServerSwitch::BwChooseShuffle(now));
  ServerSwitch::SetBackward({{"choose_shuffle", now + std::chrono::hours(1)}});
  EXPECT_TRUE(ServerSwitch::BwChooseShuffle(now));
  EXPECT_TRUE(ServerSwitch::RuleForm(now).bwChooseShuffle);
  EXPECT_EQ(RuleString::Create(DfRule(), ServerSwitch::RuleForm(now)), "ATUMPKsKTkAPSEJwRDAA");
  EXPECT_FALSE(ServerSwitch::BwChooseShuffle(now + std::chrono::hours(2)));
  ServerSwitch::SetBackward({{"other", now + std::chrono::hours(1)}});
  EXPECT_FALSE(ServerSwitch::BwChooseShuffle(now));
  ServerSwitch::SetBackward({});
}

}  // namespace
}  // namespace daifugo
