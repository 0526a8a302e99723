/*
 * Turns finger reports into a card selection and lets the active provider judge it. A touch is
 * resolved to a listed card by GetHit, the card changes its own focus, and Refresh then has the
 * provider update the cards, lays the hand out again and updates the buttons. Inputs are opened
 * through StartInput, which makes a provider active, and closed by a finish callback that puts the
 * idle provider back. Awake has to run first, since it fills the provider references, and touches
 * are ignored until Init has listed the cards.
 */
#include "table/UserInput.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Object.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "rules/DfCard.h"
#include "rules/DfMeld.h"
#include "rules/DfPlayer.h"
#include "table/ActionTimer.h"
#include "table/CardInput.h"
#include "table/CardSprite.h"
#include "table/GamePlayer.h"
#include "table/TefudaView.h"
#include "table/UserInputDrag.h"
#include "table/UserInputProviderAction.h"
#include "table/UserInputProviderBomber.h"
#include "table/UserInputProviderIdle.h"
#include "table/UserInputProviderKakumeiSentaku.h"
#include "table/UserInputProviderSwap.h"
#include "table/UserInputProviderWatashi.h"

namespace daifugo {
namespace {

// A vertical swipe of more than this many screen pixels over a card starts a drag.
constexpr float kDragStartPixels = 5;

// Takes a component that already sits on the object, with the field values it holds, and adds one
// only when none is found.
template <class T>
T* FindOrAdd(engine::Object& object) {
  T* found = object.GetComponent<T>();
  return found ? found : object.AddComponent<T>();
}

// Tests the card's bit in the meld's mask, so the card need not be the same object as the one in
// the meld; a null card is in no meld.
bool HasCard(const DfMeld& meld, const DfCard* card) {
  return card && (meld.cards.mask() & card->Bit()) != 0;
}

}  // namespace

void UserInput::Awake() {
  engine::Object& o = object();
  drag = FindOrAdd<UserInputDrag>(o);
  providerIdle = FindOrAdd<UserInputProviderIdle>(o);
  providerAction = FindOrAdd<UserInputProviderAction>(o);
  providerSwap = FindOrAdd<UserInputProviderSwap>(o);
  providerWatashi = FindOrAdd<UserInputProviderWatashi>(o);
  providerKakumei = FindOrAdd<UserInputProviderKakumeiSentaku>(o);
  providerBomber = FindOrAdd<UserInputProviderBomber>(o);
  // The back references are set before a provider can become active. The turn provider, for one,
  // reads the selection through it and finds no selected meld without it.
  providerIdle->userInput = this;
  providerAction->userInput = this;
  providerSwap->userInput = this;
  providerWatashi->userInput = this;
  providerKakumei->userInput = this;
  providerBomber->userInput = this;
  provider_ = providerIdle.get();
}

void UserInput::Start() {
  SubscribeGestures();
}

// An event system set beforehand wins over the one on the UI root; with neither, no touches
// arrive. The callbacks hold a reference that reads as none once this component is gone, and the
// handles are kept for OnDestroy to unsubscribe.
void UserInput::SubscribeGestures() {
  if (!gestures) {
    if (engine::Object* root = engine::Object::FindWithTag("UIRoot")) {
      gestures = root->GetComponent<engine::ui::UiEventSystem>();
    }
  }
  engine::ui::UiEventSystem* events = gestures.get();
  if (!events) return;
  engine::Ref<UserInput> self(this);
  fingerDown_ = events->onFingerDown.Add([self](const engine::FingerReport& f) {
    if (auto* input = self.get()) input->OnFingerDown(f);
  });
  fingerMove_ = events->onFingerMove.Add([self](const engine::FingerReport& f) {
    if (auto* input = self.get()) input->OnFingerMove(f);
  });
  fingerUp_ = events->onFingerUp.Add([self](const engine::FingerReport& f) {
    if (auto* input = self.get()) input->OnFingerUp(f);
  });
}

void UserInput::OnDestroy() {
  // The event system may be gone before this component; then there is nothing left to unsubscribe
  // from.
  if (engine::ui::UiEventSystem* events = gestures.get()) {
    events->onFingerDown.Remove(fingerDown_);
    events->onFingerMove.Remove(fingerMove_);
    events->onFingerUp.Remove(fingerUp_);
  }
}

// ---- the card inputs ----

void UserInput::Init(bool canInput) {
  // Has to be set before the loop, because Add returns at once while inputable is false. With
  // false the list therefore stays empty and no card answers a touch.
  inputable = canInput;
  cardInputs_.clear();
  if (TefudaView* hand = tefuda.get()) {
    for (const engine::Ref<CardSprite>& sprite : hand->cards()) {
      if (CardSprite* s = sprite.get()) Add(*s);
    }
  }
  // Also stops the time bank and ends an inbox watch left from an earlier input.
  SetProviderIdle();
  initialized = true;
}

// Adding the same sprite twice does no harm: its input component is reused and listed once.
void UserInput::Add(CardSprite& sprite) {
  if (!inputable) return;
  CardInput* input = sprite.GetComponent<CardInput>();
  if (!input) {
    input = sprite.object().AddComponent<CardInput>();
    input->seTouch = seTouch;
  }
  const bool listed =
      std::any_of(cardInputs_.begin(), cardInputs_.end(),
                  [&](const engine::Ref<CardInput>& r) { return r.get() == input; });
  if (!listed) cardInputs_.emplace_back(input);
}

// The drag and the list let go of the input before it is destroyed, so neither goes on moving or
// counting it.
void UserInput::RemoveInput(CardInput* input) {
  if (UserInputDrag* d = drag.get()) d->Remove(input);
  std::erase_if(cardInputs_, [&](const engine::Ref<CardInput>& r) { return r.get() == input; });
  engine::Object::Destroy(input);
}

void UserInput::Remove(const DfMeld& meld) {
  // cardInputs() returns a separate vector, so RemoveInput can erase from cardInputs_ while this
  // loop runs.
  for (CardInput* input : cardInputs()) {
    if (HasCard(meld, input->card())) RemoveInput(input);
  }
}

void UserInput::Remove(CardSprite& sprite) {
  if (CardInput* input = sprite.GetComponent<CardInput>()) RemoveInput(input);
}

// Only forgets the inputs: unlike Remove, it leaves the components on their sprites. A drag in
// progress ends without its finish callback, so nothing is played.
void UserInput::Clear() {
  if (UserInputDrag* d = drag.get()) d->Clear();
  cardInputs_.clear();
}

std::vector<CardInput*> UserInput::cardInputs() const {
  std::vector<CardInput*> out;
  out.reserve(cardInputs_.size());
  for (const engine::Ref<CardInput>& ref : cardInputs_) {
    // A reference can still yield an input that is already marked as destroyed, so both cases are
    // filtered out.
    if (CardInput* input = ref.get(); input && !input->destroyed()) out.push_back(input);
  }
  return out;
}

int UserInput::GetSelectedNum() const {
  const std::vector<CardInput*> inputs = cardInputs();
  return static_cast<int>(
      std::count_if(inputs.begin(), inputs.end(), [](CardInput* i) { return i->isFocus(); }));
}

UserInput::Cards UserInput::GetSelectedCards() const {
  Cards cards;
  for (CardInput* input : cardInputs()) {
    // Inputs without a card are left out here but counted by GetSelectedNum, so the two can
    // differ.
    if (input->isFocus() && input->card()) cards.push_back(input->card());
  }
  std::sort(cards.begin(), cards.end(), DfCard::CompareById);
  return cards;
}

// Sorts the stored list itself, which is what gives cardInputs() its hand order, then moves the
// neighbours away from a focused card. With five cards, the third one in focus and focusOffsetX at
// 20, the x offsets are -20, -20, 0, 20, 20. If `focus` is null, not selected or not listed, every
// x offset is 0.
void UserInput::ResetPosition(CardInput* focus) {
  std::stable_sort(cardInputs_.begin(), cardInputs_.end(),
                   [](const engine::Ref<CardInput>& a, const engine::Ref<CardInput>& b) {
                     const DfCard* ca = a ? a->card() : nullptr;
                     const DfCard* cb = b ? b->card() : nullptr;
                     // Inputs without a card go behind those with one, and two such inputs count
                     // as equal; the sort needs this consistent order.
                     if (!ca || !cb) return ca != nullptr && cb == nullptr;
                     return DfCard::Compare(ca, cb) < 0;
                   });
  const std::vector<CardInput*> inputs = cardInputs();
  const auto at = std::find(inputs.begin(), inputs.end(), focus);
  const bool spread = focus && focus->isFocus() && at != inputs.end();
  const long k = spread ? at - inputs.begin() : 0;
  TefudaView::Offsets offsets;
  offsets.reserve(inputs.size());
  for (size_t i = 0; i < inputs.size(); ++i) {
    const long d = static_cast<long>(i) - k;
    inputs[i]->offsetX = spread ? focusOffsetX * static_cast<float>((d > 0) - (d < 0)) : 0;
    offsets.push_back({inputs[i]->offsetX, inputs[i]->offsetY()});
  }
  if (TefudaView* hand = tefuda.get()) hand->ResetPosition(false, &offsets);
}

// ---- providers ----

void UserInput::SetProvider(IProvider* next) {
  // None means idle, so provider_ is null only if the idle provider itself is missing.
  provider_ = next ? next : providerIdle.get();
}

void UserInput::UpdateCardsState() {
  if (provider_) provider_->UpdateCardsState();
}

void UserInput::UpdateButtons() {
  if (provider_) provider_->UpdateButtons();
}

bool UserInput::CanDasu() {
  return provider_ && provider_->CanDasu();
}

void UserInput::OnDrop() {
  if (provider_) provider_->OnDrop();
}

// Idle is the resting state, so this turns false as soon as a finish callback has put it back.
bool UserInput::isWaitInput() const {
  return provider_ != nullptr && provider_ != providerIdle.get();
}

void UserInput::SetProviderIdle() {
  if (ActionTimer* timer = actionTimer.get()) timer->StopTimer();
  // The watch loop reads this flag again after each frame and ends when it is false.
  loopCheckRecieve = false;
  SetProviderIdleDontStopTimer();
}

void UserInput::SetProviderIdleDontStopTimer() {
  SetProvider(providerIdle.get());
  UpdateCardsState();
}

void UserInput::StartTimerFor(IProvider& next) {
  // Without a timer component the input simply runs with no time limit.
  if (ActionTimer* timer = actionTimer.get()) {
    engine::Ref<UserInput> self(this);
    timer->StartTimer([self, p = &next] {
      // Only the provider whose phase ran out is answered.
      if (auto* input = self.get(); input && input->provider_ == p) p->OnTimeup();
    });
  }
}

void UserInput::CheckRecieve(std::function<bool()> arrived) {
  // The old watch is stopped first because both loops would share loopCheckRecieve: setting it for
  // the new one would keep the old one running too.
  checkRecieve_.Stop();
  checkRecieve_ = CheckRecieveLoop(std::move(arrived));
}

engine::Task UserInput::CheckRecieveLoop(std::function<bool()> arrived) {
  loopCheckRecieve = true;
  while (loopCheckRecieve) {
    if (arrived()) {
      // Cleared before the call, so that a watch started from inside OnRecieve keeps the flag it
      // sets for itself.
      loopCheckRecieve = false;
      if (provider_) provider_->OnRecieve();
      co_return;
    }
    co_await engine::NextFrame();
  }
}

// ---- starting inputs ----

namespace {

// The seat inboxes live as long as the match's manager, longer than any input.
std::function<bool()> ActionArrived(const table::GamePlayer* seat) {
  return [seat] { return !seat->isActionEmpty(); };
}

std::function<bool()> CardsArrived(const table::GamePlayer* seat) {
  return [seat] { return !seat->isCardsEmpty(); };
}

}  // namespace

void UserInput::StartInput(IProvider& next, bool timed, const std::function<void()>& start,
                           table::GamePlayer* inbox, bool watchActions) {
  // The provider becomes active before its start call. An input that finishes inside that call
  // goes back to idle, and setting the provider afterwards would reopen it.
  SetProvider(&next);
  // The bank starts first, so an input that finishes at once stops it again.
  if (timed) StartTimerFor(next);
  // May run the finish callback before it returns, as the turn input does when it passes by
  // itself. provider_ is then idle again and the inbox is not watched.
  start();
  // Watched once the input is open, so a decision already queued closes it.
  if (inbox && provider_ == &next) {
    CheckRecieve(watchActions ? ActionArrived(inbox) : CardsArrived(inbox));
  }
}

// The caller's callback runs while the finished provider is still the active one, and idle is set
// after it, so the callback is no place to start the next input. It runs even if this component is
// gone by then.
std::function<void()> UserInput::IdleFinish(std::function<void()> onFinish) {
  engine::Ref<UserInput> self(this);
  return [self, finish = std::move(onFinish)] {
    if (finish) finish();
    if (auto* input = self.get()) input->SetProviderIdle();
  };
}

std::function<void()> UserInput::SwapFinish(std::function<void()> onFinish) {
  engine::Ref<UserInput> self(this);
  return [self, finish = std::move(onFinish)] {
    if (finish) finish();
    if (auto* input = self.get()) {
      // Leaves the bank alone, since StopAndResetTimer on the next line handles both the stop and
      // the refill.
      input->SetProviderIdleDontStopTimer();
      if (ActionTimer* timer = input->actionTimer.get()) timer->StopAndResetTimer();
    }
  };
}

void UserInput::StartInputAction(DfGame& game, DfPlayer& playerUser,
                                 table::GamePlayer* gamePlayerUser) {
  UserInputProviderAction* action = providerAction.get();
  // The start lambda can capture parameters and locals by reference because StartInput calls it
  // before returning and does not keep it.
  StartInput(
      *action, true, [&] { action->StartInputAction(game, playerUser, IdleFinish(nullptr)); },
      gamePlayerUser, true);
}

void UserInput::StartSwapFugo(int num, DfPlayer& playerUser, table::GamePlayer* gamePlayerUser,
                              std::function<void()> onFinish) {
  UserInputProviderSwap* swap = providerSwap.get();
  StartInput(
      *swap, true, [&] { swap->StartSwapFugo(num, playerUser, SwapFinish(std::move(onFinish))); },
      gamePlayerUser, false);
}

// Walks the hand from the highest card id down and takes whole groups of equal number until at
// least `num` cards are held. If the last group overshoots, all of it moves to `choose`. With num
// 2 and a walk that meets one 2, three aces and a king, four cards are taken; the 2 stays in
// `fixed` and the user picks one of the three aces. With a single ace, `fixed` holds the 2 and the
// ace and `choose` is empty. A hand that is too small gives fewer than `num` cards.
UserInput::HinminSplit UserInput::SplitHinmin(int num, const Cards& hand, bool swapWithoutJk) {
  Cards sorted = hand;
  std::sort(sorted.begin(), sorted.end(), DfCard::CompareById);
  HinminSplit split;
  DfCard::Number last = DfCard::Number::JK;
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
    const DfCard* card = *it;
    // Stops only between groups, so tied cards stay together. It breaks before `last` is updated,
    // so `last` still names the group taken last, which the split below depends on.
    if (card->number != last && static_cast<int>(split.fixed.size()) >= num) break;
    last = card->number;
    // Jokers are passed over altogether: they are neither given nor offered as a choice.
    if (swapWithoutJk && card->isJK()) continue;
    split.fixed.push_back(card);
  }
  if (static_cast<int>(split.fixed.size()) > num) {
    for (const DfCard* card : split.fixed) {
      if (card->number == last) split.choose.push_back(card);
    }
    std::erase_if(split.fixed, [&](const DfCard* card) { return card->number == last; });
  }
  return split;
}

