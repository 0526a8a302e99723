// Who the master turns away at the door, per lobby mode, and the resume of a room.
#include "HubFixture.h"
#include "services/AbsentSocial.h"
#include "services/Social.h"

namespace daifugo::onlinetest {
namespace {

class FriendsOf : public services::AbsentSocial {
 public:
  bool all = false;
  std::vector<std::int32_t> blocks;
  bool IsFriend(std::int32_t) const override { return all; }
  std::vector<std::int32_t> BlockListIds() const override { return blocks; }
};

class EntryCheckTest : public HubTest {
 protected:
  EntryCheckTest() { services::Services::Install(&social); }

  // A room of the mode made offline with the user as host, master and only member.
  void Enter(CurrentLobbyMode::Mode mode, const std::function<void()>& create) {
    CurrentLobbyMode::SetMode(mode);
    RPCManager::SetOfflineMode(true);
    runner->RunFrames(1);
    rooms().ConnectToLobby("DEV_Friends", nullptr);
    create();
    ASSERT_TRUE(runner->RunUntil([this] { return rooms().successJoinRoom; }, 30));
    // Offline the description is the practice rule's; online it is the room's own.
    if (mode == CurrentLobbyMode::Mode::Friends) {
      rooms().roomInfo.emplace(RoomInfoRv::ListEntryOf(*hub->net().room()), DfRule());
      ASSERT_EQ(rooms().roomInfo->hostPlayerId(), 1001);
    }
    ASSERT_EQ(rooms().masterClientUniqueId, 1001);
  }
  RoomManager::BlockResult Check(std::int32_t id, std::vector<std::int32_t> theirBlocks = {}) {
    engine::net::MemberInfo member{9, std::to_string(id), {}};
    member.properties["1"] = PlayerInfo::CreateBlockListString(theirBlocks);
    return rooms().CheckBlock(member);
  }

  FriendsOf social;
};

using B = RoomManager::BlockResult;

TEST_F(EntryCheckTest, AFriendsRoomAdmitsOnlyItsPermittedIds) {
  Enter(CurrentLobbyMode::Mode::Friends,
        [this] { rooms().CreateRoomWithPermission(DfRule(), {55}); });
  EXPECT_EQ(Check(55), B::None);
  EXPECT_EQ(Check(66), B::Block);
  EXPECT_EQ(Check(1001), B::ConfrictUserId);  // already online in the room
}

// The host comes back to his own room of chosen friends while another member is master: he is
// not on the list of those he chose, and is let in all the same.
TEST_F(EntryCheckTest, TheHostReturnsToHisRoomOfChosenFriends) {
  Enter(CurrentLobbyMode::Mode::Friends,
        [this] { rooms().CreateRoomWithPermission(DfRule(), {55}); });
  rooms().players[0]->SetOnline(false);  // the host's record, left behind
  EXPECT_EQ(Check(1001), B::None);
  EXPECT_EQ(Check(66), B::Block);
}

TEST_F(EntryCheckTest, AFriendsRoomWithoutListAdmitsTheHostsFriends) {
  Enter(CurrentLobbyMode::Mode::Friends, [this] { rooms().CreateRoom("", DfRule(), nullptr); });
  EXPECT_EQ(Check(66), B::Block);
  social.all = true;
  EXPECT_EQ(Check(66), B::None);
  // A block between guests does not count in a friends room; the newcomer's list neither.
  rooms().players.push_back(Human(77, 1, true));
  EXPECT_EQ(Check(66, {77, 1001}), B::None);
}

TEST_F(EntryCheckTest, TheHostsBlockListTurnsAFriendAway) {
  social.all = true;
  social.blocks = {66};
  Enter(CurrentLobbyMode::Mode::Friends, [this] { rooms().CreateRoom("", DfRule(), nullptr); });
  EXPECT_EQ(Check(66), B::Block);
  EXPECT_EQ(Check(67), B::None);
}

TEST_F(EntryCheckTest, ANationwideRoomChecksBothDirections) {
  social.blocks = {66};
  Enter(CurrentLobbyMode::Mode::Zenkoku, [this] { rooms().CreateRoomOfStandalone(DfRule()); });
  EXPECT_EQ(Check(66), B::Block);
  EXPECT_EQ(Check(67, {1001}), B::BlockedFrom);
  EXPECT_EQ(Check(67, {5}), B::None);
  rooms().players.push_back(Human(67, 1, false));  // a dropped player coming back
  EXPECT_EQ(Check(67), B::None);
}

TEST_F(EntryCheckTest, AResumeCannotRejoinOfflineOrAnUnlistedRoom) {
  std::vector<bool> answers;
  RPCManager::SetOfflineMode(true);
  runner->RunFrames(1);
  rooms().ResumeRoom("room-id", [&answers](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  RPCManager::SetOfflineMode(false);
  CurrentLobbyMode::SetMode(CurrentLobbyMode::Mode::Friends);
  rooms().ResumeRoom("room-id", [&answers](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace daifugo::onlinetest
