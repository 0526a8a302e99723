// The computer player's object, its per-decision records and the evaluation rules that the
// turn decision and the card choice share: strong melds, effect counts, the order in which two
// melds are preferred and the greedy split of a hand.
#include "rules/DfAI.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

namespace daifugo {
namespace {

using Number = DfCard::Number;
using MeldType = DfMeld::Type;

bool Listed(const std::vector<Number>& numbers, Number number) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// True when m2 is to be laid before m1 (the best so far).
bool Beats(const DfAI::MeldKey& m1, const DfAI::MeldKey& m2, bool reverse) {
  if (m1.count != m2.count) return m2.count > m1.count;
  if (m1.priority != m2.priority) return m2.priority > m1.priority;
  if (m1.effect != m2.effect) return m2.effect > m1.effect;
  const Number n1 = reverse ? m1.numberReverse : m1.number;
  const Number n2 = reverse ? m2.numberReverse : m2.number;
  if (n1 == Number::JK) return false;
  if (n2 == Number::JK) return true;
  // The weaker number is laid first.
  if (n1 != n2) return reverse ? n2 > n1 : n2 < n1;
  return m2.jokers < m1.jokers;
}

// The low bits of a score: the number rank (the joker number on top, with no joker
// tie-break, as in Beats), then fewer jokers.
constexpr uint64_t ScoreRank(Number number, bool reverse, int jokers) {
  if (number == Number::JK) return uint64_t{31} << 8;
  const int n = static_cast<int>(number);
  return static_cast<uint64_t>(reverse ? n : 30 - n) << 8 | static_cast<uint64_t>(15 - jokers);
}

// Beats as one number per direction: m2 beats m1 exactly when its score is higher. Fields
// from the most significant: count, type priority, effect, then ScoreRank's.
void SetScores(DfAI::MeldKey& key) {
  const uint64_t head = static_cast<uint64_t>(key.count) << 40 |
                        static_cast<uint64_t>(key.priority) << 32 |
                        static_cast<uint64_t>(key.effect) << 16;
  key.score = {head | ScoreRank(key.number, false, key.jokers),
               head | ScoreRank(key.numberReverse, true, key.jokers)};
}

// What the key of a single or a pair takes from its number alone: ScoreRank of both
// directions for no joker, and whether the number is strong whatever the others hold.
struct NumberKey {
  std::array<uint64_t, 2> rank{};
  uint64_t jokerStep = 0;  // taken off the ranks per joker
  std::array<bool, 2> strongAlways{};
};

constexpr std::array<NumberKey, 16> MakeNumberKeys() {
  std::array<NumberKey, 16> keys{};
  for (int n = 0; n < 16; ++n) {
    const auto number = static_cast<Number>(n);
    const bool joker = number == Number::JK;
    keys[static_cast<size_t>(n)].rank = {ScoreRank(number, false, 0), ScoreRank(number, true, 0)};
    keys[static_cast<size_t>(n)].jokerStep = joker ? 0 : 1;
    keys[static_cast<size_t>(n)].strongAlways = {joker || number == Number::_02,
                                                 joker || number == Number::_03};
  }
  return keys;
}

constexpr std::array<NumberKey, 16> kNumberKeys = MakeNumberKeys();

// SINGLE 0, SEQ 1, PAIR 2, by the type's value.
constexpr std::array<uint64_t, 3> kTypePriority = {0, 2, 1};

// WriteKey of a single or a pair of `size` cards whose real cards all have the first card's
// number (`first`), which the card mask tells without a walk of the cards: the number gives
// the rest.
constexpr void WriteSameNumberKey(MeldType type, size_t size, Number first, uint32_t jokerBits,
                                  int effect, DfAI::MeldKey& key) {
  const int jokers = static_cast<int>((jokerBits & 1u) + (jokerBits >> 1));
  const NumberKey& own = kNumberKeys[static_cast<size_t>(first)];
  const uint64_t priority = kTypePriority[static_cast<size_t>(type)];
  const uint64_t head =
      static_cast<uint64_t>(size) << 40 | priority << 32 | static_cast<uint64_t>(effect) << 16;
  const uint64_t jokerRank = own.jokerStep * static_cast<uint64_t>(jokers);
  key.count = static_cast<int8_t>(size);
  key.priority = static_cast<int8_t>(priority);
  key.jokers = static_cast<int8_t>(jokers);
  key.effect = static_cast<int8_t>(effect);
  key.number = key.numberReverse = first;
  key.numbers = static_cast<uint16_t>(1u << static_cast<int>(first) |
                                      (jokerBits != 0 ? 1u << static_cast<int>(Number::JK) : 0u));
  key.score = {head | (own.rank[0] - jokerRank), head | (own.rank[1] - jokerRank)};
  key.strongAlways = own.strongAlways;
}

// The keys of the joker-free singles and pairs of one number with no effect number, made
// before the program runs: most melds of a hand are one of them, and a copy of the whole key
// costs a fraction of writing its fields. Indexed by the card count less one (a single for
// one card, a pair above) and the number.
constexpr size_t kPlainKeyCards = 4;
using PlainKeys = std::array<std::array<DfAI::MeldKey, 16>, kPlainKeyCards>;

constexpr PlainKeys MakePlainKeys() {
  PlainKeys keys{};
  for (size_t size = 1; size <= kPlainKeyCards; ++size) {
    const MeldType type = size == 1 ? MeldType::SINGLE : MeldType::PAIR;
    for (size_t n = 0; n < 16; ++n) {
      WriteSameNumberKey(type, size, static_cast<Number>(n), 0, 0, keys[size - 1][n]);
    }
  }
  return keys;
}

constexpr PlainKeys kPlainKeys = MakePlainKeys();

// The number and the reversed-order number bits of a packed lay (DfAI::meldLays).
constexpr uint64_t LayNumbers(Number number, Number numberReverse) {
  return uint64_t{1} << (DfAI::kLayNumber + static_cast<unsigned>(number)) |
         uint64_t{1} << (DfAI::kLayNumberReverse + static_cast<unsigned>(numberReverse));
}

// LayNumbers of a meld of one number.
constexpr uint64_t SameNumberLay(Number number) {
  return LayNumbers(number, number);
}

// The number of the card with that id: ids run by number, four to a number, the jokers last.
constexpr Number NumberOfId(int id) {
  return id >= DfMeldCards::kFirstJokerId ? Number::JK : static_cast<Number>(id / 4 + 1);
}

// The key of a single or a pair of `size` cards of one number (`number`), with the jokers
// of `jokerBits`: the plain key made before the program runs where there is one. Returns
// the number bits of the meld's packed lay.
constexpr uint64_t WriteNumberKey(MeldType type, size_t size, Number number, uint32_t jokerBits,
                                  int effect, DfAI::MeldKey& key) {
  if (jokerBits == 0 && effect == 0 && size <= kPlainKeyCards &&
      type == (size == 1 ? MeldType::SINGLE : MeldType::PAIR)) {
    key = kPlainKeys[size - 1][static_cast<size_t>(number)];
  } else {
    WriteSameNumberKey(type, size, number, jokerBits, effect, key);
  }
  return SameNumberLay(number);
}

// The joker bits of a card mask, as WriteNumberKey takes them.
constexpr uint32_t JokerBitsOf(uint64_t mask) {
  return static_cast<uint32_t>(mask >> DfMeldCards::kFirstJokerId) & 3u;
}

// Fills every field of the key; `effect` is the meld's GetEffectNum. Returns the number bits
// of the meld's packed lay (all but the shape). With `sortedCards` the meld's cards run by id,
// so its first card is the lowest id of its mask and is not read. Inline: a new hand makes one
// key per meld.
inline uint64_t WriteKey(const DfMeld& meld, int effect, DfAI::MeldKey& key,
                         bool sortedCards = false) {
  if (meld.type != MeldType::SEQ && !meld.cards.empty()) {
    // Ids run by number, four to a number, so the first card's four ids hold every real
    // card of its number (a joker's hold no real card).
    const uint64_t mask = meld.cards.mask();
    const int frontId = sortedCards ? std::countr_zero(mask) : meld.cards.front()->id;
    const Number frontNumber = sortedCards ? NumberOfId(frontId) : meld.cards.front()->number;
    const uint64_t real = mask & ~DfMeldCards::kJokerMask;
    if ((real & ~(uint64_t{0xF} << (frontId & ~3))) == 0) {
      return WriteNumberKey(meld.type, meld.cards.size(), frontNumber, JokerBitsOf(mask), effect,
                            key);
    }
  }
  const size_t size = meld.cards.size();
  key.count = static_cast<int8_t>(size);
  key.priority = static_cast<int8_t>(kTypePriority[static_cast<size_t>(meld.type)]);
  key.effect = static_cast<int8_t>(effect);
  key.jokers = 0;
  key.numbers = 0;
  if (size == 0) {
    key.number = key.numberReverse = Number::BOTTOM;
    key.score = {};
    key.strongAlways = {};
    return SameNumberLay(Number::BOTTOM);
  }
  // One walk gives what getNumber(false), getNumber(true), getJkNum and containsNumber with
  // joker mapping would each walk for.
  const Number first = meld.cards.front()->number;
  if (meld.type != MeldType::SEQ) {
    // Outside a sequence a joker maps to nothing and the first card gives the number.
    for (const DfCard* card : meld.cards) {
      if (card->id >= DfMeldCards::kFirstJokerId) ++key.jokers;
      key.numbers |= 1u << static_cast<int>(card->number);
    }
    key.number = key.numberReverse = first;
  } else {
    Number low = first;
    Number high = first;
    for (size_t i = 0; i < size; ++i) {
      const DfCard* card = meld.cards[i];
      Number mapped = card->number;
      if (card->id >= DfMeldCards::kFirstJokerId) {
        ++key.jokers;
        mapped = meld.JkToCard(card)->number;
      }
      key.numbers |= 1u << static_cast<int>(card->number) | 1u << static_cast<int>(mapped);
      if (i > 0) {
        low = std::min(low, mapped);
        high = std::max(high, mapped);
      }
    }
    key.number = low;
    key.numberReverse = high;
  }
  SetScores(key);
  key.strongAlways = {key.number == Number::JK || key.Holds(Number::_02),
                      key.numberReverse == Number::JK || key.Holds(Number::_03)};
  return LayNumbers(key.number, key.numberReverse);
}

// A new record's flags by its joker (2) and single (1) marks.
constexpr std::array<DfAI::MeldFlag, 4> kMarks = {DfAI::MeldFlag{}, DfAI::MeldFlag{.single = true},
                                                  DfAI::MeldFlag{.jk = true},
                                                  DfAI::MeldFlag{.jk = true, .single = true}};

// The effect numbers by their bit in DfAI::effectNumberSet_.
constexpr std::array<Number, 3> kEffectNumbers = {Number::_07, Number::_10, Number::_12};

// The bit of an effect number in DfAI::effectNumberSet_; none for another number.
constexpr size_t EffectNumberBit(Number number) {
  size_t bit = 0;
  for (size_t i = 0; i < kEffectNumbers.size(); ++i) {
    if (kEffectNumbers[i] == number) bit = size_t{1} << i;
  }
  return bit;
}

// The records of the shared singles (DfPlayer::SharedSingles) and their lay numbers for one
// set of effect numbers: a single's effect number is one for a real card of such a number.
// Their effect answers are left to the record block, as they follow the field.
struct SingleRecords {
  std::array<DfAI::MeldRecord, DfCard::kCount> records{};
  std::array<uint64_t, DfCard::kCount> layNumbers{};  // the packed lays but for the shape
};

constexpr SingleRecords MakeSingleRecords(size_t effectNumberSet) {
  SingleRecords singles;
  for (size_t id = 0; id < singles.records.size(); ++id) {
    DfAI::MeldRecord& record = singles.records[id];
    record.mask = uint64_t{1} << id;
    const bool jk = (record.mask & DfMeldCards::kJokerMask) != 0;
    record.flag = kMarks[(jk ? 2 : 0) + 1];
    const Number number = NumberOfId(static_cast<int>(id));
    const int effect = (effectNumberSet & EffectNumberBit(number)) != 0 ? 1 : 0;
    singles.layNumbers[id] =
        WriteNumberKey(MeldType::SINGLE, 1, number, JokerBitsOf(record.mask), effect, record.key);
  }
  return singles;
}

// One table per set of effect numbers, by the set's bits.
using SingleRecordSets = std::array<SingleRecords, size_t{1} << kEffectNumbers.size()>;

constexpr SingleRecordSets MakeSingleRecordSets() {
  SingleRecordSets sets;
  for (size_t set = 0; set < sets.size(); ++set) sets[set] = MakeSingleRecords(set);
  return sets;
}

constexpr SingleRecordSets kSingleRecords = MakeSingleRecordSets();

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
  recordsPlayer_ = nullptr;  // the keys hold effect numbers of the rule
  effectsCurrent_ = false;
  visibleGame_ = nullptr;
}

void DfAI::SetSuteWatashiNumbers() {
  suteWatashiNumbers.clear();
  suteWatashiKinshiAgariNumbers.clear();
  suteWatashiNotKinshiAgariNumbers.clear();
  effectNumberSet_ = 0;
  if (daifugo == nullptr) return;
  const DfRule& rule = daifugo->rule;
  auto add = [&](bool on, Number number, bool forbidden) {
    if (!on) return;
    suteWatashiNumbers.push_back(number);
    effectNumberSet_ |= EffectNumberBit(number);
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
  // Plain bytes: a loop over the records costs several times more.
  std::memset(static_cast<void*>(cardFlags.data()), 0, sizeof(cardFlags));
  workUsed_ = true;
  EndDecision();
  // Steps run one by one may follow, filling any list.
  workUsed_ = true;
}

void DfAI::EndDecision() {
  meldsHand = nullptr;
  flagsReady_ = false;
  legalKnown_ = false;
  meldsResult.clear();
  seatsKnown_ = false;
  planB = kNoMeld;
  planBPending_ = false;
  if (workUsed_) ClearWork();
}

void DfAI::ClearWork() {
  workUsed_ = false;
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
}

void DfAI::CreateFlags() {
  CreateMeldFlags();
  for (const DfCard* card : player->hand) cardFlags[static_cast<size_t>(card->id)].Clear();
}

void DfAI::CreateMeldFlags() {
  const size_t n = meldsHand->size();
  UpdateMeldRecords();
  flagsReady_ = true;
  workUsed_ = true;
  effectsChecked_ = false;
  if (marks_.size() < n) marks_.resize(n, 0);
  if (resultMarks_.size() < n) resultMarks_.resize(n, 0);
}

bool DfAI::KeepMeldRecords() {
  // Since the same walk the seat has only lost melds, so the records stay where they are and
  // only the map between list positions and record slots is made again.
  if (recordsPlayer_ != player || player == nullptr || meldsHand != &player->meldsHand ||
      recordsWalk_ != player->meldsWalk) {
    return false;
  }
  // Within a walk a meld leaves the list exactly when a card of it leaves the hand, so the
  // melds kept are those of the last list whose cards are all still held. That is a test of
  // each meld's own mask: no test waits for the one before it.
  const size_t n = meldsHand->size();
  const size_t last = slotOf_.size();
  if (n > last) return false;
  const uint64_t gone = ~CardsMask(player->hand);
  // Plain pointers: the stores through them would otherwise reload each list's start.
  int* slotPos = slotPos_.data();
  int* slotOf = slotOf_.data();
  uint64_t* masks = meldMasks.data();
  uint64_t* lays = meldLays.data();
  // The positions move up over the gone ones: each is read before anything is written to it
  // (to <= from), and written as if kept, kept by the count, as which melds are gone follows
  // no pattern. Positions before the first gone meld are written over with their own values,
  // which costs less than a search for where it is.
  size_t to = 0;
  for (size_t from = 0; from < last; ++from) {
    const uint64_t mask = masks[from];
    const int slot = slotOf[from];
    const uint64_t lay = lays[from];
    const bool kept = (mask & gone) == 0;
    slotPos[slot] = kept ? static_cast<int>(to) : kNoMeld;
    slotOf[to] = slot;
    masks[to] = mask;
    lays[to] = lay;
    to += kept ? 1 : 0;
  }
  // Not the last list less the melds of the cards gone after all; the caller makes the
  // records anew.
  if (to != n) return false;
  heldCards_ = ~gone;
  slotOf_.resize(n);
  meldMasks.resize(n);
  meldLays.resize(n);
  recordsVersion_ = player->meldsVersion;
  ++slotsLive_;
  return true;
}

void DfAI::CreateMeldOrder(size_t r) {
  // Highest score first; among equal scores the earlier slot, as the best-meld loops pick.
  const size_t slots = recordSlots_;
  orderWork_.resize(slots);
  bool packed = true;
  for (size_t i = 0; i < slots; ++i) {
    const uint64_t score = records_[i].key.score[r];
    packed = packed & OrderKeyHolds(score, i);
    orderWork_[i] = OrderKey(score, i);
  }
  MeldList& order = meldOrder_[r];
  order.resize(slots);
  if (packed) {
    std::sort(orderWork_.begin(), orderWork_.end(), std::greater<>());
    for (size_t i = 0; i < slots; ++i) {
      order[i] = SlotOfOrderKey(orderWork_[i]);
    }
  } else {
    for (size_t i = 0; i < slots; ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      const uint64_t sa = records_[static_cast<size_t>(a)].key.score[r];
      const uint64_t sb = records_[static_cast<size_t>(b)].key.score[r];
      return sa != sb ? sa > sb : a < b;
    });
  }
  orderMade_[r] = true;
  orderSlots_[r] = slotsLive_;
}

void DfAI::CreateMeldRecords() {
  // Masks and keys depend only on the melds and the rule, so they outlive one decision.
  const size_t n = meldsHand->size();
  meldMasks.resize(n);
  meldLays.resize(n);
  // Records past the list's end are never read, so the block only grows.
  if (records_.size() < n) records_.resize(n);
  slotOf_.resize(n);
  slotPos_.resize(n);
  recordSlots_ = n;
  const DfMeld* const* listed = meldsHand->data();
  uint64_t* masks = meldMasks.data();
  uint64_t* lays = meldLays.data();
  MeldRecord* records = records_.data();
  int* slotOf = slotOf_.data();
  int* slotPos = slotPos_.data();
  bool skips = false;
  int jokerMelds = 0;
  int most = 0;
  const bool effects = !suteWatashiNumbers.empty();  // as EffectOfKey
  const EffectAsk ask = EffectAskNow();
  // Written for every meld and kept by the count: the meld kinds come in no pattern.
  MeldList& multi = multiOrder_[0];
  multi.resize(n + 1);
  int* multiSlots = multi.data();
  size_t multiCount = 0;
  for (uint64_t kinds = shapeKinds_; kinds != 0; kinds &= kinds - 1) {
    shapeLays_[static_cast<size_t>(std::countr_zero(kinds))] = 0;
  }
  uint64_t kinds = 0;
  // The records of the seat's own list outlive the decision. The seat's walks build every
  // meld of that list in id order, whatever the hand's order.
  const bool seatList = player != nullptr && meldsHand == &player->meldsHand;
  const auto singlesBase = reinterpret_cast<uintptr_t>(DfPlayer::SharedSingles());
  constexpr uintptr_t kSinglesBytes = sizeof(DfMeld) * DfCard::kCount;
  // A shared single's record, but for its effect answers, comes whole from the table of the
  // rule's effect numbers: about half the melds of a hand are such singles.
  const SingleRecords& singles = kSingleRecords[effectNumberSet_];
  constexpr uint16_t kSingleShape = ShapeOf(MeldType::SINGLE, 1);
  constexpr size_t kSingleKind = ShapeLaysIndex(kSingleShape);
  bool anyShared = false;
  for (size_t i = 0; i < n; ++i) {
    const DfMeld& meld = *listed[i];
    MeldRecord& record = records[i];
    slotOf[i] = slotPos[i] = static_cast<int>(i);
    // A shared single is known by its address alone, which spares a load of a meld the walk
    // did not write.
    const uintptr_t single = reinterpret_cast<uintptr_t>(&meld) - singlesBase;
    if (single < kSinglesBytes) {
      const auto id = static_cast<size_t>(single / sizeof(DfMeld));
      record = singles.records[id];
      const uint64_t lay = kSingleShape | singles.layNumbers[id];
      masks[i] = record.mask;
      lays[i] = lay;
      shapeLays_[kSingleKind] |= lay;
      anyShared = true;
      jokerMelds += record.flag.jk ? 1 : 0;
    } else {
      // What the record takes from the meld itself is worked out from the meld, not read
      // back from the record after it was written.
      const size_t size = meld.cards.size();
      most = std::max(most, static_cast<int>(size));
      const uint64_t mask = meld.cards.mask();
      const bool jk = (mask & DfMeldCards::kJokerMask) != 0;
      masks[i] = record.mask = mask;
      const uint16_t shape = ShapeOf(meld.type, size);
      multiSlots[multiCount] = static_cast<int>(i);
      multiCount += ((!jk) & ((mask & (mask - 1)) != 0)) ? 1 : 0;
      // The flags start as a decision finds them; only the joker and single marks are known.
      // One store of the whole flag record.
      std::memcpy(static_cast<void*>(&record.flag), &kMarks[(jk ? 2 : 0) + (size == 1 ? 1 : 0)],
                  sizeof(MeldFlag));
      jokerMelds += jk ? 1 : 0;
      const int effect = effects ? GetMeldEffectNum(meld, suteWatashiNumbers) : 0;
      const uint64_t lay = shape | WriteKey(meld, effect, record.key, seatList);
      lays[i] = lay;
      const size_t kind = ShapeLaysIndex(shape);
      if (kind < shapeLays_.size()) {
        shapeLays_[kind] |= lay;
        kinds |= uint64_t{1} << kind;
      }
    }
    // The effect answers read only the rule, the meld and field states that stand for the
    // rest of the decision, so they are made in the same pass.
    record.effects = EffectsOfKey(meld, record.key, ask);
    skips |= record.effects.skipped >= 0;
  }
  multi.resize(multiCount);
  if (anyShared) {
    kinds |= uint64_t{1} << kSingleKind;
    most = std::max(most, 1);
  }
  shapeKinds_ = kinds;
  jokerMelds_ = jokerMelds;
  mostCards_ = most;
  ++ratingsMade_;
  kakumeiMade_ = false;
  strongMade_ = false;
  orderMade_ = {false, false};
  multiOrder_[1] = multiOrder_[0];
  multiSorted_ = {false, false};
  ++slotsLive_;
  ++recordsMade_;
  recordsPlayer_ = seatList ? player : nullptr;
  heldCards_ = seatList ? CardsMask(player->hand) : 0;
  recordsVersion_ = player != nullptr ? player->meldsVersion : 0;
  recordsWalk_ = player != nullptr ? player->meldsWalk : 0;
  EndMeldEffects(skips);
}

DfAI::MeldKey DfAI::MakeKey(const DfMeld& meld) const {
  MeldKey key;
  WriteKey(meld, EffectOfKey(meld), key);
  return key;
}

void DfAI::CreateHandsEnemy() {
  CreateJokerEnemy();
  CreateSeatsEnemy();
}

void DfAI::CreateJokerEnemy() {
  workUsed_ = true;
  int jokers = daifugo->rule.JkNum();
  if (!player->isChangeHand) {
    // The seat's list is current, and with it the seat's own list of its jokers.
    jokers -= static_cast<int>(player->handJks.size());
  } else {
    for (const DfCard* card : player->hand)
      jokers -= card->id >= DfMeldCards::kFirstJokerId ? 1 : 0;
  }
  // Blind cards are face down, so a joker among them still counts as possibly held. The
  // visible list is cleared only when a round is dealt, which gives the seat a new walk, so
  // within one walk only its new end is counted.
  const DfGame::CardList& visible = daifugo->cardsRemoveVisible;
  if (visibleGame_ != daifugo || visibleWalk_ != player->meldsWalk ||
      visibleCounted_ > visible.size()) {
    visibleGame_ = daifugo;
    visibleWalk_ = player->meldsWalk;
    visibleCounted_ = 0;
    visibleJokers_ = 0;
  }
  for (size_t i = visibleCounted_; i < visible.size(); ++i) {
    if (visible[i]->id >= DfMeldCards::kFirstJokerId) ++visibleJokers_;
  }
  visibleCounted_ = visible.size();
  jokers -= visibleJokers_;
  hasJkEnemy = jokers > 0;
}

void DfAI::CreateSeatsEnemy() {
  workUsed_ = true;
  // A seat that has finished holds nothing, so it counts for neither.
  int most = 0;
  int alive = 0;
  for (const auto& seat : daifugo->players) {
    if (seat.get() == player || !seat->isAlive()) continue;
    most = std::max(most, seat->HandCount());
    ++alive;
  }
  maxTefudaNumEnemy = most;
  aliveNumEnemy = alive;
  seatsKnown_ = true;
}

void DfAI::MarkMeldsKinshi() {
  const bool kakumei = daifugo->isKakumei();
  const DfMeld* last = daifugo->MeldLast();
  for (size_t i = 0; i < meldsHand->size(); ++i) {
    const DfMeld& meld = MeldAt(static_cast<int>(i));
    const bool single = meld.type == MeldType::SINGLE;
    CardFlag& card = cardFlags[static_cast<size_t>(meld.cards.front()->id)];
    MeldFlag& flag = FlagAt(static_cast<int>(i));
    flag.kinshi = daifugo->checkKinshiAgari(meld, kakumei, last);
    if (flag.kinshi && single) card.kinshi = true;
    flag.kinshiAfterKakumei = daifugo->checkKinshiAgari(meld, !kakumei, last);
    if (flag.kinshiAfterKakumei && single) card.kinshiAfterKakumei = true;
  }
}

uint32_t DfAI::EffectStatus() const {
  using Status = DfGame::FieldStatus;
  return (daifugo->HasStatus(Status::_666) ? 1u : 0u) |
         (daifugo->HasStatus(Status::_999_GAESHI) ? 2u : 0u);
}

DfAI::EffectAsk DfAI::EffectAskNow() const {
  // The engine's tests answer only under their rules: a revolution needs four cards, or three
  // of a number the rule or the field state turns over with; a cut an 8 or a sand storm of
  // three; a skip a 5 or a K.
  const DfRule& rule = daifugo->rule;
  EffectAsk ask;
  if (rule.hatigiri) ask.numbers |= 1u << static_cast<int>(Number::_08);
  if (rule.skip && rule._5Skip) ask.numbers |= 1u << static_cast<int>(Number::_05);
  if (rule.skip && rule._13Skip) ask.numbers |= 1u << static_cast<int>(Number::_13);
  const bool three =
      rule._999 || rule._666 || rule._777 || daifugo->HasStatus(DfGame::FieldStatus::_999_GAESHI);
  int count = std::numeric_limits<int8_t>::max();
  if (rule.kakumei) count = three ? 3 : 4;
  if (rule.sunaArashi) count = 3;
  ask.count = static_cast<int8_t>(count);
  return ask;
}

DfAI::MeldEffects DfAI::EffectsOfKey(const DfMeld& meld, const MeldKey& key,
                                     const EffectAsk& ask) const {
  // Most melds hold too few cards for the count tests and none of the numbers of the others.
  if (key.count < ask.count && (key.numbers & ask.numbers) == 0) return MeldEffects{};
  return MakeEffects(meld, key);
}

DfAI::MeldEffects DfAI::MakeEffects(const DfMeld& meld, const MeldKey& key) const {
  MeldEffects effects;
  // Each test answers no while its rule is off, so it is asked only under its rule.
  const DfRule& rule = daifugo->rule;
  // Every revolution takes at least three cards.
  effects.kakumei = rule.kakumei && key.count >= 3 && daifugo->checkKakumei(meld);
  // The engine's tests need an 8 (cut), three cards (sand storm) or a 5 or K (skips), so
  // melds without them are not asked.
  effects.cut = (rule.hatigiri && key.Holds(Number::_08) && daifugo->check8giri(meld)) ||
                (rule.sunaArashi && key.count == 3 && daifugo->checkSunaArashi(meld));
  bool skip5 = false;
  bool skip13 = false;
  if (rule.skip && (key.Holds(Number::_05) || key.Holds(Number::_13))) {
    daifugo->checkSkip(meld, skip5, skip13);
  }
  if (skip5 || skip13) {
    effects.skipped = (skip5 ? daifugo->GetNumEffect(meld, Number::_05) : 0) +
                      (skip13 ? daifugo->GetNumEffect(meld, Number::_13) : 0);
  }
  return effects;
}

void DfAI::UpdateMeldEffects() {
  effectsChecked_ = true;
  // The answers outlive a decision with the other records, as long as the field states the
  // tests read stay the same.
  if (effectsCurrent_ && recordsPlayer_ != nullptr && effectsStatus_ == EffectStatus()) return;
  MakeMeldEffects();
}

void DfAI::MakeMeldEffects() {
  // Slots of melds no longer listed are never read again, so only the listed ones are made.
  const DfMeld* const* listed = meldsHand->data();
  const size_t n = meldsHand->size();
  const int* slotOf = slotOf_.data();
  MeldRecord* records = records_.data();
  const EffectAsk ask = EffectAskNow();
  bool skips = false;
  for (size_t i = 0; i < n; ++i) {
    MeldRecord& record = records[slotOf[i]];
    record.effects = EffectsOfKey(*listed[i], record.key, ask);
    skips = skips || record.effects.skipped >= 0;
  }
  EndMeldEffects(skips);
}

void DfAI::EndMeldEffects(bool skips) {
  effectsSkip_ = skips;
  effectsStatus_ = EffectStatus();
  effectsCurrent_ = recordsPlayer_ != nullptr;
  ++effectsMade_;
}

void DfAI::MarkMeldsKakumei() {
  // The flags follow the effect answers; a slot keeps its flag while they stand.
  const size_t n = meldsHand->size();
  const int* slotOf = slotOf_.data();
  MeldRecord* records = records_.data();
  int count = 0;
  for (size_t i = 0; i < n; ++i) {
    MeldRecord& record = records[slotOf[i]];
    const bool kakumei = record.effects.kakumei;
    record.flag.kakumei = kakumei;
    count += kakumei ? 1 : 0;
  }
  kakumeiMelds_ = count;
  kakumeiMade_ = effectsCurrent_;
  kakumeiEffects_ = effectsMade_;
}

void DfAI::CreateMeldsStrong() {
  CreateMeldEffects();
  // The seats left are read only against a meld that skips seats (StrongCountBits reads them
  // only when counting, which makes them at the start of the decision).
  if (effectsSkip_ && !seatsKnown_) CreateSeatsEnemy();
  const bool kakumei = daifugo->isKakumei();
  // The count part of CheckStrongKey, once per decision instead of once per meld. No meld
  // holds more cards than a full sequence, and from four cards on the answer no longer
  // changes, so larger counts share the last bit.
  const uint32_t countBits = StrongCountBits();
  // A meld's rating reads only its own records and these, so while they stand every listed
  // slot keeps its rating. With too many joker melds the rating depends on the others too.
  // The seats left count only against a meld that skips seats.
  const StrongContext context{effectsMade_, effectsSkip_ ? aliveNumEnemy : 0, kakumei, countBits};
  const bool limited = jokerMelds_ > kStrongRatingJokerMelds;
  if (!limited && strongMade_ && strongContext_ == context) return;
  RateMeldsStrong(context);
}

void DfAI::RateMeldsStrong(const StrongContext& context) {
  const int n = static_cast<int>(meldsHand->size());
  const bool kakumei = context.kakumei;
  const size_t now = kakumei ? 1 : 0;
  const uint32_t countBits = context.byCount;
  const bool limited = jokerMelds_ > kStrongRatingJokerMelds;
  ++ratingsMade_;
  const int* slotOf = slotOf_.data();
  MeldRecord* records = records_.data();
  StrongContext flipped = context;
  flipped.kakumei = !kakumei;
  if (!limited && strongMade_ && strongContext_ == flipped) {
    // Only the revolution state turned: each rating in one order is now the other one.
    for (int i = 0; i < n; ++i) {
      MeldFlag& flag = records[slotOf[i]].flag;
      std::swap(flag.strong, flag.strongAfterKakumei);
    }
    strongContext_ = context;
    return;
  }
  // One meld's rating, its tests combined as bits: most melds neither cut nor skip, and which
  // hold a top card follows no pattern.
  const int alive = aliveNumEnemy;
  auto rate = [&](MeldRecord& record) {
    const MeldKey& key = record.key;
    MeldFlag& flag = record.flag;
    const bool forced = record.effects.cut | (record.effects.skipped >= alive);
    const bool count = ((countBits >> std::clamp<int>(key.count, 0, 15)) & 1u) != 0;
    flag.strong = forced | key.strongAlways[now] | count;
    flag.strongAfterKakumei = forced | key.strongAlways[1 - now] | count;
  };
  int jokerMelds = 0;
  for (int i = 0; i < n; ++i) {
    MeldRecord& record = records[slotOf[i]];
    jokerMelds += record.flag.jk ? 1 : 0;
    rate(record);
  }
  strongMade_ = effectsCurrent_ && !limited;
  strongContext_ = context;
  if (jokerMelds <= kStrongRatingJokerMelds) return;
  // Too many joker melds: rated again below, from nothing.
  strongMade_ = false;
  for (int i = 0; i < n; ++i) FlagAt(i).strong = FlagAt(i).strongAfterKakumei = false;
  meldsRate_.clear();
  for (int i = 0; i < n; ++i) meldsRate_.push_back(i);
  // Only the best joker meld is rated; every meld sharing a card with it stays unrated.
  const int best = GetMeldBetter(meldsRate_, &MeldFlag::jk, false);
  RemoveMeldsContains(meldsRate_, best);
  meldsRate_.push_back(best);
  for (int index : meldsRate_) rate(RecordAt(index));
}

bool DfAI::CheckStrong(const DfMeld& meld, bool kakumei) const {
  return CheckStrongKey(MakeKey(meld), kakumei);
}

bool DfAI::CheckStrongKey(const MeldKey& key, bool kakumei) const {
  const Number top = kakumei ? Number::_03 : Number::_02;
  const Number number = kakumei ? key.numberReverse : key.number;
  if (number == Number::JK || key.Holds(top)) return true;
  return StrongByCount(key.count);
}

uint32_t DfAI::StrongCountBits() const {
  // StrongByCount for the counts 0 to 15 as bits. It only looks at the count less a possible
  // enemy joker: from four on strong, three and two by the enemies' hand sizes.
  if (HasFlag(Type::NoCounting)) return 0xFFF0u;
  const int joker = hasJkEnemy ? 1 : 0;
  uint32_t bits = (0xFFFFu << (4 + joker)) & 0xFFFFu;
  if (maxTefudaNumEnemy < 3) bits |= 1u << (2 + joker);
  if (maxTefudaNumEnemy <= 4) bits |= 1u << (3 + joker);
  return bits;
}

bool DfAI::StrongByCount(int count) const {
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
  const bool cached = &numbers == &suteWatashiNumbers && flagsReady_;
  int best = 0;
  meld = kNoMeld;
  for (int index : melds) {
    const int effect = cached ? KeyOf(index).effect : GetMeldEffectNum(MeldAt(index), numbers);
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
  return Beats(MakeKey(*m1), MakeKey(*m2), reverse) ? m2 : m1;
}

int DfAI::GetMeldBetter(const MeldList& melds, MeldFilter filter, bool nextKakumei) const {
  if (melds.empty()) return kNoMeld;
  const size_t r = daifugo->isReverse() != nextKakumei ? 1 : 0;
  const int* slotOf = slotOf_.data();
  const MeldRecord* records = records_.data();
  if (filter == nullptr) {
    // Every listed meld counts: the first one starts the search.
    const int* index = melds.data();
    const int* const end = index + melds.size();
    int best = *index;
    uint64_t bestScore = ScoreOf(best, r);
    for (++index; index != end; ++index) {
      const uint64_t score = ScoreOf(*index, r);
      if (score > bestScore) {
        best = *index;
        bestScore = score;
      }
    }
    return best;
  }
  int best = kNoMeld;
  uint64_t bestScore = 0;
  for (const int index : melds) {
    const MeldRecord& record = records[slotOf[index]];
    if (!(record.flag.*filter)) continue;
    const uint64_t score = record.key.score[r];
    if (best == kNoMeld || score > bestScore) {
      best = index;
      bestScore = score;
    }
  }
  return best;
}

void DfAI::AddMeldsBetter(MeldList& melds) {
  WalkMeldsBetter(melds, [&](int index, bool taken) {
    if (taken) meldsBetter.push_back(index);
    return true;
  });
  melds.clear();
}

int DfAI::GetMeldBetterNotKakumei(const MeldList& melds) {
  int first = kNoMeld;
  int found = kNoMeld;
  WalkMeldsBetter(melds, [&](int index, bool taken) {
    if (!taken) return true;
    if (first == kNoMeld) first = index;
    if (FlagOf(index).kakumei) return true;
    found = index;
    return false;
  });
  return found != kNoMeld ? found : first;
}

const DfAI::MeldList& DfAI::MeldOrder(size_t r) {
  if (!orderMade_[r]) {
    CreateMeldOrder(r);
  } else if (orderSlots_[r] != slotsLive_ && meldOrder_[r].size() > 2 * meldsHand->size()) {
    // The walks pass over slots of melds gone since the order was made; once they are most
    // of it, they are dropped.
    MeldList& order = meldOrder_[r];
    std::erase_if(order, [&](int slot) { return PosOf(slot) == kNoMeld; });
  }
  orderSlots_[r] = slotsLive_;
  return meldOrder_[r];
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

}  // namespace daifugo
