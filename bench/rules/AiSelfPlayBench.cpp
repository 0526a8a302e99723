// Whole rounds of self-play with a computer player in every seat, beside the same rounds with
// the random-legal test listener (the engine's own cost per round, as BM_EngineRoundsDefaults
// of this program). Each computer-player run also plays, before its loop, blocks of its own
// rounds in turn with blocks of random-legal rounds of its seat count, and prints the fastest
// block of its own per round as a multiple of the fastest random-legal block ("x_random", in
// CPU time of the thread; "random_ns" the anchor's time per round): the figure and its anchor
// come from the same run on the same core, and the fastest block is the one least disturbed
// by other work on the machine.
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

constexpr int kBlockRounds = 400;
constexpr int kBlocks = 8;

// CPU nanoseconds per round of the self-play over `rounds` rounds.
double TimeRounds(DfAISelfPlay& play, int rounds) {
  const double start = ThreadNs();
  for (int i = 0; i < rounds; ++i) play.PlayRound(true);
  return (ThreadNs() - start) / rounds;
}

// The fastest blocks of the self-play and of the anchor, played in turn.
void CompareWithRandomLegal(benchmark::State& state, DfAISelfPlay& play) {
  RandomLegalTable anchor(static_cast<int>(state.range(0)));
  anchor.TimeRounds(kBlockRounds);  // warm-up of both
  TimeRounds(play, kBlockRounds);
  double anchorNs = anchor.TimeRounds(kBlockRounds);
  double ownNs = TimeRounds(play, kBlockRounds);
  for (int block = 1; block < kBlocks; ++block) {
    anchorNs = std::min(anchorNs, anchor.TimeRounds(kBlockRounds));
    ownNs = std::min(ownNs, TimeRounds(play, kBlockRounds));
  }
  state.counters["random_ns"] = anchorNs;
  state.counters["x_random"] = ownNs / anchorNs;
}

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
  DfAISelfPlay play(42);
  play.types.fill(DfAI::TypeOfRule(strength));
  play.StartGame(rule);
  CompareWithRandomLegal(state, play);
  const int64_t before = play.rounds;
  for (auto _ : state) play.PlayRound(true);
  SetRate(state, play.rounds - before);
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
