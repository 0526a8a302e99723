// The action log's lines, its round count, the guard against forged lines and the report's
// fields.
#include <gtest/gtest.h>

#include "RecordsTestSupport.h"
#include "records/LogManager.h"
#include "records/RecordTime.h"
#include "rules/DfCard.h"
#include "services/AbsentGameServer.h"
#include "services/GameServer.h"
#include "services/ScopedService.h"

namespace daifugo {
namespace {

using R = DfGameRank;
using testing::FakeMember;

// Checks the action log as one exact text: each test adds lines through the shared LogManager and
// compares everything written so far. A fixed clock puts 13:04:05 on the lines, so the expected
// strings can be spelled out in full. The manager outlives a single test, so the fixture clears it
// before and after each one, and clearing also resets what the manager remembers between calls.
// RecordTime's formats are checked against the same clock.
struct BugLog : services::AbsentGameServer {
  void AddBugException(const std::string& message, const std::string&) override {
    messages.push_back(message);
  }
  std::vector<std::string> messages;
};

class LogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { log().ClearLog(); }
  void TearDown() override { log().ClearLog(); }

  static LogManager& log() { return LogManager::instance(); }
  // Returns an empty string while no log exists, so a comparison fails normally instead of reading
  // through an absent log.
  static std::string Text() { return log().GetLog() ? log().GetLog()->log : ""; }

  testing::FixedClock clock_{testing::FixedClock::kSample};
  BugLog bugs_;
  // Declared after bugs_ because it holds a reference to it: members are built in this order and
  // destroyed in reverse.
  services::ScopedService<services::GameServer> installed_{bugs_};
};

TEST_F(LogManagerTest, FirstLineIsTheVersionThenTimedLines) {
  log().AddLog("XYZ", "a,b");
  ASSERT_TRUE(log().GetLog());
  EXPECT_EQ(log().GetLog()->createDate, testing::FixedClock::kSample);
  EXPECT_EQ(Text(), "ver1.1\n13:04:05,XYZ,a,b\n");
}

TEST_F(LogManagerTest, TimeTextsAreLocalAnd24Hour) {
  // A tick is 100 ns, so 10,000,000 make one second; thirteen hours before 13:04:05 gives
  // 00:04:05, where padding and the midnight hour show.
  const std::int64_t morning = testing::FixedClock::kSample - 13LL * 3600 * 10'000'000;
  EXPECT_EQ(RecordTime::Clock(morning), "00:04:05");
  EXPECT_EQ(RecordTime::Clock(testing::FixedClock::kSample), "13:04:05");
  EXPECT_EQ(RecordTime::ReportDate(morning), "2026-12-19 0:4:5");
  EXPECT_EQ(RecordTime::DisplayDate(morning), "2026年12月19日 00:04");
  EXPECT_EQ(RecordTime::DisplayDate(testing::FixedClock::kSample), "2026年12月19日 13:04");
}

TEST_F(LogManagerTest, MeldPassAndCardLines) {
  FakeMember user(100, 0, "me");
  FakeMember npc(testing::Npc(1), 1, "cpu");
  DfMeld meld;
  const DfGame::CardList cards = DfCard::GetCards("S3,JK1,JK2");
  meld.cards.assign(cards.begin(), cards.end());
  // Seconds are cut, not rounded: 4.7 is logged as 4 and 0.2 as 0. Card numbers are padded to two
  // digits, so S3 becomes S03, while jokers keep their names.
  log().AddAction(DfGame::Action::MELD, &meld, &user, 4.7f);
  log().AddAction(DfGame::Action::MELD, nullptr, &user, 0.2f);
  log().AddAction(DfGame::Action::PASS, nullptr, &npc, 0.0f);
  // Neither this THINKING action nor the PASS without a member leaves a line in the expected text.
  log().AddAction(DfGame::Action::THINKING, nullptr, &user, 1.0f);
  log().AddAction(DfGame::Action::PASS, nullptr, nullptr, 1.0f);
  log().AddCards(DfGame::GetCardsType::SWAP, 2, DfCard::GetCards("H12,D1"), &user, 2.9f);
  log().AddCards(DfGame::GetCardsType::SWAP, 0, {}, &npc, -5.0f);
  const std::string npcId = std::to_string(testing::Npc(1));
  EXPECT_EQ(Text(),
            "ver1.1\n"
            "13:04:05,MLD,100,4,S03,JK1,JK2\n"
            "13:04:05,MLD,100,0,null\n"
            "13:04:05,PAS," +
                npcId +
                ",0\n"
                "13:04:05,CRD,100,2,H12,D01\n"
                "13:04:05,CRD," +
                npcId + ",0,null\n");
}

TEST_F(LogManagerTest, UpdatePlayersWritesOnlyChangedLists) {
  log().AddUpdatePlayers({"100", "200"});
  log().AddUpdatePlayers({"100", "200"});
  log().AddUpdatePlayers({"100"});
  EXPECT_EQ(Text(), "ver1.1\n13:04:05,UPP,100,200\n13:04:05,UPP,100\n");
  log().ClearLog();
  EXPECT_FALSE(log().GetLog());
  log().AddUpdatePlayers({"100"});  // the last list is forgotten with the log
  EXPECT_EQ(Text(), "ver1.1\n13:04:05,UPP,100\n");
}

TEST_F(LogManagerTest, RoundLinesCarryRanksAndEndCountsRounds) {
  // Seats 0..2; member 300 has no engine seat.
  const auto game = testing::FinishedGame({R::HEIMIN, R::DAIFUGO, R::DAIHINMIN},
                                          {R::DAIFUGO, R::NONE, R::HEIMIN});
  std::vector<FakeMember> members = {{100, 0, "a"}, {200, 1, "b"}, {300, 7, "c"}};
  const auto players = testing::Pointers(members);
  log().AddStartRound(*game, players);
  log().AddStartSwap(*game, players);
  // STRT and SWP carry the previous round's ranks, END the new ones: member 100 goes from 0 to 2.
  // Identical END lines are not merged, unlike UPP lines, and each call raises roundCount.
  for (int i = 0; i < 3; ++i) log().AddEndRound(*game, players);
  EXPECT_EQ(log().GetLog()->roundCount, 3);
  EXPECT_EQ(Text(),
            "ver1.1\n"
            "13:04:05,STRT,100,0,200,-1,300,-1\n"
            "13:04:05,SWP,100,0,200,-1,300,-1\n"
            "13:04:05,END,100,2,200,0,300,-1\n"
            "13:04:05,END,100,2,200,0,300,-1\n"
            "13:04:05,END,100,2,200,0,300,-1\n");
}

TEST_F(LogManagerTest, ChatTextCannotForgeLines) {
  struct Case {
    std::string text;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"hello, world", "hello, world"},         {"a\n13:00:00,END,1,0", "a 13:00:00,END,1,0"},
      {"cr\r\nlf\ttab\x7f", "cr  lf tab "},     {"sep\u2028par\u2029nel\u0085", "sep par nel "},
      {"日本語のチャット", "日本語のチャット"},
  };
  // Each control character or Unicode line separator becomes one space, so CR LF leaves two and
  // the three-byte U+2028 leaves one. Commas and Japanese text pass unchanged.
  for (const Case& c : cases) {
    log().ClearLog();
    log().AddChat(100, c.text);
    EXPECT_EQ(Text(), "ver1.1\n13:04:05,CHT,100," + c.logged + "\n") << c.text;
  }
}

}  // namespace
}  // namespace daifugo
