// A scripted player for headless checks: it plays the user's seat the way a person does, by
// finger taps at the screen points where the cards, buttons and choice windows are drawn. A
// computer player bound to the user's seat picks each move; the robot then taps the cards of
// that move one by one and the button that plays it. An input it cannot answer is left to the
// time bank, which answers it when it runs out. While something is drawn over the point it
// would tap (the chat window, another window), or while a shown input holds the keyboard's
// focus, it waits, as a person typing a chat line does: its taps would land on that window or
// take the input's focus. From the round the online settings name on, it touches nothing at
// all, as a user who walked away.
#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Affine2.h"
#include "rules/DfAI.h"

namespace engine {
class InputSystem;
}

namespace daifugo {

class GameControl;
class UserInput;
class UserInputIProvider;

class TableRobot : public engine::Component {
 public:
  // Frames between a finger's release and the next touch, so the hand's layout settles.
  static constexpr int kSettleFrames = 6;
  // Taps tried for one input before the robot leaves it to the time bank.
  static constexpr int kMaxTapsPerInput = 40;

  // A robot beside the table controller, on its object, plays the user's seat from now on.
  static TableRobot& Attach(GameControl& table);

  engine::Ref<GameControl> control;

  int taps() const { return taps_; }

 protected:
  void Update() override;

 private:
  // From the idle round on nothing is touched (a finger already down is lifted first).
  static bool Idle(const GameControl& table);
  // The user types into a shown input (the chat's): his hand is on the keyboard.
  static bool Typing();
  void Tap(engine::InputSystem& fingers, engine::Vec2f point);
  std::optional<engine::Vec2f> OpenDialogPoint();
  std::optional<engine::Vec2f> ReadyPoint();
  void Plan(UserInput& input);
  std::optional<engine::Vec2f> NextPoint(UserInput& input);
  std::optional<engine::Vec2f> CardsThen(UserInput& input, engine::Object* execute,
                                         engine::Object* cancel, engine::Object* pass);
  std::optional<engine::Vec2f> BomberPoint(UserInput& input);
  static std::optional<engine::Vec2f> CardPoint(UserInput& input, const DfCard* card);
  static std::optional<engine::Vec2f> ButtonPoint(engine::Object* button);

  DfAI ai_;
  const UserInputIProvider* planned_ = nullptr;
  std::vector<const DfCard*> want_;
  std::optional<engine::Vec2f> pendingUp_;
  int settle_ = 0;
  int tapsThisInput_ = 0;
  int taps_ = 0;
};

}  // namespace daifugo
