// The computer player's card choice for the exchange, the 7-pass, the 10-discard and the
// Q-bomber. It lines the candidates up strongest first and takes back, one at a time, the card
// it most wants to keep until the asked number is left; a lower rank that must give its best
// cards gives its strongest ones. A failure is reported and answered by a simple fallback.
#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

#include "rules/DfAI.h"

namespace daifugo {
namespace {

using Number = DfCard::Number;
using MeldType = DfMeld::Type;
using GetCardsType = DfGame::GetCardsType;

void Erase(DfGame::CardList& cards, const DfCard* card) {
  auto it = std::find(cards.begin(), cards.end(), card);
  if (it != cards.end()) cards.erase(it);
}

const DfCard* FindNumber(const DfGame::CardList& cards, Number number) {
  for (const DfCard* card : cards) {
    if (card->number == number) return card;
  }
  return nullptr;
}

// The numbers whose cards the rule gives an effect (Q-bomber, 7-pass, 10-discard, the skips),
// in the order the card choice would rather keep them.
struct EffectNumbers {
  std::array<Number, 5> numbers{};
  size_t size = 0;
};

EffectNumbers EffectNumbersOf(const DfRule& rule) {
  EffectNumbers effect;
  auto add = [&effect](bool on, Number number) {
    if (on) effect.numbers[effect.size++] = number;
  };
  add(rule._12Bomber, Number::_12);
  add(rule._7Watashi, Number::_07);
  add(rule._10Sute, Number::_10);
  add(rule.skip && rule._13Skip, Number::_13);
  add(rule.skip && rule._5Skip, Number::_05);
  return effect;
}

// The first card of the first effect number the cards hold.
const DfCard* FindEffectCard(const DfGame::CardList& cards, const DfRule& rule) {
  const EffectNumbers effect = EffectNumbersOf(rule);
  for (size_t i = 0; i < effect.size; ++i) {
    if (const DfCard* found = FindNumber(cards, effect.numbers[i])) return found;
  }
  return nullptr;
}

}  // namespace

DfGame::CardList DfAI::getCards(int swapNum, GetCardsType cardsType) {
  ClearCache();
  decidedBy = "";
  CardList answer;
  if (player == nullptr || daifugo == nullptr) return answer;
  const char* stage = "DfAI::GetCardsSub";
  try {
    GetCardsSub(cardsResult, swapNum, cardsType);
    stage = "DfAI::CheckCards";
    CheckCards(cardsResult, swapNum, cardsType);
    decidedBy = "choice";
  } catch (const std::exception& e) {
    ReportCardsFailure(e.what(), stage);
    AnswerCardsPlanB(swapNum, cardsType);
  } catch (...) {
    ReportCardsFailure("unknown failure", stage);
    AnswerCardsPlanB(swapNum, cardsType);
  }
  answer = cardsResult;
  std::sort(answer.begin(), answer.end(),
            [](const DfCard* a, const DfCard* b) { return DfCard::Compare(a, b) < 0; });
  EndDecision();
  return answer;
}

void DfAI::ReportCardsFailure(const std::string& message, const char* where) {
  if (!reporter.addException) return;
  // A report that fails must not take the decision down with it.
  try {
    reporter.addException(message, std::string("  at ") + where + "\n");
  } catch (...) {
  }
}

void DfAI::AnswerCardsPlanB(int swapNum, GetCardsType cardsType) {
  decidedBy = "planB";
  cardsResult.clear();
  try {
    GetCardsSubPlanB(cardsResult, swapNum, cardsType);
  } catch (...) {
    // The fallback reads only the hand and the rule; should even that fail, give nothing and
    // leave the count to the engine's own checks.
    cardsResult.clear();
  }
}

void DfAI::AllHand(CardList& result, GetCardsType cardsType) const {
  result.clear();
  if (cardsType != GetCardsType::_12BOMBER) {
    result.assign(player->hand.begin(), player->hand.end());
    return;
  }
  // One card per number, the first of each in hand order; JK1 stands for the jokers.
  uint32_t seen = 0;
  for (const DfCard* card : player->hand) {
    const uint32_t bit = uint32_t{1} << static_cast<int>(card->number);
    if ((seen & bit) != 0) continue;
    seen |= bit;
    result.push_back(card->isJK() ? DfCard::JK1 : card);
  }
}

void DfAI::SortCardsDesc(CardList& cards) const {
  if (!daifugo->isKakumei()) {
    // The hand is kept in id order, so most lists only need turning round.
    if (std::is_sorted(cards.begin(), cards.end(), DfCard::CompareById)) {
      std::reverse(cards.begin(), cards.end());
      return;
    }
    std::sort(cards.begin(), cards.end(), [](auto* a, auto* b) { return a->id > b->id; });
    return;
  }
  // Under a revolution the 3s are strongest, but the jokers still lead (JK2, JK1).
  auto key = [](const DfCard* card) { return card->isJK() ? -card->id : card->id + 100; };
  std::sort(cards.begin(), cards.end(), [&](auto* a, auto* b) { return key(a) < key(b); });
}

void DfAI::GetCardsSub(CardList& result, int swapNum, GetCardsType cardsType) {
  AllHand(result, cardsType);
  SortCardsDesc(result);
  const auto n = static_cast<size_t>(std::max(swapNum, 0));
  const bool bomber = cardsType == GetCardsType::_12BOMBER;
  // The lower rank weighs only jokers against each other, and a joker is kept before any
  // record is read, so it needs no records. The exchange comes before the seat's hand changes
  // again, so where the hand's cards alone give its records the seat's melds are not listed
  // for it.
  if (cardsType != GetCardsType::SWAP_HINMIN &&
      (cardsType != GetCardsType::SWAP || !CreateCardsFromHand())) {
    meldsHand = &player->GetMelds();
    CreateFlags();
    CreateCardsMax();
    CreateHandsEnemy();
    CreateMeldsStrong();
    CreateCardsStrong();
    CreateCardsKinshi();
  }

  if (cardsType == GetCardsType::SWAP_HINMIN) {
    if (daifugo->rule.swapWithoutJk) std::erase_if(result, [](auto* c) { return c->isJK(); });
    // Every joker is taken, and the strongest other cards up to the asked number.
    size_t taken = 0;
    while (taken < result.size() && (result[taken]->isJK() || taken < n)) ++taken;
    result.resize(taken);
    if (result.size() > n) {
      cardsWork.clear();
      for (const DfCard* card : result) {
        if (card->isJK()) cardsWork.push_back(card);
      }
      while (result.size() > n) {
        const DfCard* keep = GetCardOfPriority(cardsWork, false);
        if (keep == nullptr) break;
        Erase(result, keep);
        Erase(cardsWork, keep);
      }
    }
    return;
  }
  if (result.size() > n) {
    RemoveCardFixKinshiAgari(result, swapNum, bomber);
    if (cardsType == GetCardsType::SWAP) {
      const DfCard* start = daifugo->rule.GetStartCard();
      if (start != nullptr) Erase(result, start);
    }
    if (!bomber && KeepCardsOfPriority(result, n)) return;
    while (result.size() > n) {
      const DfCard* keep = GetCardOfPriority(result, bomber);
      if (keep == nullptr) {
        // Nothing worth keeping: give the weakest, dropping the strongest from the front.
        result.erase(result.begin(), result.begin() + static_cast<long>(result.size() - n));
        break;
      }
      Erase(result, keep);
    }
    return;
  }
  if (CheckCardsKinshiAgari(cardsType) && CheckCardsNumManual(cardsType)) {
    RemoveCardFixKinshiAgari(result, swapNum, bomber);
  }
}

void DfAI::CreateCardsMax() {
  // The keys of the records hold each meld's card and joker counts.
  const size_t n = meldsHand->size();
  for (size_t i = 0; i < n; ++i) {
    const MeldKey& key = KeyOf(static_cast<int>(i));
    const int real = key.count - key.jokers;
    if (real < 2 || (*meldsHand)[i]->type == MeldType::SINGLE) continue;
    for (const DfCard* card : (*meldsHand)[i]->cards) {
      cardFlags[static_cast<size_t>(card->id)].SetMax(real);
    }
  }
}

namespace {

// Bits from `low` to `high` (both at most 15).
uint32_t Range(int low, int high) {
  return ((2u << high) - 1u) & ~((1u << low) - 1u);
}

constexpr int kTwo = static_cast<int>(DfCard::Number::_02);
constexpr int kThree = static_cast<int>(DfCard::Number::_03);
constexpr int kEight = static_cast<int>(DfCard::Number::_08);

// The real cards of a hand by suit (bit = number) and by number, and its jokers.
struct HandNumbers {
  std::array<uint32_t, 4> suitNumbers{};
  std::array<int, 16> numberCount{};
  int jokers = 0;
};

// False for a hand whose meld list is not read off its cards: not sorted by id, a card twice,
// or a card outside the four suits and the numbers 3 to 2.
bool ReadHandNumbers(const DfGame::CardList& hand, HandNumbers& out) {
  int previous = -1;
  for (const DfCard* card : hand) {
    if (card->id <= previous) return false;
    previous = card->id;
    if (card->isJK()) {
      ++out.jokers;
      continue;
    }
    const int number = static_cast<int>(card->number);
    const auto suit = static_cast<size_t>(card->suit);
    if (suit >= out.suitNumbers.size() || number < kThree || number > kTwo) return false;
    out.suitNumbers[suit] |= 1u << number;
    ++out.numberCount[static_cast<size_t>(number)];
  }
  return true;
}

// What the rule and the field make of the melds of a hand of at most one joker.
struct MeldShape {
  bool joker = false;
  bool cut = false;     // an 8 cuts
  bool cutRun = false;  // ... inside a sequence too
  int runMin = 0;       // the shortest sequence; below 2 none
};

// The held numbers of a suit just above and just below `number`, one after another.
int HeldAbove(uint32_t numbers, int number) {
  return std::countr_one(numbers >> (number + 1));
}
int HeldBelow(uint32_t numbers, int number) {
  return std::countl_one(numbers << (32 - number));
}

// The numbers of which at least `count` suits hold a card (every number for none).
uint32_t HeldAtLeast(const std::array<uint32_t, 4>& suits, int count) {
  const uint32_t a = suits[0], b = suits[1], c = suits[2], d = suits[3];
  switch (std::max(count, 0)) {
    case 0:
      return ~0u;
    case 1:
      return a | b | c | d;
    case 2:
      return (a & b) | (c & d) | ((a | b) & (c | d));
    case 3:
      return (a & b & (c | d)) | (c & d & (a | b));
    case 4:
      return a & b & c & d;
    default:
      return 0;
  }
}

// What the melds holding the cards of one suit say of them, as sets of numbers: the cards in
// a meld of a size strong by count or that cuts, in one holding a 2, in one holding a 3; and
// by number the most real cards of a sequence holding the card.
struct SuitMelds {
  uint32_t byCount = 0;
  uint32_t holds02 = 0;
  uint32_t holds03 = 0;
  std::array<int8_t, 16> most{};
};

// The rule's shortest sequence and the meld sizes strong by count (bit = size).
struct StretchRule {
  int runMin = 0;
  uint32_t countBits = 0;
  bool eight = false;  // a held 8 cuts inside a sequence
};

// The sequences from `low` to `high` holding every card of `run` (a stretch of the suit's
// held cards): each card's sequences have every length from `shortest(card)` up to the whole
// one, so the whole one says what holds a 2, a 3 or cuts, and a card is in one of a size
// strong by count when that size lies between its shortest and the whole.
template <class Shortest>
void AddStretch(int low, int high, uint32_t run, const StretchRule& rule, Shortest shortest,
                SuitMelds& melds) {
  const uint32_t sizes = rule.countBits & Range(rule.runMin, high - low + 1);
  melds.byCount |= sizes != 0 ? shortest(31 - std::countl_zero(sizes)) : 0;
  melds.holds02 |= high == kTwo ? run : 0;
  melds.holds03 |= low == kThree ? run : 0;
  melds.byCount |= rule.eight && low <= kEight && kEight <= high ? run : 0;
}

// The sequences of one suit holding each held card: the stretch of held cards through it,
// and with the joker that stretch run on past the number missing just above or just below
// it. A sequence with the joker holds one real card fewer than its length.
void AddSuitMelds(uint32_t numbers, bool joker, StretchRule rule, SuitMelds& melds) {
  const bool eight = rule.eight && (numbers >> kEight & 1u) != 0;
  for (uint32_t rest = numbers; rest != 0;) {
    const int low = std::countr_zero(rest);
    const int high = low + std::countr_one(rest >> low) - 1;
    const uint32_t run = Range(low, high);
    rest &= ~run;
    int most = 0;
    if (high - low + 1 >= rule.runMin) {
      // Every card of the stretch is in the whole of it.
      AddStretch(
          low, high, run, rule, [run](int) { return run; }, melds);
      most = high - low + 1;
    }
    if (!joker) {
      for (uint32_t cards = run; cards != 0; cards &= cards - 1) {
        melds.most[static_cast<size_t>(std::countr_zero(cards))] = static_cast<int8_t>(most);
      }
      continue;
    }
    StretchRule withJoker = rule;
    withJoker.eight = eight;
    int jokerMost = 0;
    if (const int gap = high + 1; gap <= kTwo) {
      // A card is in those from itself to the gap and longer: `size` reaches it from the
      // gap's side.
      const int top = gap + HeldAbove(numbers, gap);
      if (top - low + 1 >= rule.runMin) {
        AddStretch(
            low, top, run, withJoker,
            [&](int size) { return run & ~((1u << std::max(gap + 1 - size, 0)) - 1u); }, melds);
        jokerMost = top - low;
      }
    }
    if (const int gap = low - 1; gap >= kThree) {
      const int bottom = gap - HeldBelow(numbers, gap);
      if (high - bottom + 1 >= rule.runMin) {
        AddStretch(
            bottom, high, run, withJoker,
            [&](int size) { return run & Range(0, std::min(gap - 1 + size, 15)); }, melds);
        jokerMost = std::max(jokerMost, high - bottom);
      }
    }
    if (jokerMost >= 2) most = std::max(most, jokerMost);
    for (uint32_t cards = run; cards != 0; cards &= cards - 1) {
      melds.most[static_cast<size_t>(std::countr_zero(cards))] = static_cast<int8_t>(most);
    }
  }
}

// How many sequences of at least `runMin` cards the meld list has with the joker: a stretch
// of held cards with the joker for any one of them (one meld per card), or a stretch missing
// one number with the joker for that one.
int JokerStretchMelds(const HandNumbers& hand, int runMin) {
  int listed = 0;
  for (const uint32_t numbers : hand.suitNumbers) {
    if (numbers == 0) continue;
    // The stretches of held cards: each run of r cards holds r - L + 1 of length L.
    for (uint32_t rest = numbers; rest != 0;) {
      const int low = std::countr_zero(rest);
      const int run = std::countr_one(rest >> low);
      rest &= ~Range(low, low + run - 1);
      for (int length = runMin; length <= run; ++length) listed += (run - length + 1) * length;
    }
    // The stretches through a missing number next to a held card: with `left` held cards
    // below it and `right` above, a start and an end for each, but for those too short.
    const uint32_t missing = ~numbers & Range(kThree, kTwo) & (numbers << 1 | numbers >> 1);
    const int longest = runMin - 2;  // of the stretches too short, less the missing number
    for (uint32_t rest = missing; rest != 0; rest &= rest - 1) {
      const int gap = std::countr_zero(rest);
      const int left = HeldBelow(numbers, gap);
      const int right = HeldAbove(numbers, gap);
      listed += (left + 1) * (right + 1);
      for (int below = 0; below <= std::min(left, longest); ++below) {
        listed -= std::min(right, longest - below) + 1;
      }
    }
  }
  return listed;
}

// The melds of the joker alone and with each set of cards of one number.
int JokerSetMelds(const HandNumbers& hand) {
  int listed = 1;
  for (int n = kThree; n <= kTwo; ++n)
    listed += (1 << hand.numberCount[static_cast<size_t>(n)]) - 1;
  return listed;
}

}  // namespace

bool DfAI::CreateCardsFromHand() {
  const DfRule& rule = daifugo->rule;
  if (rule.kinshi || rule.skip || rule.sunaArashi || player->emperor) return false;
  // The walk of a hand sorted by id without repeats lists every single, every set of two or
  // more cards of one number with or without the joker, and every stretch of kaidanCount or
  // more numbers of one suit whose cards are held but for one the joker may stand for. A
  // card's records are an OR (strong) or a maximum (largest pair or sequence) over the melds
  // holding it, so the counts of its number and the stretches of its suit give them.
  HandNumbers hand;
  if (!ReadHandNumbers(player->hand, hand)) return false;
  // A joker standing for an 8 cuts only where jokers count for every number; two jokers
  // make too many melds to follow here.
  if (hand.jokers > 1 || (hand.jokers == 1 && rule.IsJkKoukaAll())) return false;
  MeldShape shape;
  shape.joker = hand.jokers == 1;
  shape.cut = rule.hatigiri && !daifugo->HasStatus(DfGame::FieldStatus::_666);
  shape.cutRun = shape.cut && rule.kaidanKouka;
  shape.runMin = player->kaidanCount;
  if (shape.joker) {
    int jokerMelds = JokerSetMelds(hand);
    if (shape.runMin >= 2) jokerMelds += JokerStretchMelds(hand, shape.runMin);
    // Beyond this many joker melds the meld list rates only some of them.
    if (jokerMelds > kStrongRatingJokerMelds) return false;
  }
  CreateHandsEnemy();
  const uint32_t countBits = StrongCountBits();
  const bool kakumei = daifugo->isKakumei();
  StretchRule stretch;
  stretch.runMin = shape.runMin;
  stretch.countBits = countBits;
  stretch.eight = shape.cutRun;
  // A card is in the sets of its number from one card up to all of them and the joker, so
  // those of a size strong by count are the numbers held often enough; and in its single.
  const uint32_t bySets =
      HeldAtLeast(hand.suitNumbers, std::countr_zero(countBits) - (shape.joker ? 1 : 0)) |
      (shape.cut ? 1u << kEight : 0u);
  const uint32_t first = 1u << (kakumei ? kThree : kTwo);
  const uint32_t after = 1u << (kakumei ? kTwo : kThree);
  // By suit, the numbers whose card is strong and strong after a revolution.
  std::array<uint32_t, 4> strong{};
  std::array<uint32_t, 4> strongAfter{};
  std::array<SuitMelds, 4> suits{};
  for (size_t suit = 0; suit < strong.size(); ++suit) {
    SuitMelds& melds = suits[suit];
    if (shape.runMin >= 2) AddSuitMelds(hand.suitNumbers[suit], shape.joker, stretch, melds);
    const uint32_t byCount = bySets | melds.byCount;
    strong[suit] = byCount | first | (kakumei ? melds.holds03 : melds.holds02);
    strongAfter[suit] = byCount | after | (kakumei ? melds.holds02 : melds.holds03);
  }
  for (const DfCard* card : player->hand) {
    if (card->isJK()) continue;
    const int number = static_cast<int>(card->number);
    const auto suit = static_cast<size_t>(card->suit);
    const int same = hand.numberCount[static_cast<size_t>(number)];
    CardFlag& flag = cardFlags[static_cast<size_t>(card->id)];
    flag.strong = (strong[suit] >> number & 1u) != 0;
    flag.strongAfterKakumei = (strongAfter[suit] >> number & 1u) != 0;
    flag.maxNumByMeld =
        std::max(same >= 2 ? same : 0, int{suits[suit].most[static_cast<size_t>(number)]});
  }
  return true;
}

void DfAI::CreateCardsStrong() {
  for (size_t i = 0; i < meldsHand->size(); ++i) {
    const MeldFlag& flag = FlagOf(static_cast<int>(i));
    if (!flag.strong && !flag.strongAfterKakumei) continue;
    for (const DfCard* card : (*meldsHand)[i]->cards) {
      CardFlag& cardFlag = cardFlags[static_cast<size_t>(card->id)];
      if (flag.strong) cardFlag.strong = true;
      if (flag.strongAfterKakumei) cardFlag.strongAfterKakumei = true;
    }
  }
}

void DfAI::CreateCardsKinshi() {
  // Without the forbidden-finish rule no meld is a forbidden finish.
  if (!daifugo->rule.kinshi) return;
  const bool kakumei = daifugo->isKakumei();
  for (const DfMeld* meld : *meldsHand) {
    if (meld->type != MeldType::SINGLE) continue;
    if (daifugo->checkKinshiAgari(*meld, kakumei, nullptr)) {
      cardFlags[static_cast<size_t>(meld->cards.front()->id)].kinshi = true;
    }
  }
}

bool DfAI::CardPasses(const DfCard* card, bool bomber, bool CardFlag::*flag) const {
  if (!bomber) return cardFlags[static_cast<size_t>(card->id)].*flag;
  // A named number stands for every card of it in the hand.
  return std::any_of(player->hand.begin(), player->hand.end(), [&](const DfCard* held) {
    return held->number == card->number && cardFlags[static_cast<size_t>(held->id)].*flag;
  });
}

int DfAI::CardMaxNum(const DfCard* card, bool bomber) const {
  if (!bomber) return cardFlags[static_cast<size_t>(card->id)].maxNumByMeld;
  int most = 0;
  for (const DfCard* held : player->hand) {
    if (held->number == card->number) {
      most = std::max(most, cardFlags[static_cast<size_t>(held->id)].maxNumByMeld);
    }
  }
  return most;
}

const DfCard* DfAI::GetCardOfPriority(const CardList& cards, bool bomber) const {
  if (!bomber) return GetCardOfPriorityOwn(cards);
  for (const DfCard* card : cards) {
    if (card->isJK()) return card;
  }
  for (const DfCard* card : cards) {
    if (CardPasses(card, bomber, &CardFlag::strong)) return card;
  }
  // A card that belongs to the largest pair or sequence.
  int most = 0;
  for (const DfCard* card : cards) most = std::max(most, CardMaxNum(card, bomber));
  if (most >= 2) {
    for (const DfCard* card : cards) {
      if (CardMaxNum(card, bomber) == most) return card;
    }
  }
  if (const DfCard* found = FindEffectCard(cards, daifugo->rule)) return found;
  for (const DfCard* card : cards) {
    if (CardPasses(card, bomber, &CardFlag::strongAfterKakumei)) return card;
  }
  return nullptr;
}

const DfCard* DfAI::GetCardOfPriorityOwn(const CardList& cards) const {
  // GetCardOfPriority when every card stands for itself: its tests read only the card's own
  // records, so one walk finds the first card passing each of them.
  const DfCard* strong = nullptr;
  const DfCard* most = nullptr;
  int mostNum = 0;
  const DfCard* after = nullptr;
  for (const DfCard* card : cards) {
    if (card->isJK()) return card;
    const CardFlag& flag = cardFlags[static_cast<size_t>(card->id)];
    if (strong == nullptr && flag.strong) strong = card;
    if (flag.maxNumByMeld > mostNum) {
      mostNum = flag.maxNumByMeld;
      most = card;
    }
    if (after == nullptr && flag.strongAfterKakumei) after = card;
  }
  if (strong != nullptr) return strong;
  // A card that belongs to the largest pair or sequence.
  if (mostNum >= 2) return most;
  if (const DfCard* found = FindEffectCard(cards, daifugo->rule)) return found;
  return after;
}

bool DfAI::KeepCardsOfPriority(CardList& result, size_t n) const {
  // GetCardOfPriorityOwn's tests read only each card's own records, so taking back its
  // answer again and again takes the cards in one fixed order: by the first test a card
  // passes, then within it by its own order (the largest pair or sequence first, the numbers
  // in the rule's order), then by place. The cards kept are the first of that order, so the
  // ones given are those passing no test and, when they are too few, the last of the order.
  const size_t size = result.size();
  if (size <= n || size > kMaxKeepCards) return false;
  std::array<int, 16> numberRank;
  numberRank.fill(-1);
  const EffectNumbers effect = EffectNumbersOf(daifugo->rule);
  for (size_t i = 0; i < effect.size; ++i) {
    numberRank[static_cast<size_t>(effect.numbers[i])] = static_cast<int>(i);
  }
  // Test << 16 | order within it << 8 | place, plus one (zero for a card passing no test);
  // which test a card passes first follows no pattern, so it is worked out without a branch.
  std::array<uint32_t, kMaxKeepCards> keys;
  uint64_t given = 0;
  for (size_t i = 0; i < size; ++i) {
    const DfCard* card = result[i];
    const CardFlag& flag = cardFlags[static_cast<size_t>(card->id)];
    const int rank = numberRank[static_cast<size_t>(card->number)];
    const uint32_t passes = (card->isJK() ? 1u : 0u) | (flag.strong ? 2u : 0u) |
                            (flag.maxNumByMeld >= 2 ? 4u : 0u) | (rank >= 0 ? 8u : 0u) |
                            (flag.strongAfterKakumei ? 16u : 0u) | 32u;
    const auto test = static_cast<uint32_t>(std::countr_zero(passes));
    const uint32_t within = test == 2
                                ? static_cast<uint32_t>(255 - std::min(flag.maxNumByMeld, 255))
                            : test == 3 ? static_cast<uint32_t>(rank)
                                        : 0u;
    const bool none = test == 5;
    keys[i] = none ? 0u : (test << 16 | within << 8 | static_cast<uint32_t>(i)) + 1u;
    given |= static_cast<uint64_t>(none) << i;
  }
  // Every key is unique (it ends in the place), so the last of the order is the largest key
  // left; a hand gives only a few cards, so a look for each costs less than a sort.
  for (size_t left = static_cast<size_t>(std::popcount(given)); left < n; ++left) {
    uint32_t last = 0;
    for (size_t i = 0; i < size; ++i) last = std::max(last, keys[i]);
    const size_t place = (last - 1u) & 0xFFu;
    given |= uint64_t{1} << place;
    keys[place] = 0;
  }
  size_t out = 0;
  for (size_t i = 0; i < size; ++i) {
    // Written every time and kept by the count.
    result[out] = result[i];
    out += given >> i & 1u;
  }
  result.resize(out);
  // Nothing more worth keeping: give the weakest, dropping the strongest from the front.
  if (result.size() > n) {
    result.erase(result.begin(), result.begin() + static_cast<long>(result.size() - n));
  }
  return true;
}

void DfAI::RemoveCardFixKinshiAgari(CardList& result, int swapNum, bool bomber) {
  if (!daifugo->rule.kinshi) return;
  // Giving every card that may finish would leave only forbidden finishers: keep one.
  CardList& safe = cardsNotKinshi;
  safe.clear();
  for (const DfCard* card : result) {
    if (!cardFlags[static_cast<size_t>(card->id)].kinshi) safe.push_back(card);
  }
  if (swapNum < static_cast<int>(safe.size()) || safe.empty()) return;
  const DfCard* keep = safe.size() >= 2 ? GetCardOfPriority(safe, bomber) : nullptr;
  if (keep == nullptr) keep = safe.front();
  Erase(result, keep);
}

bool DfAI::CheckCardsKinshiAgari(GetCardsType cardsType) const {
  const DfRule& rule = daifugo->rule;
  if (!rule.kinshi) return false;
  if (cardsType == GetCardsType::_12BOMBER && rule.kinshi12Bomber != DfRule::EnumKinsh::OFF) {
    return true;
  }
  if (cardsType == GetCardsType::_10SUTE && rule.kinshi10sute) return true;
  if (cardsType == GetCardsType::_7WATASHI && rule.kinshi7watashi) return true;
  const DfMeld* last = daifugo->MeldLast();
  return last != nullptr && daifugo->checkKinshiAgari(*last, daifugo->isKakumei(), nullptr);
}

bool DfAI::CheckCardsNumManual(GetCardsType cardsType) const {
  switch (cardsType) {
    case GetCardsType::_10SUTE:
      return daifugo->rule.suteNumManual;
    case GetCardsType::_7WATASHI:
      return daifugo->rule.watashiNumManual;
    default:
      return true;
  }
}

void DfAI::CheckCards(const CardList& cards, int swapNum, GetCardsType cardsType) const {
  const int count = static_cast<int>(cards.size());
  auto counts = [&] {
    return "swapNum=" + std::to_string(swapNum) + ",cards.Count=" + std::to_string(count);
  };
  const bool swap = cardsType == GetCardsType::SWAP || cardsType == GetCardsType::SWAP_HINMIN;
  if (swap && count != swapNum) throw std::invalid_argument("invalid count " + counts());
  if (cardsType == GetCardsType::SWAP_HINMIN && daifugo->rule.swapWithoutJk &&
      std::any_of(cards.begin(), cards.end(), [](auto* c) { return c->isJK(); })) {
    throw std::invalid_argument("exists jk");
  }
  if (!swap && count > swapNum) throw std::invalid_argument("count is over " + counts());
}

void DfAI::GetCardsSubPlanB(CardList& result, int swapNum, GetCardsType cardsType) const {
  AllHand(result, cardsType);
  const auto n = static_cast<size_t>(std::max(swapNum, 0));
  if (result.size() > n) {
    if (cardsType == GetCardsType::SWAP_HINMIN) {
      if (daifugo->rule.swapWithoutJk) std::erase_if(result, [](auto* c) { return c->isJK(); });
      if (result.size() > n) {
        result.erase(result.begin(), result.begin() + static_cast<long>(result.size() - n));
      }
    } else {
      result.resize(n);
    }
    return;
  }
  if (CheckCardsKinshiAgari(cardsType) && CheckCardsNumManual(cardsType) && !result.empty()) {
    result.erase(result.begin());
  }
}

}  // namespace daifugo