void UserInput::StartSwapHinmin(int num, DfPlayer& playerUser, table::GamePlayer* gamePlayerUser,
                                bool swapWithoutJk, std::function<void()> onFinish) {
  const HinminSplit split = SplitHinmin(num, playerUser.hand, swapWithoutJk);
  UserInputProviderSwap* swap = providerSwap.get();
  // With nothing to choose the input submits by itself: no bank, no watch.
  const bool choice = !split.choose.empty();
  // A real choice ran on the bank and refills it at the end; a forced exchange only goes back to
  // idle.
  std::function<void()> finish =
      choice ? SwapFinish(std::move(onFinish)) : IdleFinish(std::move(onFinish));
  // StartSwap receives pointers into the local `split`, which are good only until this method
  // returns.
  StartInput(
      *swap, choice,
      [&] { swap->StartSwap(num, &split.fixed, &split.choose, std::move(finish), false); },
      choice ? gamePlayerUser : nullptr, false);
}

void UserInput::StartSwapHinminWithoutResult(const Cards& cards) {
  UserInputProviderSwap* swap = providerSwap.get();
  StartInput(
      *swap, false, [&] { swap->StartSwapHinminWithoutResult(cards, IdleFinish(nullptr)); },
      nullptr, false);
}

void UserInput::StartWatasu(int num, bool manual, table::GamePlayer* gamePlayerUser) {
  UserInputProviderWatashi* watashi = providerWatashi.get();
  StartInput(
      *watashi, true, [&] { watashi->StartWatasu(num, manual, IdleFinish(nullptr)); },
      gamePlayerUser, false);
}

