// The computer player's object, its per-decision records and the evaluation rules that the
// turn decision and the card choice share: strong melds, effect counts, the order in which two
// melds are preferred and the greedy split of a hand.
#include "rules/DfAI.h"

#include <algorithm>

namespace daifugo {
namespace {

using Number = DfCard::Number;
using MeldType = DfMeld::Type;

int TypePriority(MeldType type) {
  switch (type) {
    case MeldType::SINGLE:
      return 0;
    case MeldType::SEQ:
      return 1;
    case MeldType::PAIR:
      return 2;
  }
  return 0;
}

bool Listed(const std::vector<Number>& numbers, Number number) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// True when m2 is to be laid before m1 (the best so far); both present.
bool Beats(const DfMeld& m1, const DfMeld& m2, int effect1, int effect2, bool reverse) {
  if (m1.cards.size() != m2.cards.size()) return m2.cards.size() > m1.cards.size();
  const int p1 = TypePriority(m1.type);
  const int p2 = TypePriority(m2.type);
  if (p1 != p2) return p2 > p1;
  if (effect1 != effect2) return effect2 > effect1;
  const Number n1 = m1.getNumber(reverse);
  const Number n2 = m2.getNumber(reverse);
  if (n1 == Number::JK) return false;
  if (n2 == Number::JK) return true;
  // The weaker number is laid first.
  if (n1 != n2) return reverse ? n2 > n1 : n2 < n1;
  return m2.getJkNum() < m1.getJkNum();
}

}  // namespace

DfAI::DfAI() {
  bomberNumbers_.push_back(Number::_12);
}

DfAI::Type DfAI::TypeOfRule(DfRule::EnumAI ai) {
  switch (ai) {
    case DfRule::EnumAI::Weak:
      return Type::Yowai;
    case DfRule::EnumAI::Normal:
      return Type::StrongFirst | Type::NoCounting;
    case DfRule::EnumAI::Strong:
      return Type::None;
  }
  return Type::None;
}

const char* DfAI::TypeName(Type personality) {
  switch (static_cast<int32_t>(personality)) {
    case 0:
      return "strong";
    case 1:
      return "weak";
    case 20:
      return "normal";
    default:
      return "custom";
  }
}

void DfAI::Reset(DfGame* game, DfPlayer* seat, Type personality) {
  daifugo = game;
  player = seat;
  type = personality;
  SetSuteWatashiNumbers();
}

bool DfAI::HasFlag(Type flag) const {
  const auto bits = static_cast<int32_t>(flag);
  return (static_cast<int32_t>(type) & bits) == bits;
}

void DfAI::SetSuteWatashiNumbers() {
  suteWatashiNumbers.clear();
  suteWatashiKinshiAgariNumbers.clear();
  suteWatashiNotKinshiAgariNumbers.clear();
  if (daifugo == nullptr) return;
  const DfRule& rule = daifugo->rule;
  auto add = [&](bool on, Number number, bool forbidden) {
    if (!on) return;
    suteWatashiNumbers.push_back(number);
    if (rule.kinshi && forbidden) {
      suteWatashiKinshiAgariNumbers.push_back(number);
    } else {
      suteWatashiNotKinshiAgariNumbers.push_back(number);
    }
  };
  add(rule._7Watashi, Number::_07, rule.kinshi7watashi);
  add(rule._10Sute, Number::_10, rule.kinshi10sute);
  add(rule._12Bomber, Number::_12, rule.kinshi12Bomber != DfRule::EnumKinsh::OFF);
}

void DfAI::ClearCache() {
  meldsHand = nullptr;
  meldFlags.clear();
  meldMasks.clear();
  meldEffects.clear();
  for (CardFlag& flag : cardFlags) flag.Clear();
  meldsResult.clear();
  meldsBetter.clear();
  meldsWork.clear();
  cardsResult.clear();
  cardsWork.clear();
  cardsNotKinshi.clear();
  numberSetWork = 0;
  cardSetWork = 0;
  hasJkEnemy = false;
  maxTefudaNumEnemy = 0;
  aliveNumEnemy = 0;
  planB = kNoMeld;
}

void DfAI::CreateFlags() {
  const size_t n = meldsHand->size();
  meldFlags.assign(n, MeldFlag{});
  meldMasks.resize(n);
  meldEffects.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    const DfMeld& meld = *(*meldsHand)[i];
    meldMasks[i] = CardsMask(meld.cards);
    if (!suteWatashiNumbers.empty()) meldEffects[i] = GetMeldEffectNum(meld, suteWatashiNumbers);
  }
  for (const DfCard* card : player->hand) cardFlags[static_cast<size_t>(card->id)].Clear();
}

