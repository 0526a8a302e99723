// The ranking requests against the local game server: the masters it sends, the scores it
// stores per period, their order among everybody and among friends, the user's own rank and
// the bound on a reported score.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "ServerFixture.h"
#include "records/ConnectorGetRankingResult.h"
#include "records/HistoryManager.h"
#include "records/RankingManager.h"
#include "rules/RuleString.h"
#include "server/DeviceClock.h"

namespace daifugo {
namespace {

using RuleType = RankingManager::RuleType;
using TimeType = RankingManager::TimeType;

const std::string kDefaultRule = RuleString::Create(DfRule());
// Points under this rule and the next count only for the rankings without a rule, since the
// default event has kDefaultRule. The tests expect 10 points to be accepted here and 11 to be
// refused.
const std::string kFiveSeats = "ATYMfKsKTkA8IAnBEcEA";
const std::string kTwoSeats = "ATYMvKoKTkA8IAnBEcEA";

std::string MonthId(const std::string& ranking, int monthsBack) {
  using namespace std::chrono;
  const year_month_day today{floor<days>(DeviceClock::LocalNow())};
  // The day is dropped before months are taken off, so the 31st makes no invalid date and the year
  // turns by itself: one month back from January 2026 gives "free_202512".
  const year_month ym = today.year() / today.month() - months(monthsBack);
  char text[32];
  std::snprintf(text, sizeof text, "%s_%04d%02u", ranking.c_str(), static_cast<int>(ym.year()),
                static_cast<unsigned>(ym.month()));
  return text;
}

class RankingServerTest : public testing::ServerFixture {
 protected:
  RankingManager& rankings() { return *RankingManager::instance(); }

  // One round's points reported as the table does it: on success, credited in the history to
  // every open master without a rule or with the room's rule.
  void Report(const std::string& rule, std::int32_t points) {
    // Set only by the success callback, so a refused report fails this helper; refusals are tested
    // with ReportScore directly. The callback refers to these locals, so Finish has to run the
    // task to its end before they go.
    bool done = false;
    Finish(rankings().ReportScore(rule, points, [&] {
      done = true;
      for (const RankingMasterData& m : rankings().masters) {
        if (m.isOpen() && (!m.hasRule() || m.ruleString == rule)) {
          HistoryManager::instance()->AddReportResult(m.rankingId, points);
        }
      }
    }));
    EXPECT_TRUE(done);
  }

  RankingData Load(const std::string& rankingId, RankingData::FilteringType filter, int rows) {
    // `rankingId` must be among the current masters, so sign in first: the check records a failure
    // but does not stop, and the iterator is dereferenced after it.
    const auto found =
        std::find_if(rankings().masters.begin(), rankings().masters.end(),
                     [&](const RankingMasterData& m) { return m.rankingId == rankingId; });
    EXPECT_NE(found, rankings().masters.end()) << rankingId;
    RankingData loaded;
    Finish(rankings().LoadRanking(*found, filter, rows, [&](const RankingData& d) { loaded = d; }));
    return loaded;
  }

  static std::vector<std::pair<std::string, int>> Scores(const RankingData& data) {
    std::vector<std::pair<std::string, int>> out;
    for (const RankingPlayer& p : data.players) out.emplace_back(p.name, p.point);
    return out;
  }
};

TEST_F(RankingServerTest, TheStatusAnswerBringsTheDefaultMasters) {
  SignIn("device-ranking-a");
  std::vector<std::string> ids;
  for (const RankingMasterData& m : rankings().masters) ids.push_back(m.rankingId);
  EXPECT_EQ(ids, (std::vector<std::string>{MonthId("event", 0), MonthId("event", 1),
                                           MonthId("event", 2), MonthId("free", 0),
                                           MonthId("free", 1), MonthId("free", 2), "free_total"}));
  EXPECT_TRUE(rankings().hasEvent());
  EXPECT_TRUE(rankings().IsEventRule(kDefaultRule));
  EXPECT_FALSE(rankings().IsEventRule(kFiveSeats));
  for (const auto& [ruleType, timeType, id] :
       std::vector<std::tuple<RuleType, TimeType, std::string>>{
           {RuleType::Free, TimeType::CurrentMonth, MonthId("free", 0)},
           {RuleType::Free, TimeType::LastMonth, MonthId("free", 1)},
           {RuleType::Free, TimeType::TwoMonthBefore, MonthId("free", 2)},
           {RuleType::Free, TimeType::Total, "free_total"},
           {RuleType::Event, TimeType::CurrentMonth, MonthId("event", 0)}}) {
    const RankingMasterData* master = rankings().GetRankingMaster(ruleType, timeType);
    ASSERT_NE(master, nullptr) << id;
    EXPECT_EQ(master->rankingId, id);
  }
  EXPECT_EQ(rankings().GetRankingMaster(RuleType::Event, TimeType::Total), nullptr);
  const std::vector<services::RankingMaster> seen = records_.Masters();
  // Seven masters are listed, three of them open: this month's event, this month's free ranking
  // and free_total. The ended months stay in the list and can still be looked up.
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const auto& m) { return m.isOpen; }), 3);
}

