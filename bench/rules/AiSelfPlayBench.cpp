// Whole rounds of self-play with a computer player in every seat. The same rounds with the
// trivial test listener are BM_EngineRoundsDefaults of this program (EngineRoundsBench.cpp), so
// the two side by side give the computer player's cost per round.
#include <benchmark/benchmark.h>

#include "../../tests/rules/EngineTestSupport.h"
#include "rules/DfAI.h"
#include "rules/DfAISelfPlay.h"
#include "rules/DfGame.h"

namespace {

using daifugo::DfAI;
using daifugo::DfAISelfPlay;
using daifugo::DfGame;
using daifugo::DfRule;

void SetRate(benchmark::State& state, int64_t rounds) {
  state.counters["rounds/s"] =
      benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kIsRate);
}

// One long game: the seats' meld pools have grown after the first rounds, as at a table.
void SelfPlayRounds(benchmark::State& state, DfRule::EnumAI strength) {
  DfRule rule;
  rule.playerNum = static_cast<int>(state.range(0));
  DfAISelfPlay play(42);
  play.types.fill(DfAI::TypeOfRule(strength));
  play.StartGame(rule);
  for (auto _ : state) play.PlayRound(true);
  SetRate(state, play.rounds);
  if (play.illegalCount > 0) state.SkipWithError("illegal meld");
}

void BM_AiSelfPlayNormal(benchmark::State& state) {
  SelfPlayRounds(state, DfRule::EnumAI::Normal);
}
void BM_AiSelfPlayStrong(benchmark::State& state) {
  SelfPlayRounds(state, DfRule::EnumAI::Strong);
}
void BM_AiSelfPlayWeak(benchmark::State& state) {
  SelfPlayRounds(state, DfRule::EnumAI::Weak);
}

// A round-1 engine stopped at the lead's first turn: the scripted test listener has no answers,
// so the engine waits there.
struct WaitingTable {
  DfGame game;
  daifugo::test::ScriptedListener listener;
  explicit WaitingTable(int players) {
    DfRule rule;
    rule.playerNum = players;
    listener.game = &game;
    game.init(rule, &listener);
    for (int i = 0; i < 100 && game.process() != DfGame::Phase::ACTION; ++i) {
    }
  }
};

// One turn decision on a freshly dealt hand (default rule): the most melds a seat has in a
// round. The seat's meld list is built before the first decision.
void BM_AiLeadDecision(benchmark::State& state) {
  WaitingTable table(static_cast<int>(state.range(0)));
  DfAI ai;
  ai.Reset(&table.game, table.game.playerCurrent, DfAI::Type::None);
  for (auto _ : state) {
    const daifugo::DfMeld* meld = nullptr;
    benchmark::DoNotOptimize(ai.getAction(meld));
    benchmark::DoNotOptimize(meld);
  }
}

// One exchange choice of two cards from a dealt hand.
void BM_AiExchangeChoice(benchmark::State& state) {
  WaitingTable table(4);
  DfAI ai;
  ai.Reset(&table.game, table.game.playerCurrent, DfAI::Type::None);
  for (auto _ : state) benchmark::DoNotOptimize(ai.getCards(2, DfGame::GetCardsType::SWAP));
}

BENCHMARK(BM_AiLeadDecision)->Arg(4)->Arg(5);
BENCHMARK(BM_AiExchangeChoice);
BENCHMARK(BM_AiSelfPlayNormal)->Arg(4)->Arg(5);
BENCHMARK(BM_AiSelfPlayStrong)->Arg(4)->Arg(5);
BENCHMARK(BM_AiSelfPlayWeak)->Arg(4)->Arg(5);

}  // namespace
