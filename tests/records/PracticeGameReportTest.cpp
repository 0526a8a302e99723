// A practice game of computer players through the history store and the action log: three
// rounds scored and stored, a restart that reads the same history back, and the game report
// the local game server keeps with the round count and the log.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

#include "ServerFixture.h"
#include "records/HistoryManager.h"
#include "records/LogManager.h"
#include "rules/DfAISelfPlay.h"
#include "rules/RuleString.h"

namespace daifugo {
namespace {

using testing::FakeMember;

// Computer players in every seat; the table's calls into the records made at the same points.
class RecordedSelfPlay : public DfAISelfPlay {
 public:
  // Keeps a reference to the caller's roster, not a copy: points changed between rounds reach the
  // next CreatePlayData, and the vector has to outlive this object.
  RecordedSelfPlay(std::vector<FakeMember>& members) : DfAISelfPlay(20261219), members_(members) {}

  void onEvent(DfGame::EventId id) override {
    // The base class handles the event first, so the records see the game as it stands afterwards.
    DfAISelfPlay::onEvent(id);
    const DfGame& g = *game();
    HistoryManager& history = *HistoryManager::instance();
    LogManager& log = LogManager::instance();
    switch (id) {
      case DfGame::EventId::START_ROUND:
        history.SetRule(g.rule);
        history.CreatePlayData(players());
        log.AddStartRound(g, players());
        break;
      case DfGame::EventId::START_SWAP:
        log.AddStartSwap(g, players());
        break;
      case DfGame::EventId::MELD:
        log.AddAction(DfGame::Action::MELD, g.MeldLast(), Seat(*g.playerCurrent), 0.0f);
        break;
      case DfGame::EventId::PASS:
        log.AddAction(DfGame::Action::PASS, nullptr, Seat(*g.playerCurrent), 0.0f);
        break;
      case DfGame::EventId::END_ROUND:
        // The log line and the stored scores both come from the same finished game, so END lines
        // and stored rounds grow together, one each per round.
        log.AddEndRound(g, players());
        history.FinishPlayData(g);
        break;
      default:
        break;
    }
  }

  std::optional<DfGame::CardList> getCards(int actionId, DfPlayer& player, int num,
                                           DfGame::GetCardsType type) override {
    auto cards = DfAISelfPlay::getCards(actionId, player, num, type);
    // An empty optional means no cards were chosen yet, so nothing is logged; an answer is logged
    // once and passed on unchanged.
    if (cards) LogManager::instance().AddCards(type, num, *cards, Seat(player), 0.0f);
    return cards;
  }

