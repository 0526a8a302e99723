// Whole rounds of self-play with a computer player in every seat, beside the same rounds with
// the random-legal test listener (the engine's own cost per round, as BM_EngineRoundsDefaults
// of this program). Each computer-player run also times random-legal rounds of its own seat
// count before and after its loop and prints its time per round as a multiple of theirs
// ("x_random", both in CPU time of the thread), so the figure and its anchor come from the
// same run on the same core.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>

#include "../../tests/rules/EngineTestSupport.h"
#include "rules/DfAI.h"
#include "rules/DfAISelfPlay.h"
#include "rules/DfGame.h"

namespace {

using daifugo::DfAI;
using daifugo::DfAISelfPlay;
using daifugo::DfGame;
using daifugo::DfRule;

// CPU time of this thread in nanoseconds: a run that loses the core for a while is not
// charged for the wait.
double ThreadNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

void SetRate(benchmark::State& state, int64_t rounds) {
  state.counters["rounds/s"] =
      benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kIsRate);
}

// The anchor: one long game whose every decision is a random legal answer of the engine's
// test listener, rounds started again as the table does.
class RandomLegalTable {
 public:
  explicit RandomLegalTable(int players) : listener_(42) {
    rule_.playerNum = players;
    listener_.game = &game_;
    game_.init(rule_, &listener_);
  }
  void PlayRound() {
    while (game_.process() != DfGame::Phase::END_ROUND) {
    }
    game_.init(rule_, &listener_);
  }
  // CPU nanoseconds per round over `rounds` rounds.
  double TimeRounds(int rounds) {
    const double start = ThreadNs();
    for (int i = 0; i < rounds; ++i) PlayRound();
    return (ThreadNs() - start) / rounds;
  }

 private:
  DfRule rule_;
  DfGame game_;
  daifugo::test::RandomListener listener_;
};

constexpr int kAnchorRounds = 3000;

void BM_RandomLegalRounds(benchmark::State& state) {
  RandomLegalTable table(static_cast<int>(state.range(0)));
  int64_t rounds = 0;
  for (auto _ : state) {
    table.PlayRound();
    ++rounds;
  }
  SetRate(state, rounds);
}

// One long game: the seats' meld pools have grown after the first rounds, as at a table.
void SelfPlayRounds(benchmark::State& state, DfRule::EnumAI strength) {
  DfRule rule;
  rule.playerNum = static_cast<int>(state.range(0));
  RandomLegalTable anchor(rule.playerNum);
  anchor.TimeRounds(kAnchorRounds);  // warm-up
  const double anchorBefore = anchor.TimeRounds(kAnchorRounds);
  DfAISelfPlay play(42);
  play.types.fill(DfAI::TypeOfRule(strength));
  play.StartGame(rule);
  const double start = ThreadNs();
  for (auto _ : state) play.PlayRound(true);
  const double perRound =
      (ThreadNs() - start) / static_cast<double>(std::max<int64_t>(play.rounds, 1));
  const double anchorAfter = anchor.TimeRounds(kAnchorRounds);
  const double anchorNs = std::min(anchorBefore, anchorAfter);
  SetRate(state, play.rounds);
  state.counters["random_ns"] = anchorNs;
  state.counters["x_random"] = perRound / anchorNs;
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
BENCHMARK(BM_RandomLegalRounds)->Arg(4)->Arg(5);
BENCHMARK(BM_AiSelfPlayNormal)->Arg(4)->Arg(5);
BENCHMARK(BM_AiSelfPlayStrong)->Arg(4)->Arg(5);
BENCHMARK(BM_AiSelfPlayWeak)->Arg(4)->Arg(5);

}  // namespace
