// The room's custom properties and the password room's name.
#include <gtest/gtest.h>

#include "online/CurrentLobbyMode.h"
#include "online/PasswordRoomName.h"
#include "online/RoomInfoRv.h"

namespace daifugo {
namespace {

// The lobby mode is process-wide state, and CreateCustomRoomProperties chooses its keys by it.
// Each test that needs a mode sets it first; the destructor puts the nationwide mode back so that
// a friends-room test does not change the keys the next test sees.
class RoomInfoRvTest : public ::testing::Test {
 protected:
  ~RoomInfoRvTest() override { CurrentLobbyMode::SetMode(CurrentLobbyMode::Mode::Zenkoku); }
};

// The keys come out in the table's own iteration order, so comparing against a list checks the
// order as well as which keys are there.
std::vector<std::string> Keys(const engine::net::PropertyTable& table) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : table) keys.push_back(k);
  return keys;
}

TEST_F(RoomInfoRvTest, ANationwideRoomHasTheRuleAndAnOpenFlag) {
  CurrentLobbyMode::SetMode(CurrentLobbyMode::Mode::Zenkoku);
  const RoomInfoRv info{DfRule()};
  const auto table = info.CreateCustomRoomProperties();
  // The host's keys "1" and "2" must be absent here: the exact comparison fails on an extra key as
  // well as on a missing one.
  EXPECT_EQ(Keys(table), (std::vector<std::string>{"0", "5"}));
  // std::get throws when the variant holds another type, so this also pins the flag to a 32-bit
  // integer. 0 stands for open, as GetBlockNewPlayer reads it below.
  EXPECT_EQ(std::get<std::int32_t>(table.at("5")), 0);
  EXPECT_EQ(std::get<std::string>(table.at("0")), RoomInfoRv::CreateRuleString(DfRule()));
  const auto options = info.CreateRoomOption();
  EXPECT_EQ(options.maxPlayers, 4);
  EXPECT_EQ(options.lobbyKeys, (std::vector<std::string>{"0", "5"}));
}

TEST_F(RoomInfoRvTest, AFriendsRoomNamesItsHostAndItsPermissionsOnlyWhenGiven) {
  CurrentLobbyMode::SetMode(CurrentLobbyMode::Mode::Friends);
  RoomInfoRv info{DfRule()};
  info.SetHost(42, "ホスト");
  auto table = info.CreateCustomRoomProperties();
  EXPECT_EQ(Keys(table), (std::vector<std::string>{"0", "1", "2"}));
  // A table without key "3" admits everybody, which is not the same as a list that is present but
  // empty.
  EXPECT_TRUE(RoomInfoRv::IsPermissionAll(table));
  RoomInfoRv::SetPermissions(table, {});
  EXPECT_FALSE(RoomInfoRv::IsPermissionAll(table));  // an empty list admits nobody
  EXPECT_FALSE(RoomInfoRv::CheckPermission(table, 7));
  RoomInfoRv::SetPermissions(table, {7, 9});
  EXPECT_TRUE(RoomInfoRv::CheckPermission(table, 9));
  EXPECT_EQ(RoomInfoRv::GetPermission(table), (std::vector<std::int32_t>{7, 9}));
  // Text that cannot be read back yields an empty list instead of an exception.
  table["3"] = std::string("!!damaged");
  EXPECT_TRUE(RoomInfoRv::GetPermission(table).empty());
}

TEST_F(RoomInfoRvTest, RoomIdsByKindOfRoom) {
  engine::net::RoomListEntry listed;
  listed.name = "room-a";
  listed.properties = {{"0", RoomInfoRv::CreateRuleString(DfRule())}};
  EXPECT_EQ(RoomInfoRv::GetRoomId(listed), "room-a");
  // SetPassword stores a generated id under "4", and from then on GetRoomId returns that id in
  // place of the listed name.
  RoomInfoRv::SetPassword(listed.properties);
  const std::string guid = std::get<std::string>(listed.properties.at("4"));
  // 32 digits and four hyphens make 36 characters; the first hyphen follows eight digits, hence
  // index 8.
  EXPECT_EQ(guid.size(), 36u);
  EXPECT_EQ(guid[8], '-');
  EXPECT_EQ(RoomInfoRv::GetRoomId(listed), guid);
  const RoomInfoRv practice{DfRule()};
  const std::string first = practice.roomId();
  EXPECT_EQ(first.size(), 36u);
  // The id belongs to the object: asking twice gives the same one, while a second object made from
  // an equal rule gets another.
  EXPECT_EQ(practice.roomId(), first);
  EXPECT_NE(RoomInfoRv{DfRule()}.roomId(), first);
}

TEST_F(RoomInfoRvTest, AListedRoomWithoutFlagIsOpenToRandomJoiners) {
  EXPECT_FALSE(RoomInfoRv::GetBlockNewPlayer({}));
  EXPECT_FALSE(RoomInfoRv::GetBlockNewPlayer({{"5", std::int32_t{0}}}));
  EXPECT_TRUE(RoomInfoRv::GetBlockNewPlayer({{"5", std::int32_t{1}}}));
  EXPECT_FALSE(RoomInfoRv::GetBlockNewPlayer({{"5", true}}));  // another type is no flag
}

TEST_F(RoomInfoRvTest, AListedRoomIsReadBackWithItsHost) {
  DfRule rule;
  // One field is moved off the default so that the listed rule differs from the DfRule() passed as
  // the user's own, which must bring rateOfSameRule below 1.
  rule.playerNum = 3;
  engine::net::RoomListEntry listed;
  listed.name = "r";
  listed.playerCount = 2;
  listed.properties = {{"0", RoomInfoRv::CreateRuleString(rule)},
                       {"1", std::int32_t{77}},
                       {"2", std::string("ホスト")}};
  const RoomInfoRv info(listed, DfRule());
  EXPECT_EQ(info.rule().playerNum, 3);
  EXPECT_EQ(info.hostPlayerId(), 77);
  EXPECT_EQ(info.hostPlayerName(), "ホスト");
  EXPECT_EQ(info.playerCount(), 2);
  EXPECT_LT(info.rateOfSameRule(), 1.0f);
}

TEST(PasswordRoomNameTest, TheNameIsASaltedHashOfTheWord) {
  // The iteration count is static and affects later derivations too. Ten rounds keep the test
  // quick; the last line sets 100000 again for whatever runs afterwards.
  PasswordRoomName::SetIterations(10);
  const std::string a = PasswordRoomName::Create("sakura", "APP_Password");
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find("sakura"), std::string::npos);
  EXPECT_EQ(PasswordRoomName::Create("sakura", "APP_Password"), a);
  EXPECT_NE(PasswordRoomName::Create("sakurA", "APP_Password"), a);
  EXPECT_NE(PasswordRoomName::Create("sakura", "DEV_Password"), a);
  // The join proof comes from the same word but is not the listed name, nor made from it.
  const auto keys = PasswordRoomName::Derive("sakura", "APP_Password");
  EXPECT_EQ(keys.name, a);
  EXPECT_EQ(keys.proof.size(), 64u);
  EXPECT_NE(keys.proof, keys.name);
  EXPECT_NE(PasswordRoomName::Derive("sakurA", "APP_Password").proof, keys.proof);
  PasswordRoomName::SetIterations(100000);
}

}  // namespace
}  // namespace daifugo
