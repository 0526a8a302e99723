// Costs of the rules layer's hot forms: random draws, rule-string round trips and card-list
// reads (every remote meld and replay record reads one).
#include <benchmark/benchmark.h>

#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DfCard.h"
#include "rules/DfMeld.h"
#include "rules/DfRule.h"
#include "rules/RandomRecycle.h"
#include "rules/RuleString.h"

namespace {

using namespace daifugo;

void BM_RandomNext(benchmark::State& state) {
  RandomRecycle random(12345);
  for (auto _ : state) {
    benchmark::DoNotOptimize(random.Next(54));
  }
}
BENCHMARK(BM_RandomNext);

void BM_RandomReadReplay(benchmark::State& state) {
  // The record is written by hand as two 32-bit integers, 777 and then the benchmark's argument
  // (100 or 1000), which is the order the read below takes them in.
  BinaryWriter w;
  w.WriteInt32(777);
  w.WriteInt32(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    // Reader and generator are made anew in every pass, so no pass starts from the state the one
    // before left behind.
    BinaryReader r(w.bytes());
    RandomRecycle random;
    random.read(r);
    benchmark::DoNotOptimize(random.count);
  }
}
BENCHMARK(BM_RandomReadReplay)->Arg(100)->Arg(1000);

void BM_RuleStringRoundTrip(benchmark::State& state) {
  DfRule rule;
  rule.sekiGae = DfRule::EnumSekiGae::Random;
  for (auto _ : state) {
    const std::string text = RuleString::Create(rule);
    const DfRule back = RuleString::Parse(text);
    benchmark::DoNotOptimize(back.playerNum);
  }
}
BENCHMARK(BM_RuleStringRoundTrip);

void BM_CardListRead(benchmark::State& state) {
  std::vector<const DfCard*> deck;
  DfCard::addAll(deck, 2);
  // The argument sets the length of the list. resize can lengthen too, so an argument above the
  // deck's size would fill the end with null pointers.
  deck.resize(static_cast<size_t>(state.range(0)));
  BinaryWriter w;
  DfCard::WriteList(w, deck);
  std::vector<const DfCard*> cards;
  for (auto _ : state) {
    BinaryReader r(w.bytes());
    DfCard::ReadList(r, cards);
    benchmark::DoNotOptimize(cards.data());
  }
  // Items are cards, so the rates for 13 and 54 cards can be compared directly.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CardListRead)->Arg(13)->Arg(54);

void BM_MeldRead(benchmark::State& state) {
  DfMeld meld;
  meld.type = DfMeld::Type::SEQ;
  for (const DfCard* c : DfCard::GetCards("S4,S5,JK1,S7")) meld.addCard(c);
  // The joker sits in the gap of S4, S5, ?, S7, and this entry names the six it stands for, so the
  // meld written has a mapped joker.
  meld.addJkMap(DfCard::JK1, DfCard::S06);
  BinaryWriter w;
  meld.Write(w);
  for (auto _ : state) {
    BinaryReader r(w.bytes());
    DfMeld back;
    back.Read(r);
    benchmark::DoNotOptimize(back.cards.data());
  }
}
BENCHMARK(BM_MeldRead);

}  // namespace

BENCHMARK_MAIN();
