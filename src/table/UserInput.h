// The user's hand input at the table: touches on the cards of the user's own hand become a
// selection, selected cards dragged up are played, and exactly one input provider at a time
// (idle, turn, exchange, 7-pass or 10-discard, queen bomber, revolution question) decides what
// a selection means. Each started input runs the user's time bank, whose expiry answers it,
// and, given the seat's inbox, closes when the seat's decision arrives from elsewhere.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/FingerReport.h"
#include "rules/DfGame.h"
#include "table/UserInputIProvider.h"

namespace engine::ui {
class UiEventSystem;
}
namespace daifugo::table {
class GamePlayer;
}

namespace daifugo {

class ActionTimer;
class CardInput;
class CardSprite;
class DfCard;
class DfMeld;
class DfPlayer;
class TefudaView;
class UserInputDrag;
class UserInputProviderAction;
class UserInputProviderBomber;
class UserInputProviderIdle;
class UserInputProviderKakumeiSentaku;
class UserInputProviderSwap;
class UserInputProviderWatashi;

class UserInput : public engine::Component {
 public:
  enum class KakumeiSentaku { Thinking = 0, Yes = 1, No = 2 };
  using IProvider = UserInputIProvider;
  using Cards = std::vector<const DfCard*>;

  float focusOffsetX = 20;
  std::shared_ptr<engine::AudioClip> seTouch;
  engine::Ref<TefudaView> tefuda;
  engine::Ref<ActionTimer> actionTimer;
  engine::Ref<UserInputDrag> drag;
  engine::Ref<UserInputProviderIdle> providerIdle;
  engine::Ref<UserInputProviderAction> providerAction;
  engine::Ref<UserInputProviderSwap> providerSwap;
  engine::Ref<UserInputProviderWatashi> providerWatashi;
  engine::Ref<UserInputProviderKakumeiSentaku> providerKakumei;
  engine::Ref<UserInputProviderBomber> providerBomber;
  // The event system whose finger reports drive the input; the UI root's when none is set.
  engine::Ref<engine::ui::UiEventSystem> gestures;
  engine::Ref<CardInput> cardLastHit;
  bool inputable = false;
  bool initialized = false;
  bool loopCheckRecieve = false;

  // ---- the table controller and the tutorial ----
  void Init(bool canInput);
  void Add(CardSprite& sprite);
  void Remove(const DfMeld& meld);
  void Remove(CardSprite& sprite);
  void Clear();
  void StartInputAction(DfGame& game, DfPlayer& playerUser, table::GamePlayer* gamePlayerUser);
  void StartSwapFugo(int num, DfPlayer& playerUser, table::GamePlayer* gamePlayerUser,
                     std::function<void()> onFinish);
  void StartSwapHinmin(int num, DfPlayer& playerUser, table::GamePlayer* gamePlayerUser,
                       bool swapWithoutJk, std::function<void()> onFinish);
  void StartSwapHinminWithoutResult(const Cards& cards);
  void StartWatasu(int num, bool manual, table::GamePlayer* gamePlayerUser);
  void StartSuteru(int num, bool manual, table::GamePlayer* gamePlayerUser);
  void StartBomber(int num, table::GamePlayer* gamePlayerUser);
  void StartKakumeiSentaku(table::GamePlayer* gamePlayerUser);
  // The turn input's answer; `meld` points at the answered meld (valid until the next turn
  // input starts) or is none.
  DfGame::Action GetAction(const DfMeld*& meld) const;
  // Takes the finished card choice of that kind; none while it is not finished.
  std::optional<Cards> ClearResult(DfGame::GetCardsType type);
  bool isWaitInput() const;
  KakumeiSentaku kaumeiSentaku() const;
  void kaumeiSentaku(KakumeiSentaku answer);
  void SetProviderIdle();
  void SetProviderIdleDontStopTimer();

  // ---- the providers ----
  // The card inputs in hand order (the order of the last re-lay).
  std::vector<CardInput*> cardInputs() const;
  int GetSelectedNum() const;
  // The selected cards sorted by card id.
  Cards GetSelectedCards() const;
  void ResetPosition(CardInput* focus);
  // Every card is deselected (held cards stay) and the hand is refreshed: the providers'
  // cancel buttons.
  void CancelSelection();
  void UpdateCardsState();
  void UpdateButtons();
  bool CanDasu();
  void OnDrop();
  IProvider* provider() const { return provider_; }

  // ---- touches (screen points, y up) ----
  void OnFingerDown(const engine::FingerReport& finger);
  void OnFingerMove(const engine::FingerReport& finger);
  void OnFingerUp(const engine::FingerReport& finger);
  CardInput* GetHit(engine::Vec2f screen) const;

  // Splits a poorer player's strongest cards into those he must give and the tied ones he
  // chooses among.
  struct HinminSplit {
    Cards fixed;
    Cards choose;
  };
  static HinminSplit SplitHinmin(int num, const Cards& hand, bool swapWithoutJk);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetProvider(IProvider* next);
  void StartTimerFor(IProvider& next);
  // Makes `next` the active provider, starts the bank (when timed) and the provider, then
  // watches the seat's inbox (its turn decisions or its card choices) while `next` is open.
  void StartInput(IProvider& next, bool timed, const std::function<void()>& start,
                  table::GamePlayer* inbox, bool watchActions);
  // The end of most inputs: the caller's callback, then the idle provider (the bank stops).
  std::function<void()> IdleFinish(std::function<void()> onFinish);
  // The end of an exchange the user chose: the caller's callback, then the idle provider with
  // the time bank refilled.
  std::function<void()> SwapFinish(std::function<void()> onFinish);
  void CheckRecieve(std::function<bool()> arrived);
  engine::Task CheckRecieveLoop(std::function<bool()> arrived);
  void Refresh(CardInput* around);
  void DeselectAll();
  void OnDragFinish(bool drop);
  void RemoveInput(CardInput* input);
  void SubscribeGestures();

  IProvider* provider_ = nullptr;  // one of the providers on this object
  std::vector<engine::Ref<CardInput>> cardInputs_;
  engine::EventHandle fingerDown_{}, fingerMove_{}, fingerUp_{};
  engine::Task checkRecieve_;
};

}  // namespace daifugo