TEST_F(RankingServerTest, ScoresAreStoredPerPeriodAndReturnedInOrder) {
  SignIn("device-ranking-a");
  Report(kDefaultRule, 7);  // free and event rankings
  Report(kFiveSeats, 3);    // free rankings only
  // The history adds up per ranking: 7 + 3 = 10 in both free rankings, 7 alone in the event
  // ranking.
  EXPECT_EQ(
      HistoryManager::instance()->rankingReportResults,
      (std::vector<RankingReportResult>{
          {MonthId("event", 0), "", 7}, {MonthId("free", 0), "", 10}, {"free_total", "", 10}}));
  // Read before the next sign-in changes the user. The accounts of a and c share this name, as the
  // event rows below show, so users are told apart by id.
  const std::string first = AppServerData::instance().userName();

  SignIn("device-ranking-b");
  Report(kFiveSeats, 10);
  Report(kTwoSeats, 2);
  SignIn("device-ranking-c");
  Report(kDefaultRule, 1);

  // b has 10 + 2 = 12, a has 10 and c, who is signed in now, has 1. SignIn put c's id into
  // `online_.userId`.
  const RankingData free = Load("free_total", RankingData::FilteringType::All, 10);
  ASSERT_EQ(free.players.size(), 3u);
  EXPECT_EQ(free.players[0].point, 12);
  EXPECT_EQ(free.players[1].point, 10);
  EXPECT_EQ(free.players[2].point, 1);
  EXPECT_EQ(free.players[2].id, std::to_string(online_.userId));
  EXPECT_EQ(free.players[1].name, first);
  EXPECT_EQ((std::vector<int>{free.players[0].position, free.players[1].position,
                              free.players[2].position}),
            (std::vector<int>{1, 2, 3}));

  // The top row alone, then the user's own row after it.
  const RankingData top = Load("free_total", RankingData::FilteringType::All, 1);
  // The limit of 1 does not count the own row, which keeps its overall position 3 rather than
  // becoming the second.
  ASSERT_EQ(top.players.size(), 2u);
  EXPECT_EQ(top.players[0].point, 12);
  EXPECT_EQ(top.players[1].position, 3);

  const RankingData event = Load(MonthId("event", 0), RankingData::FilteringType::All, 10);
  // Only reports under the event's rule are here: 7 from a and 1 from c. b played by other rules
  // and has no row.
  EXPECT_EQ(Scores(event), (std::vector<std::pair<std::string, int>>{{first, 7}, {first, 1}}));
  EXPECT_TRUE(Load(MonthId("free", 1), RankingData::FilteringType::All, 10).players.empty());

  const RankingData friends = Load("free_total", RankingData::FilteringType::Friend, 10);
  ASSERT_EQ(friends.players.size(), 1u);
  EXPECT_EQ(friends.players[0].id, std::to_string(online_.userId));
  EXPECT_EQ(friends.players[0].point, 1);

  std::vector<RankingScoreData> own;
  auto& result = driver_.Add<ConnectorGetRankingResult>();
  Finish(result.Connect({"free_total", MonthId("event", 0), MonthId("free", 2)},
                        [&](const std::vector<RankingScoreData>& scores) { own = scores; }));
  // Each entry is ranking id, rank and points, in the order asked. A ranking in which the user has
  // no score is still answered, with rank 0 and 0 points.
  EXPECT_EQ(own,
            (std::vector<RankingScoreData>{
                {"free_total", 3, 1}, {MonthId("event", 0), 2, 1}, {MonthId("free", 2), 0, 0}}));
}

