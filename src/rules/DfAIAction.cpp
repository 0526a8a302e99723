// The computer player's turn: a fixed pipeline of searches and filters over the melds that may
// be laid now, a fallback meld (plan B), the validation of the answer, and the report of a
// failure. A failure never reaches the caller: it is reported and answered by plan B.
#include <algorithm>
#include <bit>
#include <span>
#include <stdexcept>

#include "rules/DfAI.h"
#include "rules/InsertionSort.h"

namespace daifugo {
namespace {

using Number = DfCard::Number;
using Status = DfGame::FieldStatus;
using Action = DfGame::Action;

}  // namespace

DfGame::Action DfAI::getAction(const DfMeld*& meld) {
  meld = nullptr;
  // The turn reads the card records of the hand only, which CreateFlags clears. Every
  // decision ends with EndDecision, so only steps run by hand leave anything to clear.
  if (meldsHand != nullptr || planB != kNoMeld) {
    workUsed_ = true;
    EndDecision();
  }
  decidedBy = "";
  if (player == nullptr || daifugo == nullptr) return Action::PASS;
  Action action = Action::PASS;
  const char* stage = "DfAI::GetActionSub";
  try {
    meldsHand = &player->GetMelds();
    action = GetActionSub(meld);
    stage = "DfAI::CheckAction";
    CheckAction(action, meld);
  } catch (const std::exception& e) {
    workUsed_ = true;
    ReportActionFailure(e.what(), stage);
    action = AnswerPlanB(meld);
  } catch (...) {
    workUsed_ = true;
    ReportActionFailure("unknown failure", stage);
    action = AnswerPlanB(meld);
  }
  EndDecision();
  return action;
}

void DfAI::ResolvePlanB() {
  if (!planBPending_) return;
  planBPending_ = false;
  planB = GetPlanB();
}

DfGame::Action DfAI::AnswerPlanB(const DfMeld*& meld) {
  ResolvePlanB();
  decidedBy = "planB";
  return GetActionSubPlanB(meld);
}

void DfAI::ReportActionFailure(const std::string& message, const char* where) {
  if (!reporter.addLog) return;
  // C++ exceptions carry no stack, so the stage that failed stands in for it.
  std::string text = "e.Message=" + message + "\ne.StackTrace=  at " + where + "\n";
  if (reporter.resumeString) {
    try {
      const std::string resume = reporter.resumeString();
      if (!resume.empty()) text += "resumeData=" + resume + "\n";
    } catch (...) {
      // The report goes out without the resume line.
    }
  }
  // A report that fails must not take the decision down with it.
  try {
    reporter.addLog(text);
  } catch (...) {
  }
}

DfGame::Action DfAI::Answer(const DfMeld*& meld, int index, const char* step) {
  meld = &MeldAt(index);
  answerIndex_ = index;
  decidedBy = step;
  return Action::MELD;
}

DfGame::Action DfAI::AnswerPass(const DfMeld*& meld, const char* step) {
  meld = nullptr;
  decidedBy = step;
  return Action::PASS;
}

DfGame::Action DfAI::GetActionSub(const DfMeld*& meld) {
  const size_t n = meldsHand->size();
  legalKnown_ = false;
  seatsKnown_ = false;
  if (daifugo->field.empty()) {
    meldsResult.resize(n);
    for (size_t i = 0; i < n; ++i) meldsResult[i] = static_cast<int>(i);
  } else {
    FilterLegal();
    if (meldsResult.empty()) return AnswerPass(meld, "noLegalMeld");
  }
  // The steps from here on fill the work lists.
  workUsed_ = true;
  // The turn reads the card records only under the forbidden-finish rule.
  if (daifugo->rule.kinshi) {
    CreateFlags();
  } else {
    CreateMeldFlags();
  }
  // The weak player reads nothing of the other seats. Without counting only how many are
  // left matters, and only against a meld that skips seats, which CreateMeldsStrong sees.
  if (!HasFlag(Type::Yowai) && !HasFlag(Type::NoCounting)) CreateHandsEnemy();
  CreateMeldsKinshi();
  // The weak player reads the revolution marks only to keep a finish legal under the
  // forbidden-finish rule.
  if (!HasFlag(Type::Yowai) || daifugo->rule.kinshi) CreateMeldsKakumei();
  const int finish = GetMeldFinish(meldsResult, player->hand, 0, false);
  if (finish != kNoMeld) return Answer(meld, finish, "finish");
  FilterMeldsFixKinshi();
  if (HasFlag(Type::Yowai)) {
    // Only a failure below lays plan B, and the candidates stay as they are, so it is found
    // when one happens.
    planBPending_ = true;
    const int weak = GetMeldYowai();
    return weak != kNoMeld ? Answer(meld, weak, "yowai") : AnswerPass(meld, "yowai");
  }
  // Plan B is read only when nothing is left to lay or a step fails; it is found from the
  // candidates as they stand here, before a filter first takes one out.
  planBPending_ = true;
  CreateMeldsStrong();
  if (!HasFlag(Type::NoTumi)) {
    const int tumi = GetMeldTumi();
    if (tumi != kNoMeld) return Answer(meld, tumi, "tumi");
  }
  // The revolution search and filter only read the revolution candidates; most turns have
  // none, which one look settles for both.
  if (HasKakumeiCandidate()) {
    if (!HasFlag(Type::NotKakumei)) {
      const int kakumei = GetMeldKakumei();
      if (kakumei != kNoMeld) return Answer(meld, kakumei, "kakumei");
    }
    RemoveMeldsKakumei();
  }
  Action action = Action::PASS;
  if (SettleNotBetter(action, meld)) return action;
  ResolvePlanB();
  RemoveMeldsNotBetter();
  decidedBy = "notBetter";
  if (CheckMeldsResult(action, meld)) return action;
  if (!HasFlag(Type::StrongFirst)) {
    RemoveMeldsIfStrong();
    decidedBy = "ifStrong";
    if (CheckMeldsResult(action, meld)) return action;
  }
  RemoveMeldsIfShibari();
  decidedBy = "ifShibari";
  if (CheckMeldsResult(action, meld)) return action;
  // Under a J-back the choice is judged in the order that returns when the field clears.
  const bool jback = daifugo->HasStatus(Status::JBACK);
  if (!jback && !HasFlag(Type::StrongFirst)) {
    RemoveMeldsIfStrongAfterKakumei();
    decidedBy = "ifStrongAfterKakumei";
    if (CheckMeldsResult(action, meld)) return action;
  }
  const int best = GetMeldBetter(meldsResult, nullptr, jback);
  return best != kNoMeld ? Answer(meld, best, "best") : AnswerPass(meld, "best");
}

bool DfAI::PlainLayField() const {
  using Status = DfGame::FieldStatus;
  const DfRule& rule = daifugo->rule;
  if (rule.sunaArashi && !daifugo->HasStatus(Status::_666)) return false;
  if (rule.kakumeiGaeshi == DfRule::EnumKakumeiGaeshi::ANYTHING &&
      daifugo->HasStatus(Status::KAKUMEI_GAESHI)) {
    return false;
  }
  return !daifugo->HasStatus(Status::ONLY_333) && !daifugo->HasStatus(Status::_999_GAESHI) &&
         !daifugo->HasStatus(Status::_4TOME);
}

void DfAI::FilterLegal() {
  legalKnown_ = true;
  legalByNumber_ = false;
  meldsResult.clear();
  const size_t n = meldsHand->size();
  const DfMeld* const* listed = meldsHand->data();
  // Most fields are decided by type, card count and number alone, which the engine tells
  // first; such a field is a plain one too.
  DfGame::NumberOnlyLay lay;
  if (daifugo->NumberOnlyLayNow(lay)) {
    UpdateMeldRecords();
    FilterByNumber(lay);
    return;
  }
  if (!PlainLayField()) {
    // A special rule may let a meld of another shape be laid: the engine's filter of the
    // whole list, whose survivors keep their order and so map back in one walk.
    daifugo->filterMeld(*meldsHand, meldsFilter_);
    size_t i = 0;
    for (const DfMeld* legal : meldsFilter_) {
      while (i < n && listed[i] != legal) ++i;
      if (i == n) break;
      meldsResult.push_back(static_cast<int>(i++));
    }
    return;
  }
  // Otherwise the engine turns a meld of another type or card count than the last one away
  // before any other test, so its filter is handed only the melds of that shape, found from
  // the shapes of the packed lays without reading the melds. The filter judges each meld
  // alone, so it keeps of them what it would keep of the whole list.
  UpdateMeldRecords();
  const DfMeld& last = *daifugo->MeldLast();
  const uint16_t shape = ShapeOf(last.type, last.cards.size());
  const uint64_t* lays = meldLays.data();
  shapeMelds_.resize(n);
  shapePositions_.resize(n);
  const DfMeld** melds = shapeMelds_.data();
  int* positions = shapePositions_.data();
  size_t count = 0;
  for (size_t i = 0; i < n; ++i) {
    // Written every time and kept by the count: whether a meld fits follows no pattern.
    melds[count] = listed[i];
    positions[count] = static_cast<int>(i);
    count += (lays[i] & 0xFFFFu) == shape ? 1 : 0;
  }
  if (count == 0) {
    meldsFilter_.clear();
    return;
  }
  daifugo->filterMeld(std::span<const DfMeld* const>(melds, count), meldsFilter_);
  size_t j = 0;
  for (const DfMeld* legal : meldsFilter_) {
    while (j < count && melds[j] != legal) ++j;
    if (j == count) break;
    meldsResult.push_back(positions[j++]);
  }
}

void DfAI::FilterByNumber(const DfGame::NumberOnlyLay& lay) {
  // Each meld's shape and both of its numbers lie packed side by side, so the engine's test
  // is answered from one small list, without the melds or their records.
  const size_t n = meldsHand->size();
  // Locals: the stores of the lists would otherwise reload them for every meld.
  const uint64_t shape = ShapeOf(lay.type, lay.size);
  const uint64_t beating = (uint64_t{lay.beating} & 0xFFFFu)
                           << (lay.reverse ? kLayNumberReverse : kLayNumber);
  // The answer check asks the same test of the chosen meld's packed values.
  legalByNumber_ = true;
  legalShape_ = shape;
  legalBeating_ = beating;
  // Most such fields leave the seat nothing to lay, which the numbers of its melds of that
  // shape tell at once.
  const size_t kind = ShapeLaysIndex(shape);
  if (kind < shapeLays_.size() && (shapeLays_[kind] & beating) == 0) return;
  const uint64_t* lays = meldLays.data();
  for (size_t from = 0; from < n; from += 64) {
    // Which melds fit follows no pattern, so the tests are gathered as bits, without a branch
    // on each, and only the melds that fit are visited.
    const size_t count = std::min<size_t>(n - from, 64);
    const uint64_t* block = lays + from;
    uint64_t bits = 0;
    for (size_t i = 0; i < count; ++i) {
      bits |= static_cast<uint64_t>(FitsLay(block[i], shape, beating)) << i;
    }
    for (; bits != 0; bits &= bits - 1) {
      meldsResult.push_back(static_cast<int>(from + static_cast<size_t>(std::countr_zero(bits))));
    }
  }
}

int DfAI::GetPlanB() {
  // With every listed meld a candidate the best one heads the preference order when that has
  // been made; otherwise one look at each candidate costs less than ordering them all.
  const size_t r = daifugo->isReverse() ? 1 : 0;
  if (HasFlag(Type::Yowai) || meldsResult.empty() || meldsResult.size() != meldsHand->size() ||
      !orderMade_[r]) {
    return GetMeldBetter(meldsResult, nullptr, false);
  }
  for (const int slot : MeldOrder(r)) {
    const int index = PosOf(slot);
    if (index != kNoMeld) return index;
  }
  return kNoMeld;
}

bool DfAI::CheckMeldsResult(Action& action, const DfMeld*& meld) {
  if (meldsResult.size() == 1) {
    action = Answer(meld, meldsResult.front(), decidedBy);
    return true;
  }
  if (meldsResult.size() > 1) return false;
  const DfPlayer* last = daifugo->playerLastMeld;
  if (!daifugo->field.empty() &&
      (last == nullptr || last->HandCount() == 0 || last->HandCount() > 3)) {
    action = AnswerPass(meld, decidedBy);
    return true;
  }
  // The field is empty, or the seat that laid last is close to finishing: lay plan B.
  action = GetActionSubPlanB(meld);
  return true;
}

DfGame::Action DfAI::GetActionSubPlanB(const DfMeld*& meld) const {
  meld = nullptr;
  if (planB != kNoMeld && meldsHand != nullptr) {
    meld = &MeldAt(planB);
    return Action::MELD;
  }
  if (daifugo == nullptr || !daifugo->field.empty()) return Action::PASS;
  if (meldsHand == nullptr || meldsHand->empty()) return Action::PASS;
  meld = meldsHand->front();  // the single of the lowest card
  return Action::MELD;
}

void DfAI::CheckAction(Action action, const DfMeld* meld) {
  switch (action) {
    case Action::PASS:
      if (daifugo->field.empty()) throw std::invalid_argument("invalid pass");
      return;
    case Action::MELD: {
      if (meld == nullptr) throw std::invalid_argument("meld is null");
      // The pipeline's answers name their list position, which settles the look-up at once.
      if (PositionOfMeld(*meldsHand, meld, AnswerPosition()) == meldsHand->size()) {
        throw std::invalid_argument("don't have meld=" + meld->ToString());
      }
      if (!IsLegal(meld)) throw std::invalid_argument("invalid meld=" + meld->ToString());
      return;
    }
    case Action::THINKING:
      throw std::invalid_argument("invalid thinking");
  }
  throw std::invalid_argument("not supported action=" + DfGame::ActionName(action));
}

bool DfAI::IsLegal(const DfMeld* meld) {
  // The engine's filter keeps every meld on an empty field.
  if (daifugo->field.empty()) return true;
  // The engine state has not changed since the decision asked the filter, so its answer
  // for the whole list stands for the chosen meld too.
  if (legalKnown_ && legalByNumber_) {
    const size_t at = PositionOfMeld(*meldsHand, meld, AnswerPosition());
    return at < meldsHand->size() && FitsLay(meldLays[at], legalShape_, legalBeating_);
  }
  if (legalKnown_) {
    return std::find(meldsFilter_.begin(), meldsFilter_.end(), meld) != meldsFilter_.end();
  }
  meldsFilter_.assign(1, meld);
  daifugo->filterMeld(meldsFilter_);
  return !meldsFilter_.empty();
}

int DfAI::GetMeldFinish(const MeldList& melds, const CardList& cards, int effectNum,
                        bool isAfterKakumei) {
  auto allowed = [&](int index) {
    const MeldFlag& flag = FlagOf(index);
    return !(isAfterKakumei ? flag.kinshiAfterKakumei : flag.kinshi);
  };
  const int need = static_cast<int>(cards.size()) - effectNum;
  // Without effect numbers only a meld of `need` cards finishes, and no meld of the records
  // holds that many.
  if (mostCards_ < need && suteWatashiNotKinshiAgariNumbers.empty()) return kNoMeld;
  if (!daifugo->rule.kinshi && suteWatashiNotKinshiAgariNumbers.empty()) {
    // No finish is forbidden and no effect counts: the first meld of `need` cards, which the
    // packed lays tell without the records.
    const uint64_t* lays = meldLays.data();
    for (const int index : melds) {
      if (static_cast<int>(lays[index] & 0xFFu) >= need) return index;
    }
    return kNoMeld;
  }
  bool any = false;
  const int* slotOf = slotOf_.data();
  const MeldRecord* records = records_.data();
  for (const int index : melds) {
    const MeldRecord& record = records[slotOf[index]];
    const MeldFlag& flag = record.flag;
    if (isAfterKakumei ? flag.kinshiAfterKakumei : flag.kinshi) continue;
    any = true;
    if (record.key.count >= need) return index;
  }
  // The effect searches below are for the rules with a 7-pass, 10-discard or bomber only.
  if (!any || suteWatashiNotKinshiAgariNumbers.empty()) return kNoMeld;
  meldsFinish_.clear();
  for (int index : melds) {
    if (allowed(index)) meldsFinish_.push_back(index);
  }
  {
    // A 7-pass, 10-discard or bomber that disposes of the rest finishes too.
    int meld = kNoMeld;
    const int effect = GetMeldEffectMax(meldsFinish_, suteWatashiNotKinshiAgariNumbers, meld);
    if (meld != kNoMeld && effect + static_cast<int>(MeldAt(meld).cards.size()) >= need) {
      return meld;
    }
  }
  if (std::find(suteWatashiNotKinshiAgariNumbers.begin(), suteWatashiNotKinshiAgariNumbers.end(),
                Number::_12) == suteWatashiNotKinshiAgariNumbers.end()) {
    return kNoMeld;
  }
  int meld = kNoMeld;
  const int effect = GetMeldEffectMax(meldsFinish_, bomberNumbers_, meld);
  if (meld == kNoMeld) return kNoMeld;
  // The bomber names one number per effect card: it finishes when it can name every number
  // left in the hand.
  const uint64_t held = MaskOf(meld);
  numberSetWork = 0;
  for (const DfCard* card : cards) {
    if ((held & card->Bit()) == 0) numberSetWork |= uint32_t{1} << static_cast<int>(card->number);
  }
  const int distinct = std::popcount(numberSetWork);
  return effect >= distinct - effectNum ? meld : kNoMeld;
}

void DfAI::FilterMeldsFixKinshi() {
  const DfRule& rule = daifugo->rule;
  if (!rule.kinshi) return;
  // Laying a meld that holds every safe card would leave only cards that may not finish.
  SetCardsWork([](const CardFlag& flag) { return !flag.kinshi; });
  if (!cardsWork.empty()) {
    cardSetWork = CardsMask(cardsWork);
    std::erase_if(meldsResult, [&](int index) { return HoldsAll(index, cardSetWork); });
  }
  SetCardsWork([](const CardFlag& flag) { return !flag.kinshiAfterKakumei; });
  if (!cardsWork.empty()) {
    cardSetWork = CardsMask(cardsWork);
    std::erase_if(meldsResult,
                  [&](int index) { return FlagOf(index).kakumei && HoldsAll(index, cardSetWork); });
  }
  if (rule._7Watashi && !rule.watashiNumManual) {
    FilterMeldsKinshiSuteWatashi(Number::_07, rule.kinshi7watashi);
  }
  if (rule._10Sute && !rule.suteNumManual) {
    FilterMeldsKinshiSuteWatashi(Number::_10, rule.kinshi10sute);
  }
}

void DfAI::FilterMeldsKinshiSuteWatashi(Number number, bool forbidden) {
  const int hand = player->HandCount();
  std::erase_if(meldsResult, [&](int index) {
    if (!forbidden && !FlagOf(index).kinshi) return false;
    const DfMeld& meld = MeldAt(index);
    return daifugo->GetNumEffect(meld, number) + static_cast<int>(meld.cards.size()) >= hand;
  });
}

int DfAI::GetMeldYowai() const {
  if (meldsResult.empty()) return kNoMeld;
  if (!daifugo->isReverse()) return meldsResult.front();
  // Reversed strength: fewest cards first, then the highest number (a joker counts as 0).
  auto number = [&](int index) {
    const Number n = KeyOf(index).number;
    return n == Number::JK ? 0 : static_cast<int>(n);
  };
  int best = meldsResult.front();
  for (int index : meldsResult) {
    const int count = KeyOf(index).count;
    const int bestCount = KeyOf(best).count;
    if (count < bestCount || (count == bestCount && number(index) > number(best))) best = index;
  }
  return best;
}

int DfAI::GetMeldTumi() {
  if (TumiOutOfReach()) return kNoMeld;
  CreateMeldsBetterStrong();
  if (meldsBetter.empty()) return kNoMeld;
  // The melds of the hand sharing no card with the chain: only their number and their cards
  // are needed.
  uint64_t chain = 0;
  for (int index : meldsBetter) chain |= MaskOf(index);
  size_t rest = 0;
  uint64_t leftover = 0;
  for (const uint64_t mask : meldMasks) {
    if ((mask & chain) != 0) continue;
    ++rest;
    leftover |= mask;
  }
  if (rest < 2) return meldsBetter.front();
  const int effect = GetEffectNum(meldsBetter);
  int bonus = 0;
  for (const DfCard* card : player->hand) {
    if ((leftover & card->Bit()) == 0) continue;
    if (std::find(suteWatashiNumbers.begin(), suteWatashiNumbers.end(), card->number) !=
        suteWatashiNumbers.end()) {
      bonus = 1;
    }
  }
  if (std::popcount(leftover) <= effect + bonus + 1) return meldsBetter.front();
  return kNoMeld;
}

bool DfAI::TumiOutOfReach() {
  // The chain holds only strong melds (in one order or the other), so every single outside
  // all of them is left over whatever the chain; without effect numbers two such singles
  // already leave too much, and the walks of the chain are not needed.
  if (!suteWatashiNumbers.empty()) return false;
  // The answer reads only the listed melds and their ratings: a seat that has passed since
  // finds it as it left it.
  if (tumiLive_ == slotsLive_ && tumiRatings_ == ratingsMade_) return tumiOut_;
  tumiLive_ = slotsLive_;
  tumiOut_ = TumiLeftOver();
  return tumiOut_;
}

bool DfAI::TumiLeftOver() {
  const size_t n = meldsHand->size();
  const uint64_t* masks = meldMasks.data();
  if (tumiRatings_ == ratingsMade_) {
    // Since the last look only melds holding cards that left the hand went, and no rating
    // changed: a card left over then that is still held (its single still listed) is left
    // over now.
    const uint64_t still = tumiLeft_ & heldCards_;
    if ((still & (still - 1)) != 0) return true;
  }
  uint64_t strong = 0;
  uint64_t singles = 0;
  const MeldRecord* records = records_.data();
  const int* slotOf = slotOf_.data();
  for (size_t i = 0; i < n; ++i) {
    // Masked in, not branched on: the flags follow no pattern the branch predictor learns.
    const MeldFlag& flag = records[slotOf[i]].flag;
    const uint64_t mask = masks[i];
    strong |= mask & (0 - static_cast<uint64_t>(flag.strong | flag.strongAfterKakumei));
    singles |= mask & (0 - static_cast<uint64_t>(flag.single));
  }
  const uint64_t left = singles & ~strong;
  tumiLeft_ = left;
  tumiRatings_ = ratingsMade_;
  return (left & (left - 1)) != 0;  // more than one card
}

void DfAI::CreateMeldsBetterStrong() {
  meldsBetter.clear();
  meldsWork.clear();
  for (int index : meldsResult) {
    if (FlagOf(index).strong) meldsWork.push_back(index);
  }
  if (meldsWork.empty()) return;
  // Only the chain's first meld is kept of this split.
  const int first = GetMeldBetterNotKakumei(meldsWork);
  meldsWork.clear();
  meldsBetter.assign(1, first);
  bool chainKakumei = FlagOf(first).kakumei;
  if (!chainKakumei) {
    // The split of the strong melds sharing no card with the first.
    const uint64_t firstMask = MaskOf(first);
    WalkMeldsBetterIf([&](const MeldFlag& flag,
                          uint64_t mask) { return flag.strong & ((mask & firstMask) == 0); },
                      [&](int index, bool taken) {
                        if (taken) meldsBetter.push_back(index);
                        return true;
                      });
    // Revolution melds go to the end of the chain, in their order.
    meldsRate_.clear();
    size_t kept = 0;
    for (int index : meldsBetter) {
      if (FlagOf(index).kakumei) {
        meldsRate_.push_back(index);
      } else {
        meldsBetter[kept++] = index;
      }
    }
    meldsBetter.resize(kept);
    meldsBetter.insert(meldsBetter.end(), meldsRate_.begin(), meldsRate_.end());
    chainKakumei = !meldsRate_.empty();
    if (!chainKakumei) return;
  }
  // After the chain's revolution the melds strong in the other order follow.
  uint64_t chain = 0;
  for (int index : meldsBetter) chain |= MaskOf(index);
  WalkMeldsBetterIf([&](const MeldFlag& flag,
                        uint64_t mask) { return flag.strongAfterKakumei & ((mask & chain) == 0); },
                    [&](int index, bool taken) {
                      if (taken) meldsBetter.push_back(index);
                      return true;
                    });
}

int DfAI::GetMeldKakumei() {
  if (kakumeiMelds_ == 0) return kNoMeld;
  const int kakumei = GetMeldBetter(meldsResult, &MeldFlag::kakumei, true);
  if (kakumei == kNoMeld || !CheckKakumei(MeldAt(kakumei))) return kNoMeld;
  return GetMeldKakumeiSub(kakumei);
}

bool DfAI::CheckKakumei(const DfMeld& meld) const {
  int sum = 0;
  int count = 0;
  const uint64_t held = meld.cards.mask();
  for (const DfCard* card : player->hand) {
    if (card->isJK() || (held & card->Bit()) != 0) continue;
    sum += static_cast<int>(card->number);
    ++count;
  }
  // Worth it when the rest of the hand is weak on average in the present order.
  return daifugo->isKakumei() ? sum > 7 * count : sum < 7 * count;
}

int DfAI::GetMeldKakumeiSub(int kakumeiMeld) {
  const Number top = daifugo->isKakumei() ? Number::_03 : Number::_02;
  meldsWork = meldsResult;
  RemoveMeldsContains(meldsWork, kakumeiMeld);
  std::erase_if(meldsWork,
                [&](int index) { return FlagOf(index).kakumei || !KeyOf(index).Holds(top); });
  // A top card that survives the revolution's cards is laid first.
  if (meldsWork.empty()) return kakumeiMeld;
  return GetMeldBetter(meldsWork, nullptr, false);
}

bool DfAI::HasKakumeiCandidate() const {
  if (kakumeiMelds_ == 0) return false;
  return std::any_of(meldsResult.begin(), meldsResult.end(),
                     [&](int index) { return FlagOf(index).kakumei; });
}

void DfAI::RemoveMeldsKakumei() {
  if (kakumeiMelds_ == 0) return;
  ResolvePlanB();
  std::erase_if(meldsResult, [&](int index) { return FlagOf(index).kakumei; });
}

void DfAI::RemoveMeldsNotBetter() {
  if (meldsResult.empty()) return;
  meldsBetter.clear();
  // Only whether each candidate is in the split matters, so the split stops once every
  // candidate it can hold has been passed (a joker meld is never in it).
  size_t left = 0;
  {
    const int* slotOf = slotOf_.data();
    const MeldRecord* records = records_.data();
    uint8_t* marks = resultMarks_.data();
    for (const int index : meldsResult) {
      if (records[slotOf[index]].flag.jk) continue;
      marks[index] = 1;
      ++left;
    }
  }
  size_t kept = 0;
  if (left > 0) {
    WalkMeldsBetterIf([](const MeldFlag& flag, uint64_t) { return !flag.jk; },
                      [&](int index, bool taken) {
                        uint8_t& mark = resultMarks_[static_cast<size_t>(index)];
                        if (mark == 0) return true;
                        if (taken) {
                          mark = 2;
                          ++kept;
                        }
                        return --left > 0;
                      });
  }
  // The walk counted what stays; the marks are cleared on the way.
  if (kept == 0) {
    for (int index : meldsResult) resultMarks_[static_cast<size_t>(index)] = 0;
  }
  FilterMeldsKnown(kept == 0, [&](int index) {
    uint8_t& mark = resultMarks_[static_cast<size_t>(index)];
    const bool remove = mark != 2;
    mark = 0;
    return remove;
  });
}

bool DfAI::SettleNotBetter(Action& action, const DfMeld*& meld) {
  // The strong filters and the binding filter read every survivor; without them the best
  // survivor is the answer.
  if (meldsResult.empty() || !HasFlag(Type::StrongFirst) || ShibariFilterApplies()) return false;
  const size_t r = daifugo->isReverse() ? 1 : 0;
  // The split reads only the listed melds and the order, so a seat that has passed since
  // finds it as it left it.
  if (splitLive_ != slotsLive_ || splitOrder_ != r) {
    // After its own lay the seat's split is mostly the last one less the meld laid.
    const bool sameRecords = splitMade_ && splitOrder_ == r && splitRecords_ == recordsMade_;
    if (!sameRecords || !SplitAfterLoss(split_)) splitMade_ = SplitOfMultiCardMelds(r, split_);
    splitLive_ = slotsLive_;
    splitOrder_ = r;
    splitRecords_ = recordsMade_;
  }
  if (!splitMade_) return false;
  const MultiSplit& split = split_;
  // Under a J-back the best is judged in the order that returns when the field clears.
  const bool jback = daifugo->HasStatus(Status::JBACK);
  int best = kNoMeld;
  bool more = false;
  if (!jback && split.size > 0 && meldsResult.size() == meldsHand->size()) {
    // Every listed meld is a candidate: the split's first meld is the best of them.
    best = PosOf(split.taken[0]);
    more = split.size > 1 || SingleOutside(split.covered);
  } else {
    best = BestSurvivor(split, jback ? 1 - r : r, more);
  }
  decidedBy = "notBetter";
  if (best == kNoMeld) {
    // Nothing survives: the best candidate stays the fallback.
    FilterMeldsKnown(true, [](int) { return true; });
    CheckMeldsResult(action, meld);
    return true;
  }
  action = Answer(meld, best, more ? "best" : "notBetter");
  return true;
}

int DfAI::BestSurvivor(const MultiSplit& split, size_t pick, bool& more) const {
  const uint64_t* masks = meldMasks.data();
  // Every score is above zero (a meld holds a card), so the first survivor beats the start;
  // a later one only with a higher score. The tests are masked in rather than branched on,
  // as which candidates survive follows no pattern.
  const uint64_t covered = split.covered | DfMeldCards::kJokerMask;
  const uint64_t takenPositions = split.takenPositions;
  int best = kNoMeld;
  uint64_t bestScore = 0;
  int survivors = 0;
  for (const int index : meldsResult) {
    // Only joker-free melds of two cards or more are taken; a single survives when it is
    // free and joker-free. A candidate that does not survive scores zero.
    const uint64_t mask = masks[index];
    const uint64_t taken = (takenPositions >> (static_cast<unsigned>(index) & 63u)) & 1u;
    const uint64_t singleFree =
        static_cast<uint64_t>(((mask & (mask - 1)) | (mask & covered)) == 0);
    const uint64_t survives = taken | singleFree;
    const uint64_t score = ScoreOf(index, pick) & (0 - survives);
    survivors += static_cast<int>(survives);
    const bool better = score > bestScore;
    best = better ? index : best;
    bestScore = better ? score : bestScore;
  }
  if (survivors > 1) more = true;
  return best;
}

bool DfAI::SplitOfMultiCardMelds(size_t r, MultiSplit& split) {
  // The preference order puts more cards first, so the split takes its melds of two cards
  // or more before any single, and a single, sharing no card with another, is taken exactly
  // when none of those holds its card. Only the few larger melds need ordering, and their
  // order outlives the decision with the records.
  if (meldsHand->size() > 64) return false;
  const MeldRecord* records = records_.data();
  uint64_t taken = 0;
  uint64_t positions = 0;
  size_t size = 0;
  int* out = split.taken.data();
  if (!MultiOrder(r)) return false;
  MeldList& order = multiOrder_[r];
  int* slots = order.data();
  const size_t count = order.size();
  size_t live = 0;
  for (size_t i = 0; i < count; ++i) {
    // Slots of melds gone stay gone until the records are made anew, so the walk drops them
    // from the order as it passes (the order of the rest stays). Which slots are still listed
    // and which are free follows no pattern, so both are masked in rather than branched on;
    // the next entry is written every time and kept by the count.
    const int slot = slots[i];
    const MeldRecord& record = records[slot];
    const int index = PosOf(slot);
    const bool isListed = index != kNoMeld;
    slots[live] = slot;
    live += isListed ? 1 : 0;
    const uint64_t mask = record.mask;
    const bool free = isListed & ((mask & taken) == 0);
    taken |= mask & (0 - static_cast<uint64_t>(free));
    out[size] = slot;
    size += free ? 1 : 0;
    positions |= static_cast<uint64_t>(free) << (static_cast<unsigned>(index) & 63u);
  }
  order.resize(live);
  split.size = size;
  split.covered = taken;
  split.takenPositions = positions;
  return true;
}

bool DfAI::SplitAfterLoss(MultiSplit& split) const {
  const MeldRecord* records = records_.data();
  const uint64_t held = heldCards_;
  size_t kept = 0;
  uint64_t covered = 0;
  uint64_t positions = 0;
  // The kept melds move up in the same order as they are passed; a false answer leaves the
  // split to be made anew, so writing over it on the way does no harm.
  for (size_t i = 0; i < split.size; ++i) {
    const int slot = split.taken[i];
    const uint64_t mask = records[slot].mask;
    const int index = PosOf(slot);
    if (index == kNoMeld) {
      if ((mask & held) != 0) return false;
      continue;
    }
    split.taken[kept++] = slot;
    covered |= mask;
    positions |= uint64_t{1} << (static_cast<unsigned>(index) & 63u);
  }
  split.size = kept;
  split.covered = covered;
  split.takenPositions = positions;
  return true;
}

bool DfAI::SingleOutside(uint64_t covered) const {
  const uint64_t* masks = meldMasks.data();
  const size_t n = meldsHand->size();
  for (size_t i = 0; i < n; ++i) {
    const uint64_t mask = masks[i];
    if ((mask & DfMeldCards::kJokerMask) == 0 && (mask & (mask - 1)) == 0 &&
        (mask & ~covered) != 0) {
      return true;
    }
  }
  return false;
}

bool DfAI::MultiOrder(size_t r) {
  MeldList& order = multiOrder_[r];
  if (multiSorted_[r]) return true;
  // Until sorted the slots stay in slot order. More listed ones than a split holds leave no
  // split whatever their order, so only the slots of gone melds are dropped then. Otherwise
  // they go highest score first, equal scores in slot order: score and slot sort as one
  // number, as scores stay below 2^47 and slots below 2^16. The keys are written in the same
  // look at each record, every time and kept by the count.
  const MeldRecord* records = records_.data();
  int* slots = order.data();
  const size_t count = order.size();
  std::array<uint64_t, kSplitSortedMelds + 1> keys;
  bool packed = true;
  size_t live = 0;
  for (size_t i = 0; i < count; ++i) {
    const int slot = slots[i];
    const MeldRecord& record = records[slot];
    const uint64_t score = record.key.score[r];
    const auto place = static_cast<size_t>(slot);
    packed = packed & OrderKeyHolds(score, place);
    slots[live] = slot;
    keys[live] = OrderKey(score, place);
    live += PosOf(slot) != kNoMeld ? 1 : 0;
    if (live > kSplitSortedMelds) {
      std::copy(slots + i + 1, slots + count, slots + live);
      order.resize(live + (count - i - 1));
      return false;
    }
  }
  order.resize(live);
  if (packed) {
    InsertionSort(keys.data(), live, [](uint64_t a, uint64_t b) { return a > b; });
    for (size_t i = 0; i < live; ++i) slots[i] = SlotOfOrderKey(keys[i]);
  } else {
    InsertionSort(slots, live,
                  [&](int a, int b) { return records[a].key.score[r] > records[b].key.score[r]; });
  }
  multiSorted_[r] = true;
  return true;
}

void DfAI::SortByPreference(int* melds, size_t count, size_t r) const {
  // Insertion by score from list order keeps equal scores in list order.
  std::array<uint64_t, kSplitSortedMelds> scores;
  for (size_t i = 0; i < count; ++i) {
    const int index = melds[i];
    const uint64_t score = ScoreOf(index, r);
    size_t hole = i;
    for (; hole > 0 &&
           (scores[hole - 1] < score || (scores[hole - 1] == score && melds[hole - 1] > index));
         --hole) {
      scores[hole] = scores[hole - 1];
      melds[hole] = melds[hole - 1];
    }
    scores[hole] = score;
    melds[hole] = index;
  }
}

void DfAI::RemoveMeldsIfStrong() {
  RemoveMeldsNotEmpty([&](int index) { return FlagOf(index).strong; });
}

bool DfAI::ShibariFilterApplies() const {
  const DfRule& rule = daifugo->rule;
  if (!rule.shibari || !(rule.shibariSuit || rule.shibariKazu)) return false;
  if (daifugo->GetShibariCountMax() < rule.ShibariCount() - 1) return false;
  if (daifugo->HasStatus(Status::SHIBARI_SUIT) || daifugo->HasStatus(Status::SHIBARI_NUMBER)) {
    return false;
  }
  return daifugo->MeldLast() != nullptr;
}

void DfAI::RemoveMeldsIfShibari() {
  if (!ShibariFilterApplies()) return;
  const DfMeld* last = daifugo->MeldLast();
  const bool reverse = daifugo->isReverse();
  RemoveMeldsNotEmpty([&](int index) {
    const DfMeld& meld = MeldAt(index);
    return !daifugo->checkShibariSuit(meld, last, false, nullptr, false) &&
           !daifugo->checkShibariNumber(meld, last, reverse);
  });
}

void DfAI::RemoveMeldsIfStrongAfterKakumei() {
  RemoveMeldsNotEmpty([&](int index) { return FlagOf(index).strongAfterKakumei; });
}

}  // namespace daifugo
