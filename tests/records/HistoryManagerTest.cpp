// The history store: rounds and their cap, the roster it follows, the players met, the game
// record's life and its file.
#include <gtest/gtest.h>

#include <fstream>

#include "HistoryFixture.h"
#include "foundation/storage/SaveManager.h"
#include "records/HistoryManager.h"

namespace daifugo {
namespace {

using testing::FakeMember;
using testing::Npc;
using testing::Pointers;

// Drives the history store through added rounds, roster updates, new games and restarts, then
// compares its public lists with the expected contents and order. Rounds made here carry a single
// player, whose id also serves as a mark of which copy of a round was kept. The tests steer the
// store through the fixture's fake online play and fixed clock. Restart destroys the store and
// reads the file into a new one, so a reference taken before it must not be used after it.
PlayData Round(std::int32_t round, std::int32_t playerId = 1) {
  PlayData d;
  d.gameId = "g";
  d.round = round;
  d.playerList.push_back({playerId, "p", 0});
  return d;
}

// Keeps the stored order, so one comparison checks both which rounds are held and that they are
// sorted.
std::vector<std::int32_t> Rounds(const HistoryManager& h) {
  std::vector<std::int32_t> rounds;
  for (const PlayData& d : h.playDatas) rounds.push_back(d.round);
  return rounds;
}

// The order matters as much as the ids: the player met longest ago comes first and the latest one
// last.
std::vector<std::string> MetIds(const HistoryManager& h) {
  std::vector<std::string> ids;
  for (const HistoryPlayer& p : h.playersHistory) ids.push_back(p.uniqueId);
  return ids;
}

class HistoryManagerTest : public testing::HistoryFixture {};

TEST_F(HistoryManagerTest, RoundsStaySortedAndTheNewest99Remain) {
  // Added out of order on purpose: 3, 1, 2 must be stored as 1, 2, 3.
  for (int round : {3, 1, 2}) history().AddPlayData(Round(round), false);
  EXPECT_EQ(Rounds(history()), (std::vector<std::int32_t>{1, 2, 3}));
  for (int round = 4; round <= 99; ++round) history().AddPlayData(Round(round), false);
  ASSERT_EQ(history().playDatas.size(), 99u);
  // The store is full with 1 to 99, so adding 100 drops round 1 and leaves 2 to 100.
  history().AddPlayData(Round(100), false);
  ASSERT_EQ(history().playDatas.size(), 99u);
  EXPECT_EQ(history().playDatas.front().round, 2);
  EXPECT_EQ(history().playDatas.back().round, 100);
}

TEST_F(HistoryManagerTest, AStoredRoundIsReplacedOnlyWhenOverwriting) {
  history().AddPlayData(Round(1, 10), false);
  // Without the overwrite flag the second round 1 is ignored: player 10 stays and 20 is never
  // stored.
  history().AddPlayData(Round(1, 20), false);
  ASSERT_EQ(history().playDatas.size(), 1u);
  EXPECT_NE(history().playDatas[0].GetPlayer(10), nullptr);
  history().AddPlayData(Round(1, 30), true);
  ASSERT_EQ(history().playDatas.size(), 1u);
  EXPECT_NE(history().playDatas[0].GetPlayer(30), nullptr);
}

TEST_F(HistoryManagerTest, FinishReplacesAnEqualRoundOnlyOnTheMasterClient) {
  std::vector<FakeMember> members = {{1, 0, "a"}, {2, 1, "b"}};
  const auto game = testing::FinishedGame({DfGameRank::DAIHINMIN, DfGameRank::DAIFUGO}, {}, 1);
  history().AddPlayData(Round(1, 77), false);  // the master's round arrived first
  // A client that is not the master must leave the stored round with player 77 alone, yet its
  // current round is still cleared.
  online_.master = false;
  history().CreatePlayData(Pointers(members));
  history().FinishPlayData(*game);
  EXPECT_FALSE(history().playDataCurrent);
  EXPECT_NE(history().playDatas[0].GetPlayer(77), nullptr);

  online_.master = true;
  // The first finish cleared the current round, so it has to be created again before the master
  // can finish it.
  history().CreatePlayData(Pointers(members));
  history().FinishPlayData(*game);
  ASSERT_EQ(history().playDatas.size(), 1u);
  EXPECT_EQ(history().playDatas[0].playerList[0].uniqueId, 2);  // scored, in rank order
  EXPECT_EQ(Restart().playDatas, std::vector<PlayData>{history().playDatas});
}

TEST_F(HistoryManagerTest, RosterSpectatorsAndPlayersMet) {
  std::vector<FakeMember> seated = {{1, 0, "one"}, {100, 1, "me"}, {Npc(0), 2, "cpu"}};
  std::vector<FakeMember> watching = {{5, -1, "A"}};
  history().UpdatePlayers(Pointers(seated), Pointers(watching));
  ASSERT_EQ(history().audiences.size(), 1u);

  // A stays as he is; B is added and met; every seated player is met again.
  watching = {{5, -1, "A renamed"}, {6, -1, "B"}};
  // Spectator 5 is already listed, so he keeps the name "A" and is not met again. Player 1 moves
  // behind 5, then 6 is added, which gives 5, 1, 6.
  history().UpdatePlayers(Pointers(seated), Pointers(watching));
  EXPECT_EQ(history().audiences, (std::vector<HistoryData::Audience>{{5, "A"}, {6, "B"}}));
  EXPECT_EQ(MetIds(history()), (std::vector<std::string>{"5", "1", "6"}));

  // A moves to a seat and loses his spectator entry.
  seated.push_back({5, 3, "A seated"});
  watching = {{6, -1, "B"}};
  // Seated players are met in list order. From 5, 1, 6, meeting 1 gives 5, 6, 1, and meeting 5
  // then gives 6, 1, 5.
  history().UpdatePlayers(Pointers(seated), Pointers(watching));
  EXPECT_EQ(history().audiences, (std::vector<HistoryData::Audience>{{6, "B"}}));
  // The user (100) and the computer never appear among the players met.
  EXPECT_EQ(MetIds(history()), (std::vector<std::string>{"6", "1", "5"}));
}

TEST_F(HistoryManagerTest, MeetingAgainMovesToTheEndAndKeepsTheFirstName) {
  history().AddPlayerHistory(1, "first");
  history().AddPlayerHistory(2, "two");
  // The clock moves between the meetings so that the update times show which entry was touched:
  // player 1 gets the new time and player 2 keeps the old one.
  clock_.Set(testing::FixedClock::kSample + 10'000'000);
  history().AddPlayerHistory(1, "second");
  ASSERT_EQ(MetIds(history()), (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(history().playersHistory[1].name, "first");
  EXPECT_EQ(history().playersHistory[1].updateTime, testing::FixedClock::kSample + 10'000'000);
  EXPECT_EQ(history().playersHistory[0].updateTime, testing::FixedClock::kSample);
}

TEST_F(HistoryManagerTest, TheHundredthPlayerMetPushesOutTheOldest) {
  for (int id = 1; id <= 99; ++id) history().AddPlayerHistory(id, "p");
  EXPECT_EQ(history().playersHistory.size(), 99u);
  // Ids 1 to 99 fill the list, so 1000 pushes out "1" and "2" becomes the oldest.
  history().AddPlayerHistory(1000, "new");
  ASSERT_EQ(history().playersHistory.size(), 99u);
  EXPECT_EQ(history().playersHistory.front().uniqueId, "2");
  EXPECT_EQ(history().playersHistory.back().uniqueId, "1000");
}

TEST_F(HistoryManagerTest, InitGameKeepsTheRecordOfTheSameGameAndStartsANewOne) {
  online_.mode = services::LobbyMode::Friends;
  history().InitGame("room-1");
  history().AddPlayData(Round(1), false);
  history().AddReportResult("free_total", 4);
  // Results under the same name add up within a game: 4 and 3 become one entry of 7.
  history().AddReportResult("free_total", 3);
  history().audiences.push_back({9, "x"});
  history().ClearResumeData();
  // Gives the next InitGame a log to clear; the log goes even when the game id is the same and the
  // rounds stay.
  LogManager::instance().AddLog("XYZ", "1");

  history().InitGame("room-1");
  EXPECT_TRUE(history().hasResumeData);
  EXPECT_FALSE(LogManager::instance().GetLog());
  EXPECT_EQ(history().playDatas.size(), 1u);
  EXPECT_EQ(history().rankingReportResults,
            (std::vector<RankingReportResult>{{"free_total", "room-1", 7}}));
  EXPECT_EQ(history().lastMode, services::LobbyMode::Friends);
  EXPECT_TRUE(history().CheckSameRoomId("room-1"));

  online_.mode = services::LobbyMode::Zenkoku;
  // Sets a rule first, so that the check for an empty one after the change of room proves a reset.
  history().SetRule(DfRule());
  history().InitGame("room-2");
  EXPECT_TRUE(history().playDatas.empty());
  EXPECT_TRUE(history().rankingReportResults.empty());
  EXPECT_TRUE(history().audiences.empty());
  EXPECT_FALSE(history().lastRule);
  EXPECT_EQ(history().lastMode, services::LobbyMode::Zenkoku);
}

TEST_F(HistoryManagerTest, TheFileKeepsEverythingButTheCurrentRoundAndRule) {
  history().InitGame("");
  history().AddPlayData(Round(2, 1234567), false);
  // The negative result here and the negative spectator id below check that signs survive the
  // file.
  history().AddReportResult("event_202612", -2);
  history().AddPlayerHistory(42, "forty-two");
  history().audiences.push_back({-7, "negative id"});
  history().SetRule(DfRule());
  history().playDataCurrent = Round(3);
  history().Save();
  // Copies only the HistoryData part, because Restart destroys the manager it comes from.
  const HistoryData saved = history();

  HistoryManager& loaded = Restart();
  EXPECT_EQ(static_cast<const HistoryData&>(loaded), saved);
  EXPECT_EQ(loaded.gameId, "");
  EXPECT_FALSE(loaded.playDataCurrent);
  EXPECT_FALSE(loaded.lastRule);
}

// A password room re-entered by id after a restart still shows its word: the word is kept
// with the resume record, and a file from before the word was kept still loads.
TEST_F(HistoryManagerTest, ThePasswordRoomsWordOutlivesARestartAndOldFilesStillLoad) {
  online_.mode = services::LobbyMode::Password;
  online_.password = "さくら";
  history().InitGame("room-p");
  EXPECT_EQ(history().password, "さくら");
  // No Save is called before this restart, so InitGame itself must have written the word to the
  // file.
  HistoryManager& loaded = Restart();
  EXPECT_EQ(loaded.password, "さくら");
  // The rejoin by id has no typed word: the stored one stays.
  online_.password.clear();
  loaded.InitGame("room-p");
  EXPECT_EQ(Restart().password, "さくら");
  // Another room, or another mode, has its own word or none.
  Restart().InitGame("room-q");
  EXPECT_EQ(history().password, "");
  online_.password = "もみじ";
  online_.mode = services::LobbyMode::Friends;
  // The room is unchanged, but a typed word is present this time and replaces the stored empty
  // one.
  history().InitGame("room-q");
  EXPECT_EQ(history().password, "もみじ");

  // The form before the word: everything up to the lobby mode.
  history().password.clear();
  // The word must be empty when saved: the tail is then exactly two bytes, the version and the
  // length, and cutting two bytes gives the old form.
  history().Save();
  std::vector<std::uint8_t> old = SaveManager::Load(HistoryManager::KEY_HISTORY_PLAYERS);
  old.resize(old.size() - 2);
  SaveManager::Save(HistoryManager::KEY_HISTORY_PLAYERS, old);
  HistoryManager& fromOld = Restart();
  EXPECT_EQ(fromOld.gameId, "room-q");
  EXPECT_EQ(fromOld.lastMode, services::LobbyMode::Friends);
  EXPECT_TRUE(fromOld.hasResumeData);
  EXPECT_EQ(fromOld.password, "");
}

TEST_F(HistoryManagerTest, AMissingOrDamagedFileStartsAnEmptyHistory) {
  history().InitGame("room");
  history().AddPlayerHistory(42, "p");
  history().Save();
  const std::vector<std::uint8_t> good = SaveManager::Load(HistoryManager::KEY_HISTORY_PLAYERS);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Cutting one byte leaves a version with no word length, which must be refused, unlike the old
  // form where both bytes are gone.
  std::vector<Case> cases = {
      {"empty", {}},
      {"cut short", {good.begin(), good.end() - 1}},
      {"garbage", std::vector<std::uint8_t>(64, 0xFF)},
  };
  // The lobby mode comes before the tail (its version byte and the empty word's length).
  std::vector<std::uint8_t> badMode = good;
  ASSERT_GE(badMode.size(), 3u);
  // Counted from the end, the length is at size - 1, the version at size - 2 and the mode at size
  // - 3.
  badMode[badMode.size() - 3] = 4;
  cases.push_back({"tail version 0", good});
  cases.back().bytes[good.size() - 2] = 0;
  cases.push_back({"mode 4", badMode});
  for (const Case& c : cases) {
    SaveManager::Save(HistoryManager::KEY_HISTORY_PLAYERS, c.bytes);
    // Destroying the old store must not write the file, or its contents would replace the bytes
    // just saved and the case would test nothing.
    HistoryManager& loaded = Restart();
    EXPECT_EQ(static_cast<const HistoryData&>(loaded), HistoryData()) << c.what;
    EXPECT_EQ(loaded.lastMode, services::LobbyMode::Standalone) << c.what;
  }
  HistoryManager::Clear();
  // Checked before the restart, so the result depends on Clear alone and not on what a new store
  // does.
  EXPECT_FALSE(SaveManager::Exists(HistoryManager::KEY_HISTORY_PLAYERS));
  EXPECT_EQ(static_cast<const HistoryData&>(Restart()), HistoryData());
}

TEST_F(HistoryManagerTest, TheLastRoundOfAPlayerIsTheNewestWithHim) {
  history().AddPlayData(Round(1, 5), false);
  history().AddPlayData(Round(2, 6), false);
  history().AddPlayData(Round(3, 5), false);
  // Stops the test on null before the next line dereferences the pointer; a player found in no
  // round, such as 7, gives null.
  ASSERT_NE(history().GetPlayDataLast(5), nullptr);
  EXPECT_EQ(history().GetPlayDataLast(5)->round, 3);
  EXPECT_EQ(history().GetPlayDataLast(6)->round, 2);
  EXPECT_EQ(history().GetPlayDataLast(7), nullptr);
}

}  // namespace
}  // namespace daifugo