void UserInput::StartSuteru(int num, bool manual, table::GamePlayer* gamePlayerUser) {
  // The same provider as in StartWatasu; ClearResult reads its one result slot in the default
  // case.
  UserInputProviderWatashi* watashi = providerWatashi.get();
  StartInput(
      *watashi, true, [&] { watashi->StartSuteru(num, manual, IdleFinish(nullptr)); },
      gamePlayerUser, false);
}

void UserInput::StartBomber(int num, table::GamePlayer* gamePlayerUser) {
  UserInputProviderBomber* bomber = providerBomber.get();
  StartInput(
      *bomber, true, [&] { bomber->StartBomber(num, IdleFinish(nullptr)); }, gamePlayerUser, false);
}

void UserInput::StartKakumeiSentaku(table::GamePlayer* gamePlayerUser) {
  UserInputProviderKakumeiSentaku* kakumei = providerKakumei.get();
  // The answer is not a card choice, so the watch looks at the seat's turn decisions, as it does
  // for a turn.
  StartInput(
      *kakumei, true, [&] { kakumei->StartKakumeiSentaku(IdleFinish(nullptr)); }, gamePlayerUser,
      true);
}

// ---- answers ----

DfGame::Action UserInput::GetAction(const DfMeld*& meld) const {
  // Reset first, so the caller is not left with an old pointer when the provider is gone.
  meld = nullptr;
  UserInputProviderAction* action = providerAction.get();
  return action ? action->GetAction(meld) : DfGame::Action::THINKING;
}