 private:
  std::vector<services::RoomMember*> players() { return testing::Pointers(members_); }
  // Finds the roster member by engine seat id. A seat without a member gives null, for which the
  // log writes no action line.
  const FakeMember* Seat(const DfPlayer& seat) const {
    for (const FakeMember& m : members_) {
      if (m.dfId() == seat.id) return &m;
    }
    return nullptr;
  }
  std::vector<FakeMember>& members_;
};

// One row of the server's game_reports table, with the columns in the order the query selects
// them.
struct StoredReport {
  int mode = 0;
  std::string gameId;
  int rounds = 0;
  std::string rule;
  std::string action;
};

// Reads the server's database file directly and read-only, so the tests check what was really
// stored, not what the client believes. A database that cannot be opened or queried gives an empty
// list, which the size checks then catch.
std::vector<StoredReport> StoredReports(const std::filesystem::path& db) {
  sqlite3* handle = nullptr;
  std::vector<StoredReport> reports;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite normally hands out a handle even when opening fails, so it is closed on this path
    // too.
    sqlite3_close(handle);
    return reports;
  }
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(handle, "SELECT game_mode, game_id, round_cnt, rule, action FROM game_reports",
                     -1, &select, nullptr);
  const auto text = [&](int column) {
    const unsigned char* value = sqlite3_column_text(select, column);
    // Copied at once because SQLite's pointer is valid only until the next step; a NULL column
    // becomes an empty string.
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
  };
  // After a failed prepare the statement is still null, so the loop is skipped, and finalizing
  // null does nothing.
  while (select != nullptr && sqlite3_step(select) == SQLITE_ROW) {
    reports.push_back(
        {sqlite3_column_int(select, 0), text(1), sqlite3_column_int(select, 2), text(3), text(4)});
  }
  sqlite3_finalize(select);
  sqlite3_close(handle);
  return reports;
}

class PracticeGameReportTest : public testing::ServerFixture {};

TEST_F(PracticeGameReportTest, ThreeRoundsAreStoredReloadedAndReported) {
  SignIn("device-practice-1");
  online_.mode = services::LobbyMode::Standalone;
  std::vector<FakeMember> members = {{online_.userId, 0, "me"},
                                     {testing::Npc(0), 1, "cpu1"},
                                     {testing::Npc(1), 2, "cpu2"},
                                     {testing::Npc(2), 3, "cpu3"}};
  HistoryManager& history = *HistoryManager::instance();
  history.InitGame("practice-room");

  RecordedSelfPlay play(members);
  play.afterRound = [&](const DfGame&) {
    // The roster takes the running totals of the last round before the next begins.
    for (FakeMember& m : members) m.point_ = history.playDatas.back().GetPlayer(m.id_)->pointOfGame;
  };
  play.PlayGame(DfRule(), 3);

  ASSERT_EQ(history.playDatas.size(), 3u);
  // Keyed by id because playerList is sorted by rank and its order changes from round to round.
  std::map<std::int32_t, std::int32_t> totals;
  for (const PlayData& round : history.playDatas) {
    EXPECT_EQ(round.mode, services::LobbyMode::Standalone);
    EXPECT_EQ(round.gameId, "practice-room");
    std::int32_t sum = 0;
    for (const PlayData::Player& p : round.playerList) {
      totals[p.uniqueId] += p.pointOfRound();
      EXPECT_EQ(p.pointOfGame, totals[p.uniqueId]);
      // Adds rank points only: four seats always share 4 + 3 + 2 + 1 = 10, while the bonus depends
      // on who climbed from the previous round.
      sum += p.pointOfRank;
    }
    EXPECT_EQ(sum, 4 + 3 + 2 + 1);
  }
  EXPECT_EQ((std::vector<std::int32_t>{history.playDatas[0].round, history.playDatas[1].round,
                                       history.playDatas[2].round}),
            (std::vector<std::int32_t>{1, 2, 3}));
  ASSERT_TRUE(LogManager::instance().GetLog());
  EXPECT_EQ(LogManager::instance().GetLog()->roundCount, 3);
  // Copied now because the accepted report clears the log, and the stored action is compared with
  // this text later.
  const std::string logText = LogManager::instance().GetLog()->log;

  // The next run of the app reads the same history back.
  const HistoryData stored = history;
  engine::Object::Destroy(&history.object());
  // Destruction completes only while the driver runs. Waiting for existing() to become null
  // ensures that instance() builds a new store, which has to load its data, instead of returning
  // the old one.
  driver_.RunUntil([] { return HistoryManager::existing() == nullptr; }, 10);
  HistoryManager& reloaded = *HistoryManager::instance();
  EXPECT_EQ(static_cast<const HistoryData&>(reloaded), stored);
  // The rule is set on the new store before sending, and the report's rule column is compared with
  // it below. The action log was not destroyed with the store, so its three rounds are still there
  // to send.
  reloaded.SetRule(DfRule());

  Finish(reloaded.SendGameReport());
  EXPECT_FALSE(LogManager::instance().GetLog());  // accepted: cleared
  const std::vector<StoredReport> reports = StoredReports(folder_.path() / "game.db");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].mode, 4);
  EXPECT_EQ(reports[0].gameId, "practice-room");
  EXPECT_EQ(reports[0].rounds, 3);
  EXPECT_EQ(reports[0].rule, RuleString::Create(DfRule()));
  EXPECT_EQ(reports[0].action, logText);
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(reports[0].action.rfind("ver1.1\n", 0), 0u);
  EXPECT_NE(reports[0].action.find(",STRT,"), std::string::npos);
  EXPECT_NE(reports[0].action.find(",SWP,"), std::string::npos);
  EXPECT_NE(reports[0].action.find(",MLD,"), std::string::npos);
  EXPECT_NE(reports[0].action.find(",CRD,"), std::string::npos);

  // Without a log nothing is sent.
  Finish(reloaded.SendGameReport());
  // Still one row: the log was cleared by the accepted report, so the second call adds nothing.
  EXPECT_EQ(StoredReports(folder_.path() / "game.db").size(), 1u);
}

TEST_F(PracticeGameReportTest, ARefusedReportKeepsTheLogForTheNextOne) {
  SignIn("device-practice-2");
  HistoryManager& history = *HistoryManager::instance();
  history.InitGame("room");
  LogManager::instance().AddLog("XYZ", "1");
  const auto game = testing::FinishedGame({DfGameRank::DAIFUGO, DfGameRank::DAIHINMIN});
  std::vector<FakeMember> members = {{online_.userId, 0, "me"}};
  // This END line raises the round count to 1, the number expected in the stored report after the
  // retry.
  LogManager::instance().AddEndRound(*game, testing::Pointers(members));

  // A report the server refuses leaves the log in place.
  history.gameId = std::string(200, 'x');
  Finish(history.SendGameReport());
  EXPECT_TRUE(ErrorController::loaded());
  // The log must survive the refusal, since the second report is built from it.
  ASSERT_TRUE(LogManager::instance().GetLog());

  SignIn("device-practice-2");
  history.gameId = "room";
  Finish(history.SendGameReport());
  EXPECT_FALSE(LogManager::instance().GetLog());
  const std::vector<StoredReport> reports = StoredReports(folder_.path() / "game.db");
  // One row proves two things: the refused attempt stored nothing, and the retry with a valid game
  // id was stored with the round it still carried.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rounds, 1);
  EXPECT_EQ(reports[0].mode, 1);
}

}  // namespace
}  // namespace daifugo
