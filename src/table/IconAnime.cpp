/*
 * Plays one showing of a player's icon: StartAnime2 activates the object, loads the user's
 * texture, resets the transform and starts Play, which switches the object off at the end. The
 * active flag is the only playing state, and isPlaying reads it.
 */
#include "table/IconAnime.h"

#include "engine/Time.h"
#include "foundation/tween/MyTween.h"
#include "services/GameServer.h"
#include "services/Services.h"

namespace daifugo {
namespace {

// The icon's entrance: it grows into place while it fades in.
constexpr float kEntranceScale = 0.6f;
constexpr float kEntranceSeconds = 0.25f;

}  // namespace

void IconAnime::StartAnime2(const std::string& userId) {
  object().SetActive(true);
  if (engine::ui::TextureWidget* w = icon.get()) {
    w->SetTexture(services::Services::Server().GetIcon(userId));
    w->SetDepth(iconDepth2);
  }
  object().SetLocalPosition(engine::Vec3::Zero());
  object().SetLocalScale(engine::Vec3::One());
  Play();
}

engine::Task IconAnime::Play() {
  const double t0 = engine::Time::time();
  engine::ui::TextureWidget* w = icon.get();
  if (w) {
    object().SetLocalScale({kEntranceScale, kEntranceScale, 1});
    MyTween::Add(object(), kEntranceSeconds).Scale(engine::Vec3::One(), MyTween::EaseBounceOut);
    w->SetAlpha(0);
    MyTween::Add(w->object(), fadeinSpeed2).FadeIn();
  }
  // With the defaults, the fade-out starts 1.0 - 0.2 = 0.8 s after the start.
  co_await engine::Seconds(allTime2 - fadeoutSpeed2);
  if (engine::ui::TextureWidget* still = icon.get()) {
    MyTween::Add(still->object(), fadeoutSpeed2).FadeOut();
  }
  // Measured from t0, so a late wake-up from the first wait shortens this one instead of
  // lengthening the total.
  const double rest = t0 + allTime2 - engine::Time::time();
  if (rest > 0) co_await engine::Seconds(rest);
  object().SetActive(false);
}

}  // namespace daifugo
