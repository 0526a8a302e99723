// Whole rounds of the rules engine with the trivial test listener (random legal answers, no
// computer player): the engine's own cost per round.
#include <benchmark/benchmark.h>

#include <span>
#include <vector>

#include "../../tests/rules/EngineTestSupport.h"
#include "rules/DfGame.h"
#include "rules/DfPlayer.h"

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

// A round of the default rule played on until the field holds a meld, so that the next seat
// has both a full list and something to beat.
struct TableWithField {
  DfGame game;
  daifugo::test::RandomListener listener{7};
  explicit TableWithField(int players) {
    DfRule rule;
    rule.playerNum = players;
    listener.game = &game;
    game.init(rule, &listener);
    for (int i = 0; i < 10000; ++i) {
      if (game.phaseStack.back() == DfGame::Phase::ACTION && !game.field.empty()) break;
      game.process();
    }
  }
};

// Making the meld list of a seat's hand anew (what every change of a hand costs).
void BM_MeldListOfHand(benchmark::State& state) {
  TableWithField table(static_cast<int>(state.range(0)));
  daifugo::DfPlayer& seat = *table.game.playerCurrent;
  for (auto _ : state) {
    seat.ClearCache();
    seat.AddHand(std::span<const daifugo::DfCard* const>{});  // marks the list stale
    benchmark::DoNotOptimize(seat.GetMelds().size());
  }
}

// The legality test of every meld of the seat's list against the field.
void BM_FilterMelds(benchmark::State& state) {
  TableWithField table(static_cast<int>(state.range(0)));
  const std::vector<const daifugo::DfMeld*>& all = table.game.playerCurrent->GetMelds();
  std::vector<const daifugo::DfMeld*> melds;
  for (auto _ : state) {
    melds = all;
    table.game.filterMeld(melds);
    benchmark::DoNotOptimize(melds.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
}

BENCHMARK(BM_MeldListOfHand)->Arg(4);
BENCHMARK(BM_FilterMelds)->Arg(4);

}  // namespace
