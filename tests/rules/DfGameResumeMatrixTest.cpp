// Games played under the rule matrix, cut after every record of their replay log and
// rebuilt: the rebuilt engine must stand where its writer stood, and its own log must be the
// bytes it was rebuilt from.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "ResumeTestSupport.h"
#include "rules/DataError.h"
#include "rules/DfGame.h"

namespace daifugo {
namespace {

using test::Bytes;
using test::DescribeState;
using test::Prefix;
using test::RecordedRound;
using test::Resumed;

constexpr int kStepLimitPerRound = 20000;

struct GameSetup {
  DfRule rule;
  int playerNum = 4;
  uint64_t seed = 1;
  int rounds = 2;
  int thinkPercent = 20;
  bool exchangeAtOnce = true;  // exchange choices recorded in the order they are asked
};

// Plays the rounds as the table does (a new init for every round) and records each.
std::vector<RecordedRound> PlayRecorded(const GameSetup& setup) {
  DfRule rule = setup.rule;
  rule.playerNum = setup.playerNum;
  DfGame game;
  test::RandomListener inner(setup.seed, setup.thinkPercent);
  inner.game = &game;
  test::ObservingListener listener(inner);
  listener.exchangeAtOnce = setup.exchangeAtOnce;
  std::vector<RecordedRound> rounds;
  RecordedRound current;
  auto noteSize = [&] {
    const size_t size = game.CreateResumeData().size();
    if (size != current.recordEnds.back()) current.recordEnds.push_back(size);
  };
  auto startRound = [&] {
    game.init(rule, &listener);
    current = RecordedRound{};
    current.headerSize = game.CreateResumeData().size();
    current.recordEnds = {current.headerSize};
  };
  listener.onCall = noteSize;
  startRound();
  int steps = 0;
  while (static_cast<int>(rounds.size()) < setup.rounds) {
    const DfGame::Phase phase = game.process();
    noteSize();
    const size_t size = current.recordEnds.back();
    if (phase == DfGame::Phase::INIT_ROUND) current.afterSetUp = DescribeState(game);
    const size_t lastStepEnd =
        current.stepEnds.empty() ? current.headerSize : current.stepEnds.back().first;
    if (size > lastStepEnd) current.stepEnds.emplace_back(size, DescribeState(game));
    if (phase == DfGame::Phase::END_ROUND) {
      current.log = game.CreateResumeData();
      rounds.push_back(std::move(current));
      startRound();
      steps = 0;
    }
    if (++steps > kStepLimitPerRound) {
      ADD_FAILURE() << "round does not end";
      break;
    }
  }
  return rounds;
}

// Steps a header-only engine through its set-up.
void StepThroughSetUp(DfGame& game) {
  for (int i = 0; i < 3; ++i) {
    if (game.process() == DfGame::Phase::INIT_ROUND) return;
  }
  ADD_FAILURE() << "no INIT_ROUND";
}

struct CheckTally {
  int resumes = 0;
  int reordered = 0;  // rebuilt logs whose exchange choices stand in another order
};

// Every way of cutting the round's log at a record boundary rebuilds the writer; a cut in
// the middle of a record fails with the resume error and the end-of-data cause.
void CheckRound(const RecordedRound& round, bool exactBytes, CheckTally& tally) {
  {
    const Bytes header = Prefix(round.log, round.headerSize);
    Resumed r(header);
    EXPECT_FALSE(r.isResume);
    EXPECT_EQ(r.game.CreateResumeData(), header);
    StepThroughSetUp(r.game);
    EXPECT_EQ(DescribeState(r.game), round.afterSetUp) << "header only";
  }
  for (const auto& [size, state] : round.stepEnds) {
    const Bytes cut = Prefix(round.log, size);
    Resumed r(cut);
    ++tally.resumes;
    EXPECT_TRUE(r.isResume);
    ASSERT_EQ(DescribeState(r.game), state) << "cut at " << size << " of " << round.log.size();
    const Bytes again = r.game.CreateResumeData();
    if (exactBytes || again == cut) {
      ASSERT_EQ(again, cut) << "cut at " << size;
      continue;
    }
    // Exchange choices answered out of asking order come back in asking order: the same
    // records, and a log that rebuilds the same engine and itself.
    ++tally.reordered;
    ASSERT_EQ(again.size(), cut.size());
    Resumed second(again);
    EXPECT_EQ(DescribeState(second.game), state);
    EXPECT_EQ(second.game.CreateResumeData(), again);
  }
  for (size_t i = 1; i < round.recordEnds.size(); ++i) {
    const size_t end = round.recordEnds[i];
    const bool stepEnd = std::any_of(round.stepEnds.begin(), round.stepEnds.end(),
                                     [&](const auto& s) { return s.first == end; });
    if (!stepEnd) {
      Resumed r(Prefix(round.log, end));
      ++tally.resumes;
      EXPECT_EQ(r.game.CreateResumeData().size(), end);
    }
    const size_t begin = round.recordEnds[i - 1];
    if (end - begin < 2) continue;
    const Bytes cut = Prefix(round.log, begin + (end - begin) / 2);
    try {
      Resumed r(cut);
      ADD_FAILURE() << "a record cut short was replayed: size " << cut.size();
    } catch (const DfGameResumeError& e) {
      ASSERT_TRUE(e.cause());
      try {
        std::rethrow_exception(e.cause());
      } catch (const DataError& cause) {
        EXPECT_EQ(cause.kind(), DataError::Kind::EndOfData);
      } catch (...) {
        ADD_FAILURE() << "cause is not a data error: " << e.causeMessage();
      }
    }
  }
}

// Each preset of the matrix is played once, at 2 to 5 seats in turn; the presets are split
// into eight shards so the shards run side by side.
constexpr int kShards = 8;

class ResumeMatrix : public testing::TestWithParam<int> {};

TEST_P(ResumeMatrix, EveryCutOfEveryPresetRebuildsItsWriter) {
  const int shard = GetParam();
  const std::vector<test::RulePreset> presets = test::RuleMatrix();
  CheckTally tally;
  for (size_t i = static_cast<size_t>(shard); i < presets.size(); i += kShards) {
    GameSetup setup;
    setup.rule = presets[i].rule;
    setup.playerNum = 2 + static_cast<int>(i % 4);
    setup.seed = 1000 + i;
    for (const RecordedRound& round : PlayRecorded(setup)) {
      SCOPED_TRACE(presets[i].name + ", " + std::to_string(setup.playerNum) + " players, seed " +
                   std::to_string(setup.seed));
      CheckRound(round, true, tally);
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GT(tally.resumes, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, ResumeMatrix, testing::Range(0, kShards));

TEST(DfGameResumeMatrixTest, ExchangeChoicesAnsweredOutOfOrderStillRebuild) {
  // Exchanges whose seats answer late: the rebuilt log may hold the same choices in asking
  // order, and it rebuilds the same engine.
  CheckTally tally;
  uint64_t seed = 9000;
  for (DfRule::EnumSwapType swap :
       {DfRule::EnumSwapType::DOUJI, DfRule::EnumSwapType::MORAU_WATASU}) {
    for (bool choose : {false, true}) {
      for (int playerNum = 3; playerNum <= 5; ++playerNum) {
        GameSetup setup;
        setup.rule.swapType = swap;
        setup.rule.chooseDaihinmin = choose;
        setup.playerNum = playerNum;
        setup.seed = ++seed;
        setup.rounds = 3;
        setup.thinkPercent = 60;
        setup.exchangeAtOnce = false;
        const std::vector<RecordedRound> rounds = PlayRecorded(setup);
        // Round 1 has no exchange.
        for (size_t i = 1; i < rounds.size(); ++i) {
          SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(i + 1));
          CheckRound(rounds[i], false, tally);
          if (HasFatalFailure()) return;
        }
      }
    }
  }
  EXPECT_GT(tally.reordered, 0) << "no exchange was answered out of order";
}

}  // namespace
}  // namespace daifugo
