// The gauge of the user's limited time bank while an input is open: a green part for the time
// above the last 5 s and a red part for the last 5 s (one small circle per second), which swap
// places and sizes when the bank crosses 5 s, and a refill animation when the bank is filled up
// again. Driven only by the time bank; every operation does nothing while it is switched off.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/Vec3.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "table/TweenList.h"

namespace daifugo {

class ActionTimerViewInfinity;

class ActionTimerView : public engine::Component {
 public:
  static constexpr float kRedSeconds = 5;

  engine::Ref<engine::ui::Label> labelGreen;
  engine::Ref<engine::ui::Sprite> circleGreen;
  engine::Ref<engine::Object> tGreenRoot;
  engine::Ref<engine::ui::Label> labelRed;
  std::vector<engine::Ref<engine::Object>> circlesRed;
  engine::Ref<engine::Object> tRedRoot;

  float timeAddMax = 30;
  bool modeRed = false;
  float timeFrom = 0, timeTo = 0;
  engine::Ref<engine::Object> tGreenCircle, tGreenText, tRedCircle, tRedText;
  engine::Vec3 positionCenter, positionLeftUp, positionLeftDown;
  TweenList tweensModeRed;
  bool animeReset = false;
  // The turning circle of an unlimited bank, in the gauge's place (set by Build).
  engine::Ref<ActionTimerViewInfinity> infinity;

  // The gauge's widgets under root: the green ring with its label, the red part with five
  // circles and its label; the root carries the alpha the gauge fades with. Beside the root,
  // at its place, the circle an unlimited bank shows instead.
  static ActionTimerView& Build(engine::Object& root);

  void SetTime(float seconds);
  void SetTimeWithAnimeReset(float newSeconds, float previousSeconds);
  void SetVisible(bool visible);
  void StopAnime();
  // Whether the refill's fill is still moving.
  bool filling() const { return fill_.isRunning(); }

 protected:
  void Awake() override;

 private:
  void Record();
  void ShowValue(float seconds);
  void Layout();
  void SetLayout(bool red);
  void TweenToRed();
  engine::Task ResetAnime(float newSeconds, float previousSeconds);
  engine::Task Fill();
  engine::ui::Widget* RootWidget() const;

  engine::Task fill_;
  engine::Task reset_;
};

}  // namespace daifugo
