// The master's roster in a practice room: seats, fill-ins, spectators, the roster payload and
// the ready synchronisation's announcements.
#include <set>

#include "HubFixture.h"
#include "foundation/storage/SerializeUtil.h"
#include "services/AbsentRecords.h"
#include "services/AbsentScreens.h"
#include "services/Records.h"
#include "services/Screens.h"

namespace daifugo::onlinetest {
namespace {

using Records = RoomManager::Records;

std::vector<std::int32_t> Ids(const Records& list) {
  std::vector<std::int32_t> ids;
  for (const auto& r : list) ids.push_back(r->uniqueId());
  return ids;
}

TEST_F(HubTest, TheMasterSeatsItselfAndFillsTheFreeSeatsWithComputerPlayers) {
  EnterOfflineRoom();
  ASSERT_EQ(rooms().players.size(), 1u);
  EXPECT_EQ(rooms().players[0]->uniqueId(), 1001);
  EXPECT_EQ(rooms().players[0]->dfId(), 0);
  EXPECT_EQ(hub->state, RPCManager::State::IN_ROOM);
  rooms().StartGame();
  ASSERT_EQ(rooms().players.size(), 4u);
  std::set<std::int32_t> seats;
  std::set<std::int32_t> ids;
  for (const auto& r : rooms().players) {
    seats.insert(r->dfId());
    ids.insert(r->uniqueId());
  }
  EXPECT_EQ(seats, (std::set<std::int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(ids.size(), 4u);
  EXPECT_TRUE(rooms().IsCreatedPlayers());
  EXPECT_EQ(
      rooms().players[1]->name(),
      PlayerInfo::NpcName(0x7FFFFFFF - rooms().players[1]->uniqueId(), DfRule::EnumAI::Normal));
}

TEST_F(HubTest, UpdateAudienceSeatsTheSpectatorOnTheBestRankedOfflineSeat) {
  EnterOfflineRoom();
  Records& players = rooms().players;
  players.push_back(Npc(0, 1));
  players.push_back(Human(55, 2, false));
  players.push_back(Human(66, 3, true));
  rooms().audiences.push_back(Human(77, -1, true));
  match.ranks = {{1, DfGameRank::DAIFUGO}, {2, DfGameRank::HINMIN}};
  EXPECT_FALSE(rooms().IsUpdatedAudience());
  rooms().UpdateAudience();
  EXPECT_EQ(Ids(players), (std::vector<std::int32_t>{1001, 77, 66}));
  EXPECT_EQ(players[1]->dfId(), 1);
  EXPECT_TRUE(rooms().audiences.empty());
  EXPECT_TRUE(rooms().IsUpdatedAudience());
}

TEST_F(HubTest, BetweenRoundsALeavingHumanWithoutSpectatorFreesHisSeat) {
  EnterOfflineRoom();
  rooms().players.push_back(Human(55, 1, false));
  EXPECT_TRUE(rooms().UpdatePlayersOnDisconnect());
  EXPECT_EQ(Ids(rooms().players), (std::vector<std::int32_t>{1001}));
  EXPECT_EQ(rooms().GetDfIdNotUsed(), 1);
}

TEST_F(HubTest, ASeatRequestOutsideARoundIsAnsweredFalseAndChangesNothing) {
  EnterOfflineRoom();
  rooms().players.push_back(Npc(1, 1));
  rooms().audiences.push_back(Human(77, -1, true));
  std::vector<bool> answers;
  rooms().onResultChangeFromAudience.Add([&answers](bool b) { answers.push_back(b); });
  rooms().ChangeFromAudienceRPC(1001, PlayerInfo::CreateNpcId(1));
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_EQ(rooms().audiences.size(), 1u);
  hub->state = RPCManager::State::IN_GAME;
  // An online member's seat is never taken, only a computer player's or a dropped one's.
  rooms().players.push_back(Human(88, 2, true));
  rooms().ChangeFromAudienceRPC(77, 88);
  EXPECT_EQ(Ids(rooms().players),
            (std::vector<std::int32_t>{1001, PlayerInfo::CreateNpcId(1), 88}));
  EXPECT_EQ(rooms().audiences.size(), 1u);
  // A seat holder that is gone: any computer player's seat.
  rooms().ChangeFromAudienceRPC(77, 12345);
  EXPECT_EQ(Ids(rooms().players), (std::vector<std::int32_t>{1001, 77, 88}));
  EXPECT_EQ(rooms().players[1]->dfId(), 1);
  EXPECT_TRUE(rooms().audiences.empty());
}

TEST_F(HubTest, AStepDownWithoutAWaitingSpectatorIsIgnored) {
  EnterOfflineRoom();
  rooms().ChangeToAudience();
  EXPECT_EQ(Ids(rooms().players), (std::vector<std::int32_t>{1001}));
  rooms().audiences.push_back(Human(77, -1, true));
  rooms().ChangeToAudience();
  EXPECT_EQ(Ids(rooms().players), (std::vector<std::int32_t>{77}));
  EXPECT_EQ(rooms().players[0]->dfId(), 0);
  EXPECT_EQ(Ids(rooms().audiences), (std::vector<std::int32_t>{1001}));
  EXPECT_EQ(rooms().audiences[0]->dfId(), -1);
}

TEST_F(HubTest, ARosterReusesLeftoverRecordsAndDisposesTheSpectatorsOldOne) {
  EnterOfflineRoom();
  Records& players = rooms().players;
  players.push_back(Npc(2, 1));
  rooms().audiences.push_back(Human(1001, -1, true));  // seats and spectators as sent
  const PlayerInfo* npcObject = players[1].get();
  // The master's roster after the spectator took the computer player's seat.
  Records theirs = {Human(1001, 0, true), Human(1001, 1, true)};
  theirs[1]->SetPc({0, "4242", {}}, 1);
  Records keep = players;
  Records keepAudiences = rooms().audiences;
  players = theirs;
  rooms().audiences.clear();
  const std::string roster = rooms().WritePlayers();
  players = keep;
  rooms().audiences = keepAudiences;
  int changes = 0;
  players[0]->onChange().Add([&changes] { ++changes; });
  rooms().ReadPlayers(roster);
  EXPECT_EQ(Ids(players), (std::vector<std::int32_t>{1001, 4242}));
  EXPECT_EQ(players[1].get(), npcObject);
  EXPECT_TRUE(rooms().audiences.empty());
  EXPECT_EQ(changes, 1);
}

TEST_F(HubTest, ADamagedRosterChangesNothing) {
  EnterOfflineRoom();
  const std::string good = rooms().WritePlayers();
  struct Case {
    const char* what;
    std::string text;
  };
  auto bytesOf = [](std::vector<std::uint8_t> b) {
    return SerializeUtil::Serialize([&b](BinaryWriter& w) { w.WriteBytes(b); });
  };
  const Case cases[] = {
      {"not base64", "%%%"},
      {"cut short", good.substr(0, good.size() - 8)},
      {"six seats", bytesOf({6, 0, 0, 0})},
      {"negative", bytesOf({0xFF, 0xFF, 0xFF, 0xFF})},
      {"spectators beyond the room", bytesOf({0, 0, 0, 0, 2, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    EXPECT_ANY_THROW(rooms().ReadPlayers(c.text)) << c.what;
    EXPECT_EQ(Ids(rooms().players), (std::vector<std::int32_t>{1001})) << c.what;
  }
}

TEST_F(HubTest, ANewcomerToAFullTableBetweenRoundsTakesTheBestComputerSeat) {
  EnterOfflineRoom();
  rooms().StartGame();
  match.ranks = {{1, DfGameRank::FUGO}, {2, DfGameRank::NONE}, {3, DfGameRank::DAIFUGO}};
  rooms().players.erase(rooms().players.begin());  // the own seat 0 stays held below
  rooms().players.insert(rooms().players.begin(), Human(999, 0, true));
  rooms().UpdatePlayers();  // the one member, the user, arrives
  const PlayerInfo* own = rooms().GetPlayerInfoOfUniqueId(1001);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->dfId(), 2);  // the unranked computer player's seat
  hub->state = RPCManager::State::IN_GAME;
  rooms().players.erase(std::find_if(rooms().players.begin(), rooms().players.end(),
                                     [](const auto& r) { return r->uniqueId() == 1001; }));
  rooms().players.push_back(Npc(3, 2));
  rooms().UpdatePlayers();
  EXPECT_TRUE(rooms().isAudience());
}

TEST_F(HubTest, AnnouncementsRaiseTheRoundOnlyUpToTheNextRoundAndALateCopyStartsNothing) {
  EnterOfflineRoom();
  match.hasGame = true;
  match.roundCount = 3;
  hub->state = RPCManager::State::IN_ROOM;  // round 3 has been played
  results().StartGameWithRoundRPC(3);       // late copies of the announcements before
  results().StartGameWithRoundRPC(2);
  EXPECT_EQ(results().roundCountNow, 3);
  EXPECT_EQ(hub->state, RPCManager::State::IN_ROOM);
  results().StartGameWithRoundRPC(99);  // inflated: clamped to this client's next round
  EXPECT_EQ(results().roundCountNow, 4);
  EXPECT_EQ(hub->state, RPCManager::State::IN_GAME);
  match.hasGame = false;
  hub->state = RPCManager::State::IDLE;
  results().roundCountNow = 0;
  results().StartGameWithRoundRPC(2);  // a newcomer without an engine still starts
  EXPECT_EQ(results().roundCountNow, 1);
  EXPECT_EQ(hub->state, RPCManager::State::IDLE);  // after leaving: only the count changes
}

TEST_F(HubTest, OfflineTheReadyPressFillsTheSeatsAndStartsAtOnce) {
  EnterOfflineRoom();
  results().StartGameSyncOtherPlayers();
  EXPECT_EQ(rooms().players.size(), 4u);
  EXPECT_EQ(hub->state, RPCManager::State::IN_GAME);
  EXPECT_EQ(results().roundCountNow, 1);
}

TEST_F(HubTest, EveryoneReadyOrGoneIsReadyAll) {
  EnterOfflineRoom();
  rooms().players.push_back(Npc(0, 1));
  rooms().players.push_back(Human(55, 2, false));
  EXPECT_FALSE(results().IsReadyAll());  // the user is not ready yet
  PlayerInfo::UpdateReadyOwn(hub->net(), true);
  runner->RunFrames(2);
  EXPECT_TRUE(rooms().players[0]->isReady());
  EXPECT_TRUE(results().IsReadyAll());
}

// A seated member who stays not ready through the waiting room's countdown holds nobody up;
// one who presses ready in time, or leaves, is no longer counted; a new wait starts afresh.
TEST_F(HubTest, AMemberNotReadyThroughTheCountdownCountsAsGone) {
  EnterOfflineRoom();
  PlayerInfo::UpdateReadyOwn(hub->net(), true);
  runner->RunFrames(2);
  rooms().players.push_back(Human(55, 1, true));
  rooms().players.push_back(Human(66, 2, true));
  const double kCountdown = ResultManager::kReadySeconds;
  EXPECT_FALSE(results().IsReadyOrLateAll(100.0));
  EXPECT_FALSE(results().IsReadyOrLateAll(100.0 + kCountdown - 0.1));
  rooms().players[2]->SetOnline(false);  // 66 left; 55 is still waited for
  EXPECT_FALSE(results().IsReadyOrLateAll(100.0 + kCountdown - 0.05));
  rooms().players[2]->SetOnline(true);  // 66 is back: his countdown starts again
  EXPECT_FALSE(results().IsReadyOrLateAll(100.0 + kCountdown));
  EXPECT_TRUE(results().IsReadyOrLateAll(100.0 + 2 * kCountdown));
  EXPECT_FALSE(results().IsReadyAll()) << "the strict test still sees them not ready";
}

// The way from a room to the result screen: the room and the connection are left, no resume
// record stays, and the result scene loads on this client alone.
TEST_F(HubTest, GoingToTheResultLeavesTheRoomClearsTheResumeRecordAndLoadsTheResult) {
  struct ResultRecords : services::AbsentRecords {
    int cleared = 0;
    void ClearResumeData() override { ++cleared; }
  };
  struct ResultScreens : services::AbsentScreens {
    std::vector<std::string> loads;
    void LoadLevel(const std::string& scene, bool networked, bool interstitial) override {
      loads.push_back(scene + (networked ? " networked" : "") + (interstitial ? " ad" : ""));
    }
  };
  // They outlive the test's engine, which the fixture ends after the test.
  static ResultRecords records;
  static ResultScreens screens;
  services::Services::Install(&records);
  services::Services::Install(&screens);
  EnterOfflineRoom();
  results().StartGameSyncOtherPlayers();
  ASSERT_EQ(hub->state, RPCManager::State::IN_GAME);
  const int finishedBefore = match.finished;
  screens.loads.clear();
  results().GoToGameResult();
  runner->RunFrames(3);
  EXPECT_EQ(hub->state, RPCManager::State::IDLE);
  EXPECT_GT(match.finished, finishedBefore);
  EXPECT_EQ(msm().state(), MasterServerManager::State::Disconnect);
  EXPECT_FALSE(results().IsWaiting());
  EXPECT_EQ(records.cleared, 1);
  EXPECT_EQ(screens.loads, std::vector<std::string>{"GameResult"});
  EXPECT_TRUE(server.inGame.empty()) << "a disconnect asked for is no lost connection";
}

}  // namespace
}  // namespace daifugo::onlinetest
