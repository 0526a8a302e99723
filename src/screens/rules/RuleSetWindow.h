// The pager of the "Rule" scene: shows one of the five saved rule sets in the main rule view
// and pages between them with the left and right buttons or by dragging a group button
// sideways. A page change saves the sets, slides the new page in by a spring (the set being
// left shown by a second view beside it) and keeps all input off until the spring arrives.
// The name input renames the selected set at once; the file follows with the next save.
#pragma once

#include <array>
#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Vec3.h"

namespace engine::ui {
class Button;
class InputField;
class Sprite;
}  // namespace engine::ui

namespace daifugo {

class RuleSet;
class RuleView;

class RuleSetWindow : public engine::Component {
 public:
  static constexpr float PAGE_PITCH = 640;
  static constexpr float kSpringStrength = 12;

  RuleView* ruleView = nullptr;
  RuleView* ruleViewScrollWork = nullptr;
  engine::Object* pagesT = nullptr;
  engine::Vec3 pagesTarget{};
  engine::ui::Button* buttonL = nullptr;
  engine::ui::Button* buttonR = nullptr;
  engine::ui::InputField* nameInput = nullptr;
  std::array<engine::ui::Sprite*, 5> pageIcons{};
  float thresholdToMove = 100;

  engine::Event<> onMoveStart;
  engine::Event<> onMoveEnd;

  void Start() override;

  void OnButtonLeft() { Move(-1); }
  void OnButtonRight() { Move(+1); }
  void Move(int cursorAdd);
  void UpdateCursorPos(int cursorAdd);
  void OnChangeInput();
  void OnReleaseDragItem();
  // -1, 0 or +1: the page change a drag released now asks for.
  int CheckMove() const;
  void SetActiveButton(bool on);
  bool moving() const { return moving_; }

 private:
  RuleSet& ruleSet() const;
  void ShowPageIcon(int index, bool shown) const;
  void FadePageIcon(int index, bool fadeIn, float delay) const;
  // The page buttons' idle pulse, stopped while a page changes.
  void AnimatePageButtons(bool on) const;
  static constexpr float kIdleSeconds = 0.6f;
  static constexpr float kIdleScale = 1.08f;
  static constexpr float kMarkFadeDelay = 0.5f;
  void OnSpringArrived();
  bool moving_ = false;
};

}  // namespace daifugo