std::optional<UserInput::Cards> UserInput::ClearResult(DfGame::GetCardsType type) {
  std::optional<Cards> taken;
  switch (type) {
    case DfGame::GetCardsType::SWAP:
    case DfGame::GetCardsType::SWAP_HINMIN:
      // Taking the result empties the slot, so one choice is handed out once and a second call
      // gives none.
      if (auto* swap = providerSwap.get()) taken = std::exchange(swap->swapResult, std::nullopt);
      break;
    case DfGame::GetCardsType::_12BOMBER:
      if (auto* bomber = providerBomber.get()) {
        // Copied out before ClearCards runs on the provider.
        taken = bomber->bomberResult;
        bomber->ClearCards();
      }
      break;
    default:
      if (auto* watashi = providerWatashi.get()) {
        taken = std::exchange(watashi->watashiResult, std::nullopt);
      }
      break;
  }
  return taken;
}

UserInput::KakumeiSentaku UserInput::kaumeiSentaku() const {
  auto* kakumei = providerKakumei.get();
  return kakumei ? kakumei->kaumeiSentaku : KakumeiSentaku::Thinking;
}

void UserInput::kaumeiSentaku(KakumeiSentaku answer) {
  if (auto* kakumei = providerKakumei.get()) kakumei->kaumeiSentaku = answer;
}

