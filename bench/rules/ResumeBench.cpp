// Rebuilding a round from its replay log, as a client that joins a running table does: the
// whole log of a finished round, replayed into a fresh engine.
#include <benchmark/benchmark.h>

#include <vector>

#include "../../tests/rules/EngineTestSupport.h"
#include "rules/DfGame.h"

namespace {

using daifugo::DfGame;
using daifugo::DfRule;

std::vector<uint8_t> FinishedRoundLog(const DfRule& baseRule, int playerNum) {
  DfRule rule = baseRule;
  rule.playerNum = playerNum;
  DfGame game;
  daifugo::test::RandomListener listener(42);
  listener.game = &game;
  game.init(rule, &listener);
  // Round 2, so the log holds the seat block and the exchange too.
  for (int rounds = 0; rounds < 2;) {
    if (game.process() != DfGame::Phase::END_ROUND) continue;
    if (++rounds < 2) game.init(rule, &listener);
  }
  return game.CreateResumeData();
}

void Resume(benchmark::State& state, const DfRule& rule) {
  const std::vector<uint8_t> log = FinishedRoundLog(rule, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DfGame game;
    bool isResume = false;
    game.initOnResume(nullptr, log, isResume);
    benchmark::DoNotOptimize(game.actionId);
  }
  state.counters["log bytes"] = static_cast<double>(log.size());
}

void BM_ResumeWholeRoundDefaults(benchmark::State& state) {
  Resume(state, DfRule());
}

void BM_ResumeWholeRoundAllOptions(benchmark::State& state) {
  Resume(state, daifugo::test::RuleMatrix(0).back().rule);
}

BENCHMARK(BM_ResumeWholeRoundDefaults)->DenseRange(2, 5);
BENCHMARK(BM_ResumeWholeRoundAllOptions)->DenseRange(2, 5);

}  // namespace
