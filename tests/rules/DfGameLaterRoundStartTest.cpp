// A game set to start at a later round (the round count and the previous ranks set after
// init) logs that round in its replay header, so a client that joins rebuilds the same round.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "EngineTestSupport.h"
#include "ResumeTestSupport.h"
#include "rules/BinaryReader.h"
#include "rules/DfGame.h"
#include "rules/DfGameResumeManager.h"

namespace daifugo {
namespace {

// The lines of the engine's state that the deal and the exchange decide.
std::string DealFacts(const DfGame& game) {
  std::istringstream in(test::DescribeState(game));
  std::string facts;
  for (std::string line; std::getline(in, line);) {
    for (const char* key : {"round ", "seat ", "zenkai ", "swap ", "history "}) {
      if (line.rfind(key, 0) == 0) facts += line + "\n";
    }
  }
  return facts;
}

TEST(DfGameLaterRoundStartTest, AGameStartedAtRoundTwoRebuildsAsRoundTwo) {
  for (int playerNum : {3, 4, 5}) {
    SCOPED_TRACE(playerNum);
    DfRule rule;
    rule.playerNum = playerNum;
    DfGame game;
    test::RandomListener listener(static_cast<uint64_t>(playerNum));
    listener.game = &game;
    game.init(rule, &listener);
    game.roundCount = 1;
    // Previous ranks in descending seat-id order, best first.
    for (int seat = playerNum - 1; seat >= 0; --seat) {
      for (auto& p : game.players) {
        if (p->id == seat) game.SetRank(p.get(), false);
      }
    }
    for (int step = 0; step < 60; ++step) game.process();
    ASSERT_EQ(game.roundCount, 2);

    const test::Bytes log = game.CreateResumeData();
    DfGameResumeManager header;
    header.setResumeData(log);
    DfRule read;
    int32_t seed = 0, round = 0, actionId = 0;
    DfGame::CardList history;
    header.ReadInit(read, seed, round, actionId, history);
    EXPECT_EQ(round, 1);

    // The rebuilt engine stops at the last record; the deal, the seats, the previous ranks
    // and the exchange must be those of the writer.
    test::Resumed rebuilt(log);
    EXPECT_EQ(DealFacts(rebuilt.game), DealFacts(game));
    EXPECT_EQ(rebuilt.game.CreateResumeData(), log);
  }
}

}  // namespace
}  // namespace daifugo