void DfAI::CreateHandsEnemy() {
  int jokers = daifugo->rule.JkNum();
  for (const DfCard* card : player->hand) {
    if (card->isJK()) --jokers;
  }
  // Blind cards are face down, so a joker among them still counts as possibly held.
  for (const DfCard* card : daifugo->cardsRemoveVisible) {
    if (card->isJK()) --jokers;
  }
  hasJkEnemy = jokers > 0;
  maxTefudaNumEnemy = 0;
  aliveNumEnemy = 0;
  for (const auto& seat : daifugo->players) {
    if (seat.get() == player) continue;
    const int count = seat->isAlive() ? seat->HandCount() : 0;
    maxTefudaNumEnemy = std::max(maxTefudaNumEnemy, count);
    if (seat->isAlive()) ++aliveNumEnemy;
  }
}

void DfAI::CreateMeldsKinshi() {
  if (!daifugo->rule.kinshi) return;
  const bool kakumei = daifugo->isKakumei();
  const DfMeld* last = daifugo->MeldLast();
  for (size_t i = 0; i < meldFlags.size(); ++i) {
    const DfMeld& meld = MeldAt(static_cast<int>(i));
    const bool single = meld.type == MeldType::SINGLE;
    CardFlag& card = cardFlags[static_cast<size_t>(meld.cards.front()->id)];
    if (daifugo->checkKinshiAgari(meld, kakumei, last)) {
      meldFlags[i].kinshi = true;
      if (single) card.kinshi = true;
    }
    if (daifugo->checkKinshiAgari(meld, !kakumei, last)) {
      meldFlags[i].kinshiAfterKakumei = true;
      if (single) card.kinshiAfterKakumei = true;
    }
  }
}

void DfAI::CreateMeldsKakumei() {
  for (size_t i = 0; i < meldFlags.size(); ++i) {
    meldFlags[i].kakumei = daifugo->checkKakumei(MeldAt(static_cast<int>(i)));
  }
}

void DfAI::CreateMeldsStrong() {
  const int n = static_cast<int>(meldFlags.size());
  int jokerMelds = 0;
  for (int i = 0; i < n; ++i) {
    if (MeldAt(i).getJkNum() > 0) {
      meldFlags[static_cast<size_t>(i)].jk = true;
      ++jokerMelds;
    }
  }
  meldsRate_.clear();
  for (int i = 0; i < n; ++i) meldsRate_.push_back(i);
  if (jokerMelds > kStrongRatingJokerMelds) {
    // Only the best joker meld is rated; every meld sharing a card with it stays unrated.
    const int best = GetMeldBetter(meldsRate_, &MeldFlag::jk, false);
    RemoveMeldsContains(meldsRate_, best);
    meldsRate_.push_back(best);
  }
  const bool kakumei = daifugo->isKakumei();
  for (int index : meldsRate_) {
    const DfMeld& meld = MeldAt(index);
    MeldFlag& flag = meldFlags[static_cast<size_t>(index)];
    if (daifugo->check8giri(meld) || daifugo->checkSunaArashi(meld)) {
      flag.strong = flag.strongAfterKakumei = true;
      continue;
    }
    bool skip5 = false;
    bool skip13 = false;
    daifugo->checkSkip(meld, skip5, skip13);
    if (skip5 || skip13) {
      const int skipped = (skip5 ? daifugo->GetNumEffect(meld, Number::_05) : 0) +
                          (skip13 ? daifugo->GetNumEffect(meld, Number::_13) : 0);
      if (skipped >= aliveNumEnemy) {
        flag.strong = flag.strongAfterKakumei = true;
        continue;
      }
    }
    flag.strong = CheckStrong(meld, kakumei);
    flag.strongAfterKakumei = CheckStrong(meld, !kakumei);
  }
}

