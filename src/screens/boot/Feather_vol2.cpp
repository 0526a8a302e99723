/*
 * Runs one feather's life as a coroutine while the frame callbacks feed and show its body. Fly
 * fades the picture in, changes forceNow twice, fades out and destroys the object; Update passes
 * forceNow to the body once isMove is set, and LateUpdate projects the body's position and spin
 * onto the screen.
 */
#include "screens/boot/Feather_vol2.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace daifugo {

void Feather_vol2::ApplyFirstImpulse(float r, float& gravity, engine::Vec3& forceNow) {
  // For r = 50 gravity becomes 50 and the force gains (50, -50); for r = 150 gravity becomes -50
  // and the force gains (150, 50).
  gravity -= std::abs(r);
  forceNow = forceNow + engine::Vec3{r, -gravity, 0};
}

float Feather_vol2::FadeStep(float alpha, float dt, float speed, bool in) {
  // The clamp returns exactly 1 or 0, which Fade's loop relies on to end.
  return in ? std::min(1.0f, alpha + dt * speed) : std::max(0.0f, alpha - dt * speed);
}

void Feather_vol2::Awake() {
  rigidbody = object().GetComponent<FeatherBody>();
}

void Feather_vol2::Start() {
  Fly();
}

void Feather_vol2::SetAlpha(float alpha) {
  if (child) child->SetAlpha(alpha);
}

engine::Task Feather_vol2::Fade(bool in) {
  float alpha = in ? 0.0f : 1.0f;
  SetAlpha(alpha);
  const float end = in ? 1.0f : 0.0f;
  while (alpha != end) {
    co_await engine::NextFrame();
    alpha = FadeStep(alpha, static_cast<float>(engine::Time::deltaTime()), fadeSpeed, in);
    SetAlpha(alpha);
  }
}

engine::Task Feather_vol2::Fly() {
  co_await Fade(true);
  ApplyFirstImpulse(engine::Random::Range(-200.0f, 200.0f), gravity, forceNow);
  if (rigidbody) {
    // Acts for one physics step only: with mass 1 it alone changes the speed by 800 * 0.02 = 16
    // units per second downward.
    rigidbody->AddForce({0, INIT_SPEED_Y, 0});
    rigidbody->AddTorque({engine::Random::Range(0.0f, 80.0f), engine::Random::Range(-10.0f, 10.0f),
                          engine::Random::Range(-40.0f, 20.0f)});
  }
  isMove = true;
  co_await engine::Seconds(engine::Random::Range(1.5f, 2.5f));
  forceNow = forceNow + engine::Vec3{engine::Random::Range(-1200.0f, 1200.0f),
                                     engine::Random::Range(-50.0f, 50.0f), 0};
  if (rigidbody) {
    rigidbody->AddTorque({engine::Random::Range(-40.0f, 40.0f),
                          engine::Random::Range(-40.0f, 40.0f),
                          engine::Random::Range(-10.0f, 10.0f)});
  }
  co_await engine::Seconds(3);
  co_await Fade(false);
  engine::Object::Destroy(&object());
}

void Feather_vol2::Update() {
  if (isMove && rigidbody)
    rigidbody->AddForce(forceNow * static_cast<float>(engine::Time::deltaTime()));
}

void Feather_vol2::LateUpdate() {
  if (!rigidbody || !camera) return;
  // Perspective: the body's place on the screen, and its spin about x and y foreshortening
  // the picture.
  const CameraFeather_vol2::Projected at = camera->Project(rigidbody->position);
  object().SetLocalPosition({at.point.x, at.point.y, 0});
  constexpr float kDegrees = 3.14159265f / 180;
  const engine::Vec3 spin = rigidbody->rotation;
  // A picture turned edge-on would shrink to nothing at 90 degrees, so at least 15 percent of each
  // side is kept.
  const float sx = std::max(0.15f, std::abs(std::cos(spin.y * kDegrees)));
  const float sy = std::max(0.15f, std::abs(std::cos(spin.x * kDegrees)));
  object().SetLocalScale({at.scale * sx, at.scale * sy, 1});
  object().SetLocalEulerAngles({0, 0, spin.z});
}

}  // namespace daifugo
