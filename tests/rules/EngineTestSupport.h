// Shared test helpers for the rules engine: a deterministic test random source, a listener
// that answers every decision from it (legal melds only), a scripted listener for edge-case
// tests, the rule matrix played by the headless driver, and the per-step invariants.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/DfCard.h"
#include "rules/DfGame.h"
#include "rules/DfMeld.h"
#include "rules/DfPlayer.h"
#include "rules/DfRule.h"

namespace daifugo::test {

// SplitMix64: the tests' own random source, independent of the engine's seeded source.
class TestRandom {
 public:
  explicit TestRandom(uint64_t seed) : state_(seed) {}
  uint64_t NextU64() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in 0..bound-1 (bound > 0).
  int Next(int bound) { return static_cast<int>(NextU64() % static_cast<uint64_t>(bound)); }
  bool Chance(int percent) { return Next(100) < percent; }

 private:
  uint64_t state_;
};

using CardList = DfGame::CardList;

// Picks `count` distinct cards of `from` at random, in hand order.
inline CardList PickCards(TestRandom& rnd, const CardList& from, int count) {
  std::vector<size_t> index(from.size());
  for (size_t i = 0; i < index.size(); ++i) index[i] = i;
  for (size_t i = 0; i + 1 < index.size(); ++i) {
    std::swap(index[i],
              index[i + static_cast<size_t>(rnd.Next(static_cast<int>(index.size() - i)))]);
  }
  index.resize(std::min(index.size(), static_cast<size_t>(std::max(count, 0))));
  std::sort(index.begin(), index.end());
  CardList picked;
  for (size_t i : index) picked.push_back(from[i]);
  return picked;
}

// Answers every question at once and legally, from its own random source. With
// `thinkPercent` it sometimes answers "not yet" first, so waiting phases are exercised too.
class RandomListener : public DfGame::DfEventListener {
 public:
  explicit RandomListener(uint64_t seed, int thinkPercent = 0)
      : rnd(seed), thinkPercent_(thinkPercent) {}

  DfGame* game = nullptr;
  TestRandom rnd;
  std::vector<DfGame::EventId> events;
  bool recordEvents = false;
  std::function<void()> afterEvent;  // checks run at every event (the driver's invariants)
  // Melds are named to the engine as the seat's own (AnswerOwnMeld) instead of copied.
  bool answerOwn = false;

  void onEvent(DfGame::EventId id) override {
    if (recordEvents) events.push_back(id);
    if (afterEvent) afterEvent();
  }
  DfGame::Action getAction(int, DfPlayer& player, DfMeld& meld, bool& doKakumei) override {
    if (Thinks()) return DfGame::Action::THINKING;
    // A list kept from turn to turn, so answering allocates nothing once it has grown.
    std::vector<const DfMeld*>& melds = melds_;
    game->filterMeld(player.GetMelds(), melds);
    const bool lead = game->field.empty();
    if (melds.empty() || (!lead && rnd.Chance(25))) return DfGame::Action::PASS;
    // Prefer small melds now and then so rounds also see long fields.
    const DfMeld* chosen = melds[static_cast<size_t>(rnd.Next(static_cast<int>(melds.size())))];
    if (answerOwn) {
      game->AnswerOwnMeld(chosen);
    } else {
      meld.clear();
      meld.AddFrom(*chosen);
      meld.type = chosen->type;
    }
    doKakumei = rnd.Chance(70);
    return DfGame::Action::MELD;
  }
  std::optional<CardList> getCards(int, DfPlayer& player, int num,
                                   DfGame::GetCardsType type) override {
    if (Thinks()) return std::nullopt;
    switch (type) {
      case DfGame::GetCardsType::SWAP:
      case DfGame::GetCardsType::SWAP_HINMIN:
        return PickCards(rnd, player.hand, num);
      case DfGame::GetCardsType::_7WATASHI:
      case DfGame::GetCardsType::_10SUTE:
        return PickCards(rnd, player.hand, rnd.Next(num + 1));
      case DfGame::GetCardsType::_12BOMBER: {
        // One card per named number; any card may name a number.
        CardList all;
        DfCard::addAll(all, 2);
        CardList named;
        for (const DfCard* card : PickCards(rnd, all, 54)) {
          if (static_cast<int>(named.size()) >= rnd.Next(num + 1)) break;
          const bool seen = std::any_of(named.begin(), named.end(),
                                        [&](const DfCard* c) { return c->number == card->number; });
          if (!seen) named.push_back(card);
        }
        return named;
      }
    }
    return std::nullopt;
  }
  int32_t getRandomSeed() override { return static_cast<int32_t>(rnd.NextU64()); }