// ---- touches ----

CardInput* UserInput::GetHit(engine::Vec2f screen) const {
  // The camera beside the event system comes first, then the one on the UI root; with neither, a
  // touch hits nothing.
  engine::ui::UiCamera* camera = nullptr;
  if (engine::ui::UiEventSystem* events = gestures.get()) {
    camera = events->GetComponent<engine::ui::UiCamera>();
  }
  if (!camera) {
    if (engine::Object* root = engine::Object::FindWithTag("UIRoot")) {
      camera = root->GetComponent<engine::ui::UiCamera>();
    }
  }
  engine::Object* hit = camera ? camera->Raycast(screen) : nullptr;
  CardInput* input = hit ? hit->GetComponent<CardInput>() : nullptr;
  if (!input) return nullptr;
  // Only the cards of this hand answer.
  const std::vector<CardInput*> inputs = cardInputs();
  return std::find(inputs.begin(), inputs.end(), input) != inputs.end() ? input : nullptr;
}

void UserInput::DeselectAll() {
  for (CardInput* input : cardInputs()) input->isFocus(false);
}

void UserInput::CancelSelection() {
  DeselectAll();
  Refresh(nullptr);
}

// The order matters: the provider may select further cards in UpdateCardsState, and both the
// layout and the buttons have to see the final selection.
void UserInput::Refresh(CardInput* around) {
  UpdateCardsState();
  ResetPosition(around);
  UpdateButtons();
}