// Links of the friend graph written straight into the server's database, from both sides
// (1 friends, 2 sent, 3 received).
void Link(const std::filesystem::path& folder, int from, int to, int link, int back) {
  std::filesystem::path db;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().filename() == "game.db") db = entry.path();
  }
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
  // The server is running on the same database, so a lock it holds is waited out for up to two
  // seconds instead of failing the insert at once.
  sqlite3_busy_timeout(handle, 2000);
  // One statement writes both directions: Link(folder, 4, 3, 2, 3) inserts (4,3,2) and (3,4,3), so
  // neither side is stored without the other.
  const std::string sql = "INSERT INTO friend_links (user_id, other_id, link) VALUES (" +
                          std::to_string(from) + "," + std::to_string(to) + "," +
                          std::to_string(link) + "),(" + std::to_string(to) + "," +
                          std::to_string(from) + "," + std::to_string(back) + ")";
  EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(handle);
}

TEST_F(RankingServerTest, TheFriendsFilterRanksTheUserWithTheConfirmedFriendsDensely) {
  std::vector<int> ids;
  for (const auto& [device, points] :
       std::vector<std::pair<std::string, int>>{{"device-ranking-a", 6},
                                                {"device-ranking-b", 6},
                                                {"device-ranking-c", 9},
                                                {"device-ranking-d", 2}}) {
    SignIn(device);
    Report(kFiveSeats, points);
    // After the loop d is the signed-in user, and the rankings below are loaded from d's side.
    ids.push_back(online_.userId);
  }
  // d is friends with a and b and has asked c, who is no friend yet.
  Link(folder_.path(), ids[3], ids[0], 1, 1);
  Link(folder_.path(), ids[3], ids[1], 1, 1);
  // A request still pending must not count: c's 9 points would otherwise take first place in d's
  // friends ranking.
  Link(folder_.path(), ids[3], ids[2], 2, 3);
  const auto positions = [](const RankingData& data) {
    std::vector<std::pair<std::string, int>> out;
    for (const RankingPlayer& p : data.players) out.emplace_back(p.id, p.position);
    return out;
  };
  const std::string a = std::to_string(ids[0]), b = std::to_string(ids[1]),
                    d = std::to_string(ids[3]);
  // a and b tie with 6 points at position 1, and d follows at 2, not 3, because tied users take up
  // one position together. With a limit of one row, only a is kept from the tie before d's own
  // row.
  EXPECT_EQ(positions(Load("free_total", RankingData::FilteringType::Friend, 10)),
            (std::vector<std::pair<std::string, int>>{{a, 1}, {b, 1}, {d, 2}}));
  // The best row, then the user's own row after it.
  EXPECT_EQ(positions(Load("free_total", RankingData::FilteringType::Friend, 1)),
            (std::vector<std::pair<std::string, int>>{{a, 1}, {d, 2}}));
  // Everybody still sees everybody, by overall rank.
  EXPECT_EQ(Load("free_total", RankingData::FilteringType::All, 10).players.size(), 4u);
}

TEST_F(RankingServerTest, AScoreNoRoundOfTheRuleCanGiveIsRefused) {
  SignIn("device-ranking-a");
  Report(kTwoSeats, 4);  // a two-seat round gives at most 2 + 2
  // One point over each rule's bound, zero points, and a text that is no rule.
  for (const auto& [rule, points] : std::vector<std::pair<std::string, int>>{
           {kTwoSeats, 5}, {kFiveSeats, 11}, {kFiveSeats, 0}, {"not a rule", 1}}) {
    // A new client on the same account for each case, so that an error left by the case before
    // does not satisfy the check of `loaded()`.
    SignIn("device-ranking-a");
    bool finished = false;
    // A refusal still ends the task, so Finish passes; it shows in the callback not being called
    // and in the error controller.
    Finish(rankings().ReportScore(rule, points, [&] { finished = true; }));
    EXPECT_FALSE(finished) << rule << " " << points;
    EXPECT_TRUE(ErrorController::loaded()) << rule << " " << points;
  }
  SignIn("device-ranking-a");
  EXPECT_EQ(Scores(Load("free_total", RankingData::FilteringType::Friend, 10)).at(0).second, 4);
}

