// The ACTION phase and the effects of a meld, laid in one fixed order with one event per
// effect, plus the turn order, field clearing and ending a turn.
#include <algorithm>
#include <stdexcept>

#include "rules/DfGame.h"

namespace daifugo {
namespace {

using Number = DfCard::Number;
using Status = DfGame::FieldStatus;

}  // namespace

// Runs one turn decision for playerCurrent. A forced skip or a repeated pass is settled here
// without asking the listener, and neither raises actionId nor writes to the log, so a replay has
// to reach those turns by the same rules.
void DfGame::action() {
  if (HasStatus(Status::SKIP_)) {
    --skipNum;
    Raise(EventId::SKIP);
    actionPass();
    return;
  }
  if (rule.passOnce && IsPassd(playerCurrent)) {
    Raise(EventId::PASS);
    actionPass();
    return;
  }
  // Both answer slots are emptied before the listener is asked, so nothing left from an earlier
  // turn can be taken for this one. ownAnswer_ is read once and reset; a null value selects the
  // check of answerMeld_ instead.
  answerMeld_.clear();
  ownAnswer_ = nullptr;
  bool doKakumei = false;
  Action answer = Action::THINKING;
  if (listener != nullptr) {
    answer = listener->getAction(actionId, *playerCurrent, answerMeld_, doKakumei);
  }
  const DfMeld* own = ownAnswer_;
  const size_t ownPosition = ownPosition_;
  ownAnswer_ = nullptr;
  if (!rule.kakumeiConfirm) doKakumei = true;
  // No decision yet: the same phase is pushed again and the listener is asked later with the same
  // actionId, since nothing has been counted or logged.
  if (answer == Action::THINKING) {
    Push(Phase::ACTION);
    return;
  }
  if (answer != Action::PASS && answer != Action::MELD) {
    throw std::invalid_argument("action=" + std::to_string(static_cast<int>(answer)));
  }
  if (answer == Action::PASS) {
    ++actionId;
    resumeManager.WriteGetAction(static_cast<int>(answer), nullptr, doKakumei);
    Raise(EventId::PASS);
    // Only a chosen pass enters this list; skipped turns leave it alone, and clearField empties
    // it.
    playersPass.push_back(playerCurrent);
    actionPass();
    return;
  }
  // The seat's own generated meld is laid, so its type and joker map are the engine's.
  const DfMeld& meld = own != nullptr ? CheckOwnMeldAnswer(*playerCurrent, *own, ownPosition)
                                      : CheckMeldAnswer(*playerCurrent, answerMeld_);
  // Count and log change only after the meld check has returned, and before any effect is applied,
  // so the record precedes the decisions its effects may ask for.
  ++actionId;
  resumeManager.WriteGetAction(static_cast<int>(answer), &meld, doKakumei);

  // Pool melds stay intact for the whole round, so the seat's meld can be used directly.
  const DfMeld& laid = meld;
  // Must be worked out before actionMeld, which adds the meld to the field and may flip the
  // revolution, changing both MeldLast() and isKakumei().
  const bool kinshiAgari = meldEffects_.kinshi && checkKinshiAgari(laid, isKakumei(), MeldLast());
  const bool clear = actionMeld(laid, doKakumei);
  // Phases go on a stack, so they are pushed in reverse: END_TURN lies at the bottom, then
  // CLEAR_FIELD, then the card effects, which therefore run first.
  Push(Phase::END_TURN);
  bool clearNow = clear;
  if (playerCurrent->hand.empty()) {
    actionFinish(playerCurrent, kinshiAgari);
    // Returning without setting playerNext is fine here, because endTurn tests for a finished
    // round before it needs a next player.
    if (isFinishRound()) return;
    clearNow = clear || rule.agariNagashi;
  }
  if (clearNow) {
    // After a clear the same player leads again; one who has just gone out hands the lead to the
    // next living seat.
    playerNext = playerCurrent->isAlive() ? playerCurrent : getPlayerNext(playerCurrent);
    Push(Phase::CLEAR_FIELD);
  } else {
    playerNext = getPlayerNext(playerCurrent);
  }
  if (playerCurrent->hand.empty() || !NumberEffectsMayApply(laid)) return;
  if (check12Bomber(laid)) {
    _12BomberNum = GetNumEffect(laid, Number::_12);
    _12BomberInit = false;
    _12BomberKinshi = kinshiAgari;
    Push(Phase::_12BOMBER);
  }
  if (check10Sute(laid)) {
    // Capped by the cards left after laying: an effect count of 3 with 2 cards in hand gives 2.
    // The 7 count below is capped alike, the 12 count is not.
    _10SuteNum = std::min(GetNumEffect(laid, Number::_10), playerCurrent->HandCount());
    _10SuteInit = false;
    _10SuteKinshi = kinshiAgari;
    Push(Phase::_10SUTE);
  }
  if (check7Watashi(laid)) {
    _7WatashiNum = std::min(GetNumEffect(laid, Number::_07), playerCurrent->HandCount());
    _7WatashiInit = false;
    _7WatashiPlayer = getPlayerNext(playerCurrent);
    _7WatashiKinshi = kinshiAgari;
    Push(Phase::_7WATASHI);
  }
}

// Lays the meld and applies its effects in order; true means the field is to be cleared at once.
// An early return drops all later effects, including the locks.
bool DfGame::actionMeld(const DfMeld& meld, bool doKakumei) {
  playerCurrent->RemoveHand(meld.cards);
  RemoveCards(meld.cards, true);
  field.push_back(meld);
  FieldChanged();
  // Taken after push_back, which may move the vector's elements. The previous meld is null when
  // this one opens the field.
  const DfMeld* meldLast = field.size() >= 2 ? &field[field.size() - 2] : nullptr;
  const DfMeld& laid = field.back();
  Raise(EventId::MELD);
  playerLastMeld = playerCurrent;
  // Sampled before the toggles below, so the down-number test and the number lock judge this meld
  // by the order it was laid under.
  const bool reverse = isReverse();

  const MeldEffectRules& on = meldEffects_;
  if (on.sand && checkSunaArashi(laid)) {
    Raise(EventId::SUNA_ARASHI);
    return true;
  }
  if (on.spade3 && checkSpadeThree(laid, meldLast)) {
    Raise(EventId::SPADE3);
    return checkNagare333();
  }
  // The event is raised now, but the return waits until after the reversal and revolution steps,
  // so those still take effect.
  const bool tome = on.tome4 && check4Tome(laid, meldLast);
  if (tome) Raise(EventId::_4TOME);
  if (on.emperor && IsEmperor(laid)) Raise(EventId::EMPEROR);
  if (on.downNumber && checkDownNumber(meldLast, laid, reverse)) Raise(EventId::DOWN_NUMBER);
  const bool numbered = NumberEffectsMayApply(laid);

  bool reverse9 = false;
  bool reverse12 = false;
  if (numbered) checkReverse(laid, reverse9, reverse12);
  if (reverse9 || reverse12) {
    ToggleStatus(Status::REVERSE);
    Raise(reverse9 ? EventId::_9REVERSE : EventId::_12REVERSE);
  }

  // Every revolution takes three cards or more.
  if (on.kakumei && laid.cards.size() >= 3 && checkKakumei(laid) && doKakumei) {
    EventId event = EventId::KAKUMEI;
    // With this rule the first revolution on a field sets the status and a second one reports the
    // counter event. Clearing the field drops the status, so the count starts afresh.
    if (rule.KakumeiGaeshi()) {
      if (HasStatus(Status::KAKUMEI_GAESHI)) {
        event = EventId::KAKUMEI_GAESHI;
      } else {
        AddStatus(Status::KAKUMEI_GAESHI);
      }
    }
    // The three-card revolutions are told apart before KAKUMEI changes, as in the order below.
    const bool is777 = check777(laid);
    const bool is666 = !is777 && check666(laid);
    const bool is999 = !is777 && !is666 && check999(laid);
    const bool is999Gaeshi = !is777 && !is666 && !is999 && check999Gaeshi(laid);
    preKakumei = isKakumei();
    FieldChanged();
    ToggleStatus(Status::KAKUMEI);
    if (is777) {
      event = EventId::_777;
    } else if (is666) {
      AddStatus(Status::_666);
      event = EventId::_666;
    } else if (is999) {
      AddStatus(Status::_999_GAESHI);
      event = EventId::_999;
    } else if (is999Gaeshi) {
      RemoveStatusOnce(Status::_999_GAESHI);
      event = EventId::KAKUMEI_GAESHI;
    } else if (laid.type == DfMeld::Type::SEQ) {
      Raise(EventId::KAIDAN_KAKUMEI);
    }
    Raise(event);
    // Without the counter rule a revolution ends the field; with it, play goes on to the remaining
    // effects.
    if (!rule.KakumeiGaeshi()) return checkNagare333();
  }
  if (tome) return checkNagare333();

  if (numbered && check8giri(laid)) {
    Raise(EventId::HATIGIRI);
    // With this rule on, a meld of one or two cards leaves the field open under _4TOME, while
    // three or more go straight to the clear.
    if (rule._4tome && laid.cards.size() <= 2) {
      AddStatus(Status::_4TOME);
      return false;
    }
    return checkNagare333();
  }
  if (on.sya99 && check99Sya(laid)) {
    Raise(EventId::_99SYA);
    return checkNagare333();
  }
  if (on.six6 && check66(laid)) {
    Raise(EventId::_66);
    return checkNagare333();
  }
  bool jReturn = false;
  if (numbered && checkJback(laid, jReturn)) {
    ToggleStatus(Status::JBACK);
    if (jReturn) AddStatus(Status::JRETURN);
    Raise(jReturn ? EventId::JRETURN : EventId::JBACK);
  }
  bool skip5 = false;
  bool skip13 = false;
  if (numbered) checkSkip(laid, skip5, skip13);
  if (skip5 || skip13) {
    // Both counts add up: 1 and 1 make 2. The next two turns each take one off in action(), and
    // endTurn drops the status once the number reaches 0.
    skipNum = 0;
    if (skip5) {
      Raise(EventId::_5SKIP);
      skipNum += GetNumEffect(laid, Number::_05);
    }
    if (skip13) {
      Raise(EventId::_13SKIP);
      skipNum += GetNumEffect(laid, Number::_13);
    }
    AddStatus(Status::SKIP_);
  }
  applyLocks(laid, meldLast, reverse);
  return false;
}

void DfGame::applyLocks(const DfMeld& meld, const DfMeld* meldLast, bool reverse) {
  if (!rule.shibari || HasStatus(Status::_666)) {
    // Neither lock can start or grow: only the run of following numbers ends.
    if (!HasStatus(Status::SHIBARI_NUMBER)) shibariCountNumber = 0;
    return;
  }
  const size_t lockedBefore = shibariSuit.size();
  const int needed = rule.ShibariCount();
  EventId event = EventId::NONE;
  // A suit lock already covering as many suits as the meld has cards cannot grow, so it is not
  // tested again.
  if (!(HasStatus(Status::SHIBARI_SUIT) && lockedBefore >= meld.cards.size())) {
    // The run is raised only further down, hence the + 1: with needed at 2 and a run of 1, this
    // meld completes the number lock and kazu is already true.
    const bool kazu =
        HasStatus(Status::SHIBARI_NUMBER) ||
        (checkShibariNumber(meld, meldLast, reverse) && shibariCountNumber + 1 >= needed);
    if (checkShibariSuit(meld, meldLast, false, &shibariSuit, kazu)) {
      bool locked = false;
      for (DfCard::Suit suit : DfCard::suits4) {
        int& count = shibariCount[static_cast<int>(suit)];
        auto it = std::find(shibariSuit.begin(), shibariSuit.end(), suit);
        if (it == shibariSuit.end()) {
          count = 0;
          continue;
        }
        // A suit stays in the lock only once its count reaches needed. With needed at 2, the first
        // match counts 1 and is erased again; the second counts 2 and locks.
        ++count;
        if (count < needed) {
          shibariSuit.erase(it);
        } else {
          locked = true;
        }
      }
      if (locked) {
        if (HasStatus(Status::SHIBARI_SUIT)) {
          if (shibariSuit.size() > lockedBefore) event = EventId::SHIBARI_SUIT;
        } else {
          AddStatus(Status::SHIBARI_SUIT);
          event = EventId::SHIBARI_SUIT;
        }
      }
    }
  }
  if (!HasStatus(Status::SHIBARI_NUMBER)) {
    if (checkShibariNumber(meld, meldLast, reverse)) {
      ++shibariCountNumber;
      if (shibariCountNumber >= needed) {
        AddStatus(Status::SHIBARI_NUMBER);
        event = EventId::SHIBARI_NUMBER;
      }
    } else {
      shibariCountNumber = 0;
    }
  }
  // A meld that starts or widens one lock while both are now held raises this single event in
  // place of the separate ones.
  if (event != EventId::NONE && HasStatus(Status::SHIBARI_SUIT) &&
      HasStatus(Status::SHIBARI_NUMBER)) {
    event = EventId::SHIBARI_GEKI;
  }
  if (event != EventId::NONE) Raise(event);
}

// Decides how a clearing effect ends. With sunaArashi on, the field stays open under ONLY_333 and
// false is returned, so the turn passes on instead of the player leading again.
bool DfGame::checkNagare333() {
  if (!rule.sunaArashi) return true;
  AddStatus(Status::ONLY_333);
  return false;
}

void DfGame::actionPass() {
  bool nagare = false;
  playerNext = getPlayerNext(playerCurrent, playerLastMeld, nagare);
  Push(Phase::END_TURN);
  if (nagare) Push(Phase::CLEAR_FIELD);
}

void DfGame::clearField() {
  field.clear();
  FieldChanged();
  // Read before the erase, which removes JRETURN too; JBACK is then set anew for the next field.
  // KAKUMEI, REVERSE and _666 are the statuses that outlive a clear.
  const bool jReturn = HasStatus(Status::JRETURN);
  fieldStatus.EraseIf([](Status status) {
    return status != Status::KAKUMEI && status != Status::REVERSE && status != Status::_666;
  });
  if (jReturn) AddStatus(Status::JBACK);
  shibariSuit.clear();
  shibariCount.fill(0);
  shibariCountNumber = 0;
  playersPass.clear();
  Raise(EventId::CLEAR_FIELD);
}

void DfGame::endTurn() {
  Raise(EventId::END_TURN);
  if (HasStatus(Status::SKIP_) && skipNum <= 0) RemoveStatusOnce(Status::SKIP_);
  if (isFinishRound()) {
    Push(Phase::END_ROUND);
    return;
  }
  if (playerNext == nullptr) throw std::logic_error("game is over");
  playerCurrent = playerNext;
  // Emptied so that a turn which sets no successor ends in the exception above instead of reusing
  // an old one.
  playerNext = nullptr;
  Push(Phase::START_TURN);
}

// Walks from playerNow to the first living seat, setting nagare if lastMeld is met on the way,
// even when that player is out. With seats 0 to 3, seat 2 out after the last meld and seat 1
// passing, seat 3 is returned and the field clears.
DfPlayer* DfGame::getPlayerNext(const DfPlayer* playerNow, const DfPlayer* lastMeld,
                                bool& nagare) const {
  nagare = false;
  const int n = static_cast<int>(players.size());
  const int a = PlayerIndex(playerNow);
  const bool backward = HasStatus(Status::REVERSE);
  int seat = a;
  // Going up to n includes playerNow itself, so a sole living player is their own successor.
  for (int k = 1; k <= n; ++k) {
    // The seat k places on, (a + k) % n or (a - k) % n, stepped instead of divided.
    if (backward) {
      seat = seat == 0 ? n - 1 : seat - 1;
    } else {
      seat = seat + 1 == n ? 0 : seat + 1;
    }
    DfPlayer* candidate = players[static_cast<size_t>(seat)].get();
    if (candidate == lastMeld) nagare = true;
    if (candidate->isAlive()) return candidate;
  }
  throw std::logic_error("game is over");
}

DfPlayer* DfGame::getPlayerNext(const DfPlayer* playerNow) const {
  bool nagare = false;
  return getPlayerNext(playerNow, nullptr, nagare);
}

}  // namespace daifugo