bool DfAI::CheckStrong(const DfMeld& meld, bool kakumei) const {
  const Number top = kakumei ? Number::_03 : Number::_02;
  if (meld.getNumber(kakumei) == Number::JK || meld.containsNumber(top, true)) return true;
  const int count = static_cast<int>(meld.cards.size());
  if (HasFlag(Type::NoCounting)) return count > 3;
  const int a = count - (hasJkEnemy ? 1 : 0);
  if (a <= 1) return false;
  if (a >= 4) return true;
  if (a == 2) return maxTefudaNumEnemy < 3;
  return maxTefudaNumEnemy <= 4;
}

int DfAI::GetMeldEffectNum(const DfMeld& meld, const std::vector<Number>& numbers) const {
  if (meld.type == MeldType::SEQ) {
    int total = 0;
    for (Number number : numbers) total += daifugo->GetNumEffect(meld, number);
    return total;
  }
  const Number own = meld.getNumber(false);
  return Listed(numbers, own) ? daifugo->GetNumEffect(meld, own) : 0;
}

int DfAI::GetEffectNum(const DfMeld* meld) const {
  if (meld == nullptr || suteWatashiNumbers.empty()) return 0;
  return GetMeldEffectNum(*meld, suteWatashiNumbers);
}

int DfAI::GetMeldEffectMax(const MeldList& melds, const std::vector<Number>& numbers,
                           int& meld) const {
  const bool cached = &numbers == &suteWatashiNumbers && meldEffects.size() == meldFlags.size();
  int best = 0;
  meld = kNoMeld;
  for (int index : melds) {
    const int effect =
        cached ? meldEffects[static_cast<size_t>(index)] : GetMeldEffectNum(MeldAt(index), numbers);
    if (effect > best) {
      best = effect;
      meld = index;
    }
  }
  return best;
}

int DfAI::GetEffectNum(const MeldList& melds) {
  if (melds.empty() || suteWatashiNumbers.empty()) return 0;
  meldsEffect_ = melds;
  int total = 0;
  while (!meldsEffect_.empty()) {
    int meld = kNoMeld;
    const int effect = GetMeldEffectMax(meldsEffect_, suteWatashiNumbers, meld);
    if (effect == 0) break;
    total += effect;
    RemoveMeldsContains(meldsEffect_, meld);
  }
  return total;
}

const DfMeld* DfAI::GetMeldBetterSub(const DfMeld* m1, const DfMeld* m2, bool reverse) const {
  if (m1 == nullptr) return m2;
  if (m2 == nullptr) return m1;
  return Beats(*m1, *m2, GetEffectNum(m1), GetEffectNum(m2), reverse) ? m2 : m1;
}

int DfAI::GetMeldBetter(const MeldList& melds, MeldFilter filter, bool nextKakumei) const {
  if (melds.empty()) return kNoMeld;
  const bool reverse = daifugo->isReverse() != nextKakumei;
  int best = kNoMeld;
  for (int index : melds) {
    if (filter != nullptr && !(FlagOf(index).*filter)) continue;
    if (best == kNoMeld ||
        Beats(MeldAt(best), MeldAt(index), meldEffects[static_cast<size_t>(best)],
              meldEffects[static_cast<size_t>(index)], reverse)) {
      best = index;
    }
  }
  return best;
}

void DfAI::AddMeldsBetter(MeldList& melds) {
  while (!melds.empty()) {
    const int best = GetMeldBetter(melds, nullptr, false);
    meldsBetter.push_back(best);
    RemoveMeldsContains(melds, best);
  }
}

void DfAI::RemoveMeldsContains(MeldList& melds, int meld) const {
  const uint64_t mask = MaskOf(meld);
  std::erase_if(melds, [&](int index) { return index == meld || (MaskOf(index) & mask) != 0; });
}

void DfAI::RemoveMeldsContains(MeldList& melds, const MeldList& meldsRemove) const {
  uint64_t mask = 0;
  for (int index : meldsRemove) mask |= MaskOf(index);
  // Every meld holds a card, so each meld of meldsRemove shares one with the union.
  std::erase_if(melds, [&](int index) { return (MaskOf(index) & mask) != 0; });
}

bool DfAI::ContainsCards(const CardList& inside, int outside) const {
  const DfMeld& meld = MeldAt(outside);
  if (meld.cards.size() < inside.size()) return false;
  const uint64_t need = CardsMask(inside);
  return (MaskOf(outside) & need) == need;
}

}  // namespace daifugo
