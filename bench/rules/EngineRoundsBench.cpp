// Whole rounds of the rules engine with the trivial test listener (random legal answers, no
// computer player): the engine's own cost per round.
#include <benchmark/benchmark.h>

#include "../../tests/rules/EngineTestSupport.h"
#include "rules/DfGame.h"

namespace {

using daifugo::DfGame;
using daifugo::DfRule;

void PlayRounds(benchmark::State& state, const DfRule& baseRule) {
  DfRule rule = baseRule;
  rule.playerNum = static_cast<int>(state.range(0));
  DfGame game;
  daifugo::test::RandomListener listener(42);
  listener.game = &game;
  game.init(rule, &listener);
  int64_t rounds = 0;
  for (auto _ : state) {
    // One complete round: step until END_ROUND, then start the next as the table does.
    while (game.process() != DfGame::Phase::END_ROUND) {
    }
    game.init(rule, &listener);
    ++rounds;
  }
  state.counters["rounds/s"] =
      benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kIsRate);
}

void BM_EngineRoundsDefaults(benchmark::State& state) {
  PlayRounds(state, DfRule());
}

void BM_EngineRoundsAllOptions(benchmark::State& state) {
  PlayRounds(state, daifugo::test::RuleMatrix(0).back().rule);
}

BENCHMARK(BM_EngineRoundsDefaults)->DenseRange(2, 5);
BENCHMARK(BM_EngineRoundsAllOptions)->DenseRange(2, 5);

}  // namespace