// Rankings from the server's settings: an ended event ranking is listed but takes no score.
class ConfiguredRankingServerTest : public RankingServerTest {
 protected:
  // The settings must be in `config_` before SetUp starts the server with it, hence the
  // constructor. A ranking's key and its period form the id, here "spring_total" and "all_total".
  ConfiguredRankingServerTest() {
    config_ =
        "ranking.spring.name = 春のイベント\n"
        "ranking.spring.rule = " +
        kFiveSeats +
        "\n"
        "ranking.spring.period = total\n"
        "ranking.spring.end = 2000-01-01 00:00:00\n"
        "ranking.all.period = total\n";
  }
};

TEST_F(ConfiguredRankingServerTest, SettingsDefineTheMasters) {
  SignIn("device-ranking-a");
  ASSERT_EQ(rankings().masters.size(), 2u);
  EXPECT_EQ(rankings().masters[0].rankingId, "all_total");
  const RankingMasterData& spring = rankings().masters[1];
  EXPECT_EQ(spring.rankingId, "spring_total");
  EXPECT_EQ(spring.name, "春のイベント");
  EXPECT_EQ(spring.ruleString, kFiveSeats);
  EXPECT_FALSE(spring.isOpen());
  EXPECT_FALSE(rankings().hasEvent());
  // The rule matches spring's, but that event ended in 2000, so the 9 points reach only all_total;
  // hasEvent() is false for the same reason.
  Report(kFiveSeats, 9);
  EXPECT_TRUE(Load("spring_total", RankingData::FilteringType::All, 10).players.empty());
  EXPECT_EQ(Load("all_total", RankingData::FilteringType::All, 10).players.at(0).point, 9);
}

// An all-time event that began long ago: its master starts with the event, so that it has no
// period of the ranking screen's buttons.
class OldEventRankingServerTest : public RankingServerTest {
 protected:
  OldEventRankingServerTest() {
    config_ = "ranking.old.rule = " + kDefaultRule +
              "\nranking.old.period = total\nranking.old.start = 2001-02-03 00:00:00\n";
  }
};

TEST_F(OldEventRankingServerTest, AnAllTimeEventBeginsAtItsStartAndHasNoPeriod) {
  SignIn("device-ranking-a");
  ASSERT_EQ(rankings().masters.size(), 1u);
  const RankingMasterData& old = rankings().masters[0];
  EXPECT_EQ(old.rankingId, "old_total");
  // Total goes by a start of Earliest(). This event starts in 2001 instead, so although it is open
  // and its period setting is total, looking up Total does not find it.
  EXPECT_NE(old.startTime, RankingMasterData::Earliest());
  EXPECT_TRUE(old.isOpen());
  EXPECT_EQ(RankingManager::GetRankingDataType(old).first, RuleType::Event);
  EXPECT_FALSE(RankingManager::GetRankingDataType(old).second.has_value());
  EXPECT_EQ(rankings().GetRankingMaster(RuleType::Event, TimeType::Total), nullptr);
}

TEST(RankingSettingsTest, ABadRankingSettingStopsTheServerAtStart) {
  // One setting each with an unknown period, an unreadable date, an unknown field, and a key
  // without a field.
  for (const char* setting : {"ranking.x.period = weekly", "ranking.x.start = someday",
                              "ranking.x.colour = red", "ranking.nofield = 1"}) {
    testing::TempFolder folder;
    EXPECT_THROW(testing::GameServerProcess(folder.path(), std::string(setting) + "\n"),
                 std::runtime_error)
        << setting;
  }
}

}  // namespace
}  // namespace daifugo