 private:
  bool Thinks() { return thinkPercent_ > 0 && rnd.Chance(thinkPercent_); }
  int thinkPercent_;
  std::vector<const DfMeld*> melds_;
};

// A listener whose answers the test gives as functions; unanswered questions wait. It keeps
// a readable log of everything the engine told it.
class ScriptedListener : public DfGame::DfEventListener {
 public:
  using ActionFn = std::function<DfGame::Action(DfPlayer&, DfMeld&, bool&)>;
  using CardsFn = std::function<std::optional<CardList>(DfPlayer&, int, DfGame::GetCardsType)>;

  DfGame* game = nullptr;
  ActionFn action;
  CardsFn cards;
  std::function<void()> onDeal;
  std::vector<std::string> log;
  std::vector<DfGame::EventId> events;

  void onEvent(DfGame::EventId id) override {
    events.push_back(id);
    log.push_back(DfGame::EventName(id));
  }
  void onFinish(DfPlayer& player) override {
    log.push_back("finish " + std::to_string(player.id) + " " + RankName(player.rank));
  }
  DfGame::Action getAction(int, DfPlayer& player, DfMeld& meld, bool& doKakumei) override {
    if (!action) return DfGame::Action::THINKING;
    return action(player, meld, doKakumei);
  }
  std::optional<CardList> getCards(int, DfPlayer& player, int num,
                                   DfGame::GetCardsType type) override {
    log.push_back("getCards " + std::to_string(player.id) + " num=" + std::to_string(num) +
                  " type=" + std::to_string(static_cast<int>(type)));
    if (!cards) return std::nullopt;
    return cards(player, num, type);
  }
  int32_t getRandomSeed() override { return 0; }
  void OnSwap(DfPlayer& a, DfPlayer& b, const CardList& ca, const CardList& cb) override {
    log.push_back("OnSwap " + std::to_string(a.id) + DfCard::ArrayToString(ca) + " " +
                  std::to_string(b.id) + DfCard::ArrayToString(cb));
  }
  void OnWatashi(DfPlayer& from, DfPlayer& to, const CardList& c) override {
    log.push_back("OnWatashi " + std::to_string(from.id) + ">" + std::to_string(to.id) +
                  DfCard::ArrayToString(c));
  }
  void OnSute(DfPlayer& player, const CardList& c) override {
    log.push_back("OnSute " + std::to_string(player.id) + DfCard::ArrayToString(c));
  }
  void OnBomber(const std::vector<DfCard::Number>& numbers,
                const DfGame::BomberTable& dic) override {
    std::string text = "OnBomber";
    for (DfCard::Number n : numbers) {
      text += ' ';
      text += std::to_string(static_cast<int>(n));
    }
    for (const auto& [seat, removed] : dic) {
      text += ' ';
      text += std::to_string(seat->id);
      text += DfCard::ArrayToString(removed);
    }
    log.push_back(text);
  }
  void OnDeal() override {
    if (onDeal) onDeal();
  }
  void OnSekigae() override { log.push_back("OnSekigae"); }
};

// ---- rule matrix ----

struct RulePreset {
  std::string name;
  DfRule rule;
};

// Every flag of the rule record, in the record's order (DfRule::Fields()).
inline std::vector<const DfRuleField*> RuleFlags() {
  std::vector<const DfRuleField*> flags;
  for (const DfRuleField& field : DfRule::Fields()) {
    if (field.kind == DfRuleField::Kind::Bool) flags.push_back(&field);
  }
  return flags;
}

// Switches on what an enumeration needs before its members make a difference.
inline void EnableNeeded(std::string_view field, DfRule& r) {
  if (field == "shibariMai" || field == "ryouShiba") r.shibari = true;
  if (field.starts_with("kinshi")) r.kinshi = true;
  if (field == "kinshiSupe3") r.spade3 = true;
  if (field == "kinshi12Bomber") r._12Bomber = true;
  if (field == "jkKouka") r.jkNum = DfRule::EnumJkNum::_2;
}

// Every enumeration field with each of its members, as setters named "field=value".
struct EnumValue {
  std::string name;
  std::function<void(DfRule&)> apply;
};

inline std::vector<EnumValue> RuleEnumValues() {
  std::vector<EnumValue> values;
  for (const DfRuleField& field : DfRule::Fields()) {
    if (field.kind != DfRuleField::Kind::Enum) continue;
    for (const DfRuleField::Member& member : field.members) {
      const DfRuleField* f = &field;
      const int32_t value = member.value;
      values.push_back(
          {std::string(field.name) + "=" + std::to_string(value), [f, value](DfRule& r) {
             EnableNeeded(f->name, r);
             f->set(r, value);
           }});
    }
  }
  return values;
}

// A rule with every option drawn at random among its valid values.
inline DfRule RandomRule(TestRandom& rnd) {
  DfRule rule;
  for (const DfRuleField* flag : RuleFlags()) flag->set(rule, rnd.Chance(50) ? 1 : 0);
  const std::vector<EnumValue> values = RuleEnumValues();
  // Apply one random member of each enumeration (the setters are grouped by field name).
  std::vector<std::string> fields;
  for (const EnumValue& v : values) {
    const std::string field = v.name.substr(0, v.name.find('='));
    if (std::find(fields.begin(), fields.end(), field) == fields.end()) fields.push_back(field);
  }
  for (const std::string& field : fields) {
    std::vector<const EnumValue*> members;
    for (const EnumValue& v : values) {
      if (v.name.rfind(field + "=", 0) == 0) members.push_back(&v);
    }
    members[static_cast<size_t>(rnd.Next(static_cast<int>(members.size())))]->apply(rule);
  }
  return rule;
}

// Every flag on and every enumeration at a member that does the most.
inline DfRule AllOptionsRule() {
  DfRule all;
  for (const DfRuleField* flag : RuleFlags()) flag->set(all, 1);
  all.jkNum = DfRule::EnumJkNum::_2;
  all.kakumeiGaeshi = DfRule::EnumKakumeiGaeshi::ANYTHING;
  all.shibariMai = DfRule::EnumShibariMai::_2;
  all.ryouShiba = DfRule::EnumRyouShiba::KATA;
  all.kinshi2or3 = DfRule::EnumKinsh::HARD;
  all.kinshiJk = DfRule::EnumKinsh::HARD;
  all.kinshiSupe3 = DfRule::EnumKinsh::HARD;
  all.kinshi12Bomber = DfRule::EnumKinsh::HARD;
  all.kaidanMai = DfRule::EnumKaidanMai::_2;
  all.swapType = DfRule::EnumSwapType::MORAU_WATASU;
  all.sekiGae = DfRule::EnumSekiGae::Random;
  all.jkKouka = DfRule::EnumJkKouka::ALL;
  all.blindCard = DfRule::EnumBlindCard::ON_13;
  all.shuffle = DfRule::EnumShuffle::Random;
  return all;
}

// Defaults, each flag flipped alone, each enumeration member, all options on, random rules.
inline std::vector<RulePreset> RuleMatrix(int randomCount = 8) {
  std::vector<RulePreset> presets;
  presets.push_back({"defaults", DfRule()});
  for (const DfRuleField* flag : RuleFlags()) {
    DfRule rule;
    flag->set(rule, flag->get(rule) == 0 ? 1 : 0);
    presets.push_back({"flip " + std::string(flag->name), rule});
  }
  for (const EnumValue& value : RuleEnumValues()) {
    DfRule rule;
    value.apply(rule);
    presets.push_back({value.name, rule});
  }
  presets.push_back({"all on", AllOptionsRule()});
  TestRandom rnd(0x5eed);
  for (int i = 0; i < randomCount; ++i) {
    presets.push_back({"random " + std::to_string(i), RandomRule(rnd)});
  }
  return presets;
}

// ---- invariants ----

// Hands plus every card that left play (blind, laid, discarded, finished) are the deck, each
// card exactly once. Returns an empty text when it holds, else what is wrong.
inline std::string CheckCardsConserved(const DfGame& game) {
  if (game.roundCount == 0) return "";
  std::vector<int> seen(DfCard::kCount, 0);
  int total = 0;
  auto count = [&](const DfCard* card) {
    if (card == nullptr) return;
    ++seen[static_cast<size_t>(card->id)];
    ++total;
  };
  for (const auto& player : game.players) {
    for (const DfCard* card : player->hand) count(card);
  }
  for (const DfCard* card : game.cardsRemoveHistory) count(card);
  const int deck = 52 + static_cast<int>(game.rule.jkNum);
  for (int id = 0; id < DfCard::kCount; ++id) {
    const int expected = id < deck ? 1 : 0;
    if (seen[static_cast<size_t>(id)] != expected) {
      return "card " + DfCard::cache[static_cast<size_t>(id)]->ToString() + " counted " +
             std::to_string(seen[static_cast<size_t>(id)]) + " times";
    }
  }
  if (total != deck) return "total " + std::to_string(total);
  return "";
}

// At the end of a round every seat has a rank and the ranks are exactly those in use.
inline std::string CheckRanksComplete(const DfGame& game) {
  if (game.playersRank.size() != game.players.size()) return "ranks incomplete";
  std::set<int> given;
  std::set<const DfPlayer*> seats;
  for (const auto& [rank, player] : game.playersRank) {
    given.insert(static_cast<int>(rank));
    seats.insert(player);
    if (player->rank != rank) return "seat rank differs from the table";
  }
  std::set<int> expected;
  for (DfGame::Rank rank : game.ranks) expected.insert(static_cast<int>(rank));
  if (given != expected || seats.size() != game.players.size()) return "ranks not distinct";
  return "";
}

}  // namespace daifugo::test