void UserInput::OnFingerDown(const engine::FingerReport& finger) {
  if (!initialized) return;
  CardInput* t = GetHit(finger.position);
  // Stored even when nothing was hit, so a finger that later slides onto a card counts as reaching
  // a new one.
  cardLastHit = t;
  if (!t) return;
  t->OnFingerDown();
  // If the card is not in focus after handling the touch, the rest of the selection goes with it.
  if (!t->isFocus()) DeselectAll();
  Refresh(t);
}

void UserInput::OnFingerMove(const engine::FingerReport& finger) {
  if (!initialized) return;
  UserInputDrag* d = drag.get();
  // A running drag takes every move, so cards passed on the way are not selected.
  if (d && d->dragging()) {
    d->_OnFingerMove(finger);
    return;
  }
  CardInput* last = cardLastHit.get();
  CardInput* t = GetHit(finger.position);
  cardLastHit = t;
  if (!t) return;
  // Sliding onto another card extends to that card first; a drag can start only from a report that
  // stays on the same card.
  if (t != last) {
    t->OnFingerHover();
    Refresh(t);
    return;
  }
  const engine::Vec2f m = finger.delta;
  // The swipe must go up more than sideways and by more than the threshold. A delta of (3, 8)
  // starts a drag, while (9, 8) is too flat and (2, 5) is too short. CanDasu keeps a selection the
  // provider would not play from being lifted.
  if (m.y > std::fabs(m.x) && m.y > kDragStartPixels && CanDasu() && d) {
    engine::Ref<UserInput> self(this);
    d->StartDrag(cardInputs(), [self](bool drop) {
      if (auto* input = self.get()) input->OnDragFinish(drop);
    });
  }
}

void UserInput::OnFingerUp(const engine::FingerReport& finger) {
  if (!initialized) return;
  UserInputDrag* d = drag.get();
  if (d && d->dragging()) {
    d->_OnFingerUp(finger);
    return;
  }
  CardInput* t = GetHit(finger.position);
  if (!t || !t->isFocus()) return;
  t->OnFingerUp();
  // A card still in focus after the release leaves the selection as it is. One that lost its focus
  // clears the other cards too.
  if (t->isFocus()) return;
  DeselectAll();
  Refresh(t);
}

// A drop is left to the active provider. A release too low cancels the selection and lays the hand
// out again without a spread.
void UserInput::OnDragFinish(bool drop) {
  if (drop) {
    OnDrop();
    return;
  }
  DeselectAll();
  Refresh(nullptr);
}

}  // namespace daifugo
