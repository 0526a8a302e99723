// Moves the selected cards of the hand with the finger, side by side above it, and tells on
// release whether they were lifted high enough to be played.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/input/FingerReport.h"

namespace engine::ui {
class UiCamera;
}

namespace daifugo {

class CardInput;

class UserInputDrag : public engine::Component {
 public:
  static constexpr int kDepthRaise = 100;
  static constexpr float kFollowSeconds = 0.4f;

  float cardPitchX = 104;
  float cardOffsetY = 80;
  float dropThreshold = 100;
  std::vector<engine::Ref<CardInput>> cardDrags;
  std::function<void(bool drop)> onFinish;
  // The camera that turns finger positions into UI points; the hand's own when none is set.
  engine::Ref<engine::ui::UiCamera> uiCamera;

  bool dragging() const { return enabled(); }
  void StartDrag(const std::vector<CardInput*>& inputs, std::function<void(bool)> finish);
  void _OnFingerMove(const engine::FingerReport& finger);
  void _OnFingerUp(const engine::FingerReport& finger);
  void Remove(CardInput* input);
  void Clear();

 protected:
  void Awake() override;

 private:
  std::vector<CardInput*> Dragged() const;
};

}  // namespace daifugo
