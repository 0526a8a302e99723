// The roster record's byte form and the computer players' fixed identities.
#include <gtest/gtest.h>

#include "online/PlayerInfo.h"
#include "online/RoomManager.h"
#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"

namespace daifugo {
namespace {

// Fixes the byte layout of a roster record, down to sizes and offsets, and the ids and names of
// the computer players. Records are built from a member's nickname and properties or as a computer
// player, turned into bytes, and read back through the same path a receiver would use. The last
// tests cover how a free computer identity is searched for.
std::vector<std::uint8_t> Bytes(const PlayerInfo& p) {
  BinaryWriter w;
  p.Write(w);
  return w.bytes();
}

// Reads the id first, because ReadWithoutUniqueId expects it to be consumed already. Leftover
// bytes count as a failure, so a reader and writer that disagree on length are caught. Exceptions
// from a damaged record pass through to the caller.
PlayerInfo ReadBack(const std::vector<std::uint8_t>& bytes) {
  BinaryReader r(bytes);
  PlayerInfo p;
  const std::int32_t id = r.ReadInt32();
  p.ReadWithoutUniqueId(r, id, nullptr);
  EXPECT_EQ(r.remaining(), 0u);
  return p;
}

// The nickname carries the unique id as decimal text. The property keys used here are "0" for the
// name, "1" for the block list, "2" for the open hand, "4" for ready and "5" for voice chat.
engine::net::MemberInfo Member(std::int32_t actor, const std::string& nick,
                               engine::net::PropertyTable props = {}) {
  return {actor, nick, std::move(props)};
}

TEST(PlayerInfoTest, ComputerIdsAreTheFourHighestInt32Values) {
  struct Case {
    std::int32_t id;
    bool npc;
    int index;
  };
  // The index is the distance from the largest int32, as in 2147483647 - 2147483644 = 3.
  const Case cases[] = {{2147483647, true, 0},  {2147483644, true, 3}, {2147483643, true, 4},
                        {2147483642, false, 0}, {12345, false, 0},     {-1, false, 0}};
  for (const Case& c : cases) {
    // Starts at a value no case expects, which shows that the call writes 0 for ids that are not a
    // computer's.
    int index = -7;
    EXPECT_EQ(PlayerInfo::IsNpc(c.id, index), c.npc) << c.id;
    EXPECT_EQ(index, c.index) << c.id;
  }
  EXPECT_EQ(PlayerInfo::CreateNpcId(0), 2147483647);
  EXPECT_EQ(PlayerInfo::CreateNpcId(3), 2147483644);
}

TEST(PlayerInfoTest, ComputerNamesComeFromTheStrengthTable) {
  EXPECT_EQ(PlayerInfo::NpcName(0, DfRule::EnumAI::Strong), "アキラ");
  EXPECT_EQ(PlayerInfo::NpcName(3, DfRule::EnumAI::Normal), "ヒカル");
  EXPECT_EQ(PlayerInfo::NpcName(1, DfRule::EnumAI::Weak), "ナツミ");
  try {
    PlayerInfo::NpcName(0, static_cast<DfRule::EnumAI>(7));
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "ai=7");
  }
}

TEST(PlayerInfoTest, AComputerRecordIsNineFixedBytesAndItsName) {
  PlayerInfo npc;
  npc.SetNpc(0, 2, DfRule::EnumAI::Strong);
  const auto bytes = Bytes(npc);
  ASSERT_EQ(bytes.size(), 19u);  // id 4, seat 1, name 1 + 9, point 4
  // The id is little-endian, then come seat 2 and the name's length in bytes: three kana of three
  // UTF-8 bytes each make 9.
  const std::vector<std::uint8_t> head = {0xFF, 0xFF, 0xFF, 0x7F, 0x02, 0x09};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
  const PlayerInfo back = ReadBack(bytes);
  EXPECT_EQ(back.uniqueId(), 2147483647);
  EXPECT_EQ(back.name(), "アキラ");
  // The 19 bytes hold none of the following fields, so these are the values a computer's record
  // must have without them.
  EXPECT_FALSE(back.isOnline());
  EXPECT_TRUE(back.openTefuda());
  EXPECT_EQ(back.voiceChat(), 0);
  EXPECT_EQ(back.netPlayer(), 0);
}

TEST(PlayerInfoTest, AHumanRecordTravelsWholeAndASpectatorComesBackWithSeat255) {
  engine::net::PropertyTable props = {
      {"0", std::string("花子")},
      {"1", PlayerInfo::CreateBlockListString({7, 8})},
      {"2", true},
      {"5", std::int32_t{2}},
  };
  PlayerInfo human;
  human.SetPc(Member(3, "4321", props), -1);
  human.SetPoint(-15);
  const auto bytes = Bytes(human);
  // id 4, seat 1, name 1+6, point 4, online 1, list 4+8, open 1, voice 1
  ASSERT_EQ(bytes.size(), 31u);
  // Seat -1 is written as the single byte 0xFF and read back unsigned, so a receiver sees a
  // spectator as 255, not -1.
  EXPECT_EQ(bytes[4], 255);
  const PlayerInfo back = ReadBack(bytes);
  EXPECT_EQ(back.uniqueId(), 4321);
  EXPECT_EQ(back.dfId(), 255);
  EXPECT_EQ(back.name(), "花子");
  EXPECT_EQ(back.point(), -15);
  EXPECT_TRUE(back.isOnline());
  EXPECT_EQ(back.blockList(), (std::vector<std::int32_t>{7, 8}));
  EXPECT_TRUE(back.openTefuda());
  EXPECT_EQ(back.voiceChat(), 2);
}

TEST(PlayerInfoTest, ACutShortOrInflatedRecordFailsToRead) {
  PlayerInfo human;
  human.SetPc(Member(3, "4321", {{"1", PlayerInfo::CreateBlockListString({1, 2, 3})}}), 1);
  auto bytes = Bytes(human);
  bytes.pop_back();
  EXPECT_THROW(ReadBack(bytes), std::exception);
  auto inflated = Bytes(human);
  // The block-list count claims far more ids than the record holds.
  const std::size_t countAt = 4 + 1 + 1 + 4 + 1;
  // The count starts at byte 11, after an empty name. Setting its highest byte turns 3 into
  // 0x40000003, over a billion ids.
  inflated[countAt + 3] = 0x40;
  EXPECT_THROW(ReadBack(inflated), std::exception);
}

TEST(PlayerInfoTest, CopyFromKeepsTheTargetsReadyFlagAndListeners) {
  PlayerInfo target;
  target.SetPc(Member(1, "10", {{"4", true}}), 0);
  int raised = 0;
  target.onChange().Add([&raised] { ++raised; });
  PlayerInfo source;
  source.SetPc(Member(2, "20", {{"0", std::string("b")}, {"4", false}}), 3);
  target.CopyFrom(source);
  EXPECT_EQ(target.uniqueId(), 20);
  EXPECT_EQ(target.dfId(), 3);
  EXPECT_TRUE(target.isReady());
  target.NotifyChange();
  // Exactly one call shows that the listener survived the copy and that CopyFrom itself raised
  // nothing; whoever copies has to call NotifyChange.
  EXPECT_EQ(raised, 1);
}

TEST(PlayerInfoTest, NicknamesThatAreNoInt32NeverMatch) {
  // The whole text must be a number in range: 2147483648 is one too many, and a leading space or a
  // lone sign is refused too.
  for (const char* text : {"", "12a", " 12", "2147483648", "-", "0x10"}) {
    EXPECT_FALSE(PlayerInfo::ParseUniqueId(text)) << text;
  }
  EXPECT_EQ(PlayerInfo::ParseUniqueId("-5"), -5);
  EXPECT_EQ(PlayerInfo::ParseUniqueId("2147483647"), 2147483647);
}

TEST(PlayerInfoTest, ABlockListStringThatIsDamagedReadsAsEmpty) {
  EXPECT_EQ(PlayerInfo::CreateBlockList(PlayerInfo::CreateBlockListString({5, -6})),
            (std::vector<std::int32_t>{5, -6}));
  EXPECT_TRUE(PlayerInfo::CreateBlockList("not base64!").empty());
  EXPECT_TRUE(PlayerInfo::CreateBlockList("").empty());
}

TEST(NpcIndexTest, TheSearchStartsAtCeilOf4rAndSkipsHeldIds) {
  struct Case {
    float r;
    std::vector<std::int32_t> held;
    int index;
  };
  // With r = 0.74, 4r is 2.96 and the search starts at 3; if 3 is held it wraps to 0. The held id
  // 55 is no computer's and blocks nothing. With r = 0.2 it starts at 1 and passes 1, 2 and 3 to
  // reach 0.
  const Case cases[] = {
      {0.0f, {}, 0},
      {0.1f, {}, 1},
      {0.5f, {}, 2},
      {0.74f, {}, 3},
      {1.0f, {}, 0},  // ceil(4) mod 4
      {0.5f, {PlayerInfo::CreateNpcId(2)}, 3},
      {0.74f, {PlayerInfo::CreateNpcId(3), 55}, 0},
      {0.2f,
       {PlayerInfo::CreateNpcId(1), PlayerInfo::CreateNpcId(2), PlayerInfo::CreateNpcId(3)},
       0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoomManager::NpcIndexNotUsed(c.r, c.held), c.index) << c.r;
}

TEST(NpcIndexTest, AllFourTakenNamesTheIds) {
  const std::vector<std::int32_t> held = {PlayerInfo::CreateNpcId(0), PlayerInfo::CreateNpcId(1),
                                          PlayerInfo::CreateNpcId(2), PlayerInfo::CreateNpcId(3)};
  try {
    // The search would start at index 2, yet the message lists the ids in the order they were
    // passed in.
    RoomManager::NpcIndexNotUsed(0.3f, held);
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "playerIds=2147483647,2147483646,2147483645,2147483644");
  }
}

}  // namespace
}  // namespace daifugo
