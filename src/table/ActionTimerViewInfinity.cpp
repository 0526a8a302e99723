/*
 * Shows a turning circle for unlimited time by filling a top sprite over an under sprite. Update
 * feeds the frame time to Step, which derives both sprite names and the fill from the one running
 * value time.
 */
#include "table/ActionTimerViewInfinity.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Time.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {
namespace {

struct Pair {
  const char* top;
  const char* under;
};
// Each row's under sprite is the top sprite of the row before, also from the last row to the
// first, so the picture does not jump when a fill completes.
constexpr Pair kPairs[3] = {{"time_gauge_circle03", "time_gauge_circle02"},
                            {"time_gauge_circle", "time_gauge_circle03"},
                            {"time_gauge_circle02", "time_gauge_circle"}};

}  // namespace

ActionTimerViewInfinity& ActionTimerViewInfinity::Build(engine::Object& root) {
  auto* view = root.AddComponent<ActionTimerViewInfinity>();
  view->circleUnder =
      uibuild::SpriteChild(root, "Under", "table", "time_gauge_circle02", 100, 100, 30);
  engine::ui::Sprite* top =
      uibuild::SpriteChild(root, "Top", "table", "time_gauge_circle03", 100, 100, 31);
  top->fillKind = engine::FillKind::Radial360;
  top->fillAmount = 0;
  view->circleTop = top;
  root.SetActive(false);
  return *view;
}

void ActionTimerViewInfinity::SetVisible(bool visible) {
  if (!enabled()) return;
  object().SetActive(visible);
}

void ActionTimerViewInfinity::Update() {
  Step(static_cast<float>(engine::Time::deltaTime()));
}

void ActionTimerViewInfinity::Step(float dt) {
  time = std::fmod(time + dt, timeMax);
  const float x = time / timeMax * 3;
  // At 14 s of 30, x is 1.4: row 1 with the top filled to 0.4. The min keeps a rounded-up x of 3
  // inside the table.
  const int whole = std::min(2, static_cast<int>(std::floor(x)));
  if (circleTop) {
    circleTop->SetSpriteName(kPairs[whole].top);
    circleTop->fillAmount = x - std::floor(x);
  }
  if (circleUnder) circleUnder->SetSpriteName(kPairs[whole].under);
}

}  // namespace daifugo
