// The ranking masters: replacement by answers, the running event, period matching across
// month and year ends, and the rows and scores of the ranking answers.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/HeadlessRunner.h"
#include "records/ConnectorGetRanking.h"
#include "records/ConnectorGetRankingResult.h"
#include "records/RankingManager.h"
#include "rules/RuleString.h"

namespace daifugo {
namespace {

using namespace std::chrono;
using RuleType = RankingManager::RuleType;
using TimeType = RankingManager::TimeType;
using engine::net::wire::ProtocolValue;

// Midnight of the civil date plus whole hours, so At(2026, 3, 31, 23) is the last hour of March.
DateTime At(int y, unsigned m, unsigned d, int hour = 0) {
  return DateTime(sys_days(year(y) / month(m) / day(d))) + hours(hour);
}

ProtocolValue Text(std::string text) {
  return ProtocolValue::Raw(std::move(text));
}

// One "ranking_master" value; empty start or end texts leave the key out.
ProtocolValue MasterValue(const std::string& id, const std::string& start, const std::string& end,
                          const std::string& rule) {
  ProtocolValue v = ProtocolValue::MakeMap();
  v.Set("ranking_id", Text(id));
  v.Set("name", Text("name of " + id));
  // The key is spelled as the parser reads it: the first test expects this text back in `detail`,
  // so changing the spelling here breaks that.
  v.Set("ditail", Text("detail"));
  if (!start.empty()) v.Set("start_time", Text(start));
  if (!end.empty()) v.Set("end_time", Text(end));
  if (!rule.empty()) v.Set("rule", Text(rule));
  return v;
}

MessagePackData AnswerWithMasters(const std::vector<ProtocolValue>& values) {
  ProtocolValue map = ProtocolValue::MakeMap();
  // Keys count from "1" in the order of `values`, and the tests rely on masters[0] being the first
  // value given.
  for (std::size_t i = 0; i < values.size(); ++i) map.Set(std::to_string(i + 1), values[i]);
  MessagePackData answer;
  answer.SetValue("ranking_master", map);
  return answer;
}

// Leaves `endTime` at its default, which the tests rely on as not yet over, and sets only the
// rule's text, not the parsed `rule`.
RankingMasterData Master(const std::string& id, DateTime start, const std::string& rule = "") {
  RankingMasterData m;
  m.rankingId = id;
  m.name = id;
  m.startTime = start;
  m.ruleString = rule;
  return m;
}

// The manager is one shared object, so each test that asks about `masters` first sets them itself,
// by an answer or by assignment.
class RankingManagerTest : public ::testing::Test {
 protected:
  RankingManager& rankings() { return *RankingManager::instance(); }
  engine::HeadlessRunner runner_;
  const std::string rule_ = RuleString::Create(DfRule());
};

TEST_F(RankingManagerTest, AnAnswerWithMastersReplacesThemWholeAndOneWithoutChangesNothing) {
  rankings().ParseResponseMaster(AnswerWithMasters(
      {MasterValue("free_total", "", "", ""),
       MasterValue("event", "2026-12-01 00:00:00", "2027-01-01 00:00:00", rule_)}));
  ASSERT_EQ(rankings().masters.size(), 2u);
  const RankingMasterData& free = rankings().masters[0];
  EXPECT_EQ(free.name, "name of free_total");
  EXPECT_EQ(free.detail, "detail");
  EXPECT_TRUE(free.isAllTime());
  EXPECT_EQ(free.endTime, RankingMasterData::Latest());
  EXPECT_FALSE(free.rule);
  const RankingMasterData& event = rankings().masters[1];
  EXPECT_EQ(event.startTime, At(2026, 12, 1));
  EXPECT_EQ(event.endTime, At(2027, 1, 1));
  ASSERT_TRUE(event.rule);
  EXPECT_EQ(event.rule->playerNum, 4);

  // The pointer is compared by address below: an answer without "ranking_master" must leave the
  // very same element in place, not an equal copy.
  const RankingMasterData* cached = rankings().eventMaster(At(2026, 12, 19));
  ASSERT_NE(cached, nullptr);
  rankings().ParseResponseMaster(MessagePackData());
  EXPECT_EQ(rankings().masters.size(), 2u);
  EXPECT_EQ(rankings().eventMaster(At(2026, 12, 19)), cached);

  // The list is replaced here, so `free`, `event` and `cached` must not be used from this point
  // on. The event is gone with it: the one new master has no rule.
  rankings().ParseResponseMaster(AnswerWithMasters({MasterValue("only", "", "", "")}));
  ASSERT_EQ(rankings().masters.size(), 1u);
  EXPECT_EQ(rankings().eventMaster(At(2026, 12, 19)), nullptr);
}

TEST_F(RankingManagerTest, TheEventIsTheFirstOpenMasterWithARuleUntilItCloses) {
  RankingMasterData first = Master("first", At(2026, 12, 1), rule_);
  first.endTime = At(2026, 12, 20);
  RankingMasterData second = Master("second", At(2026, 12, 1), "other");
  rankings().masters = {Master("free", RankingMasterData::Earliest()), first, second};
  EXPECT_EQ(rankings().eventMaster(At(2026, 12, 19, 23))->rankingId, "first");
  // The end time is exclusive: at 23:00 on the 19th `first` still runs, at 00:00 on the 20th it is
  // over and `second` takes its place. Any non-empty rule text, such as "other", is enough for
  // that.
  EXPECT_EQ(rankings().eventMaster(At(2026, 12, 20))->rankingId, "second");
  rankings().masters.pop_back();
  rankings().ParseResponseMaster(MessagePackData());
  EXPECT_EQ(rankings().eventMaster(At(2026, 12, 20)), nullptr);
}

TEST_F(RankingManagerTest, EventRuleNeedsANonEmptyEqualRule) {
  // IsEventRule takes no time, so the master starts in 2000 and is given no end, to be open at the
  // current time.
  RankingMasterData open = Master("event", At(2000, 1, 1), rule_);
  rankings().masters = {open};
  EXPECT_TRUE(rankings().IsEventRule(rule_));
  EXPECT_FALSE(rankings().IsEventRule(""));
  EXPECT_FALSE(rankings().IsEventRule(rule_ + "x"));
  rankings().masters = {Master("free", At(2000, 1, 1))};
  rankings().ParseResponseMaster(AnswerWithMasters({MasterValue("free", "", "", "")}));
  // No event runs now, so there is no event rule to compare with, and an empty text must not count
  // as equal to that absence.
  EXPECT_FALSE(rankings().IsEventRule(""));
}

TEST_F(RankingManagerTest, PeriodsMatchCalendarMonthsAcrossMonthAndYearEnds) {
  struct Case {
    DateTime now;
    DateTime start;
    TimeType timeType;
    bool matches;
  };
  // The match goes by calendar month, not by a number of days. 31 March has no counterpart in
  // February, yet one month back is still February 2026; from January 2026, one and two months
  // back are December and November 2025. Total needs a start of Earliest(), which in turn is not
  // the current month.
  const std::vector<Case> cases = {
      {At(2026, 3, 31, 23), At(2026, 3, 1), TimeType::CurrentMonth, true},
      {At(2026, 3, 31, 23), At(2026, 2, 1), TimeType::LastMonth, true},
      {At(2026, 3, 31, 23), At(2026, 1, 1), TimeType::TwoMonthBefore, true},
      {At(2026, 3, 31, 23), At(2026, 2, 1), TimeType::CurrentMonth, false},
      {At(2026, 1, 15), At(2025, 12, 1), TimeType::LastMonth, true},
      {At(2026, 1, 15), At(2025, 11, 1), TimeType::TwoMonthBefore, true},
      {At(2026, 1, 15), At(2025, 1, 1), TimeType::CurrentMonth, false},  // a year earlier
      {At(2026, 1, 15), RankingMasterData::Earliest(), TimeType::Total, true},
      {At(2026, 1, 15), RankingMasterData::Earliest(), TimeType::CurrentMonth, false},
      {At(2026, 1, 15), At(2026, 1, 1), TimeType::Total, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RankingManager::MatchesPeriod(Master("m", c.start), c.timeType, c.now), c.matches)
        << static_cast<int>(c.timeType);
  }
  // 9 is none of the periods, and such a value must throw rather than pass for no match.
  EXPECT_THROW(RankingManager::MatchesPeriod(Master("m", At(2026, 1, 1)), static_cast<TimeType>(9),
                                             At(2026, 1, 15)),
               std::invalid_argument);
}

TEST_F(RankingManagerTest, TheFirstMasterOfAKindAndPeriodIsFoundAgainByItsType) {
  // Two free masters share February, and the earlier in the list must win, so "free_202602b" must
  // not be found. The event ranking starts with the free one for March and is told from it by
  // having a rule.
  rankings().masters = {
      Master("free_202603", At(2026, 3, 1)),
      Master("event_202603", At(2026, 3, 1), rule_),
      Master("free_202602", At(2026, 2, 1)),
      Master("free_202602b", At(2026, 2, 1)),
      Master("free_total", RankingMasterData::Earliest()),
  };
  const DateTime now = At(2026, 3, 31);
  struct Case {
    RuleType ruleType;
    TimeType timeType;
    const char* id;  // none: nullptr
  };
  // Two cases find nothing: free_total has no rule and so cannot serve as an event, and no master
  // starts in January, two months before `now`.
  for (const Case& c : std::vector<Case>{
           {RuleType::Free, TimeType::CurrentMonth, "free_202603"},
           {RuleType::Event, TimeType::CurrentMonth, "event_202603"},
           {RuleType::Free, TimeType::LastMonth, "free_202602"},
           {RuleType::Free, TimeType::Total, "free_total"},
           {RuleType::Event, TimeType::Total, nullptr},
           {RuleType::Free, TimeType::TwoMonthBefore, nullptr},
       }) {
    const RankingMasterData* found = rankings().GetRankingMaster(c.ruleType, c.timeType, now);
    if (c.id == nullptr) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr) << c.id;
    EXPECT_EQ(found->rankingId, c.id);
    const auto [ruleType, timeType] = RankingManager::GetRankingDataType(*found, now);
    EXPECT_EQ(ruleType, c.ruleType) << c.id;
    ASSERT_TRUE(timeType.has_value()) << c.id;
    EXPECT_EQ(*timeType, c.timeType) << c.id;
  }
  // An open master begun before last month has no period, and asking does not throw.
  const auto [oldRule, oldPeriod] =
      RankingManager::GetRankingDataType(Master("old", At(2026, 1, 1)), now);
  // Without a rule the kind is still Free. January is two months before March, but
  // GetRankingDataType leaves the period unset here instead of answering TwoMonthBefore.
  EXPECT_EQ(oldRule, RuleType::Free);
  EXPECT_FALSE(oldPeriod.has_value());
}

TEST_F(RankingManagerTest, RankingRowsAndScoresAreReadInMapOrder) {
  // The keys are neither sorted nor all numbers: a reader that sorted them would put u1 before u9.
  ProtocolValue records = ProtocolValue::MakeMap();
  for (const auto& [key, id, rank, score] :
       std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
           {"9", "u9", "1", "30"}, {"1", "u1", "2", "12"}, {"me", "u5", "17", "3"}}) {
    ProtocolValue row = ProtocolValue::MakeMap();
    row.Set("user_id", Text(id));
    row.Set("nickname", Text("n" + id));
    row.Set("rank", Text(rank));
    row.Set("score", Text(score));
    records.Set(key, row);
  }
  ProtocolValue ranking = ProtocolValue::MakeMap();
  ranking.Set("records", records);
  MessagePackData answer;
  answer.SetValue("ranking", ranking);
  EXPECT_EQ(ConnectorGetRanking::ParseRecords(answer),
            (std::vector<RankingPlayer>{
                {1, 30, "u9", "nu9"}, {2, 12, "u1", "nu1"}, {17, 3, "u5", "nu5"}}));
  EXPECT_TRUE(ConnectorGetRanking::ParseRecords(MessagePackData()).empty());
  MessagePackData noRecords;
  noRecords.SetValue("ranking", ProtocolValue::MakeMap());
  EXPECT_TRUE(ConnectorGetRanking::ParseRecords(noRecords).empty());

  // Own scores come under the same "ranking" key but without the "records" level: each entry sits
  // directly in the map and names its ranking.
  ProtocolValue scores = ProtocolValue::MakeMap();
  ProtocolValue entry = ProtocolValue::MakeMap();
  entry.Set("ranking_id", Text("free_total"));
  entry.Set("rank", Text("4"));
  entry.Set("score", Text("21"));
  scores.Set("0", entry);
  MessagePackData result;
  result.SetValue("ranking", scores);
  EXPECT_EQ(ConnectorGetRankingResult::ParseScores(result),
            (std::vector<RankingScoreData>{{"free_total", 4, 21}}));
}

}  // namespace
}  // namespace daifugo
