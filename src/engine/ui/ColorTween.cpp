/*
 * Begin keeps one tween per object and resets it, and Update then feeds frame time to Step until
 * the fraction reaches 1.
 */
#include "engine/ui/ColorTween.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/ui/UiHost.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

ColorTween* ColorTween::Begin(Object& object, float duration, const Color& to) {
  Widget* w = host::Get<Widget>(object);
  if (!w) return nullptr;
  ColorTween* t = host::Get<ColorTween>(object);
  if (!t) t = host::Add<ColorTween>(object);
  t->from = w->color();
  t->to = to;
  t->duration = duration;
  t->elapsed = 0;
  host::SetEnabled(*t, true);
  // A duration of zero or less finishes here, so onFinished is raised before Begin returns.
  if (duration <= 0) t->Step(0);
  return t;
}

void ColorTween::Step(float dt) {
  Widget* w = host::Get<Widget>(host::OwnerOf(*this));
  if (!w) return;
  elapsed += dt;
  float f = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
  w->SetColor(Color::Lerp(from, to, f));
  if (f >= 1.0f) {
    // Switched off before the event, so a listener that calls Begin again leaves the tween
    // running.
    host::SetEnabled(*this, false);
    onFinished.Raise();
  }
}

void ColorTween::Update() {
  Step(host::DeltaTime());
}

}  // namespace engine::ui
