#pragma once
// The title's start lever: a handle the user drags to the right. Past onX it switches on and
// runs to limitX by itself; at limitX the game-mode window opens, after a one-time offer of
// the tutorial. Released early it bounces back to rest. A ghost of the handle shows the way
// while the lever rests. Dragging plays the lever's ratchet on its own source; switching on
// stops it and plays the start sound.

#include <memory>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/Vec3.h"
#include "engine/ui/Sprite.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace daifugo {

class StartButtonTitle : public engine::Component {
 public:
  static constexpr std::string_view kTutorialScene = "Tutorial";
  static constexpr std::string_view kTutorialOffer =
      "【大富豪の遊び方】\r\n\n大富豪の遊び方についての\r\n[FFFF00][チュートリアル][FFFFFF]を見ますか？\r\n後でオプション画面からも\n見ることができます。";

  float limitX = 180;
  float onX = 120;
  engine::Ref<engine::ui::Sprite> ghost;
  float speedGhost = 0.8f;
  float delayGhost = 2;
  bool flagOn = false;
  bool flagOpen = false;
  engine::Vec3 targetStart;
  float alphaGhost = 0.5f;
  std::shared_ptr<engine::AudioClip> seLever;
  std::shared_ptr<engine::AudioClip> seStart;
  // The lever's own sound source, made on its first sound.
  engine::Ref<engine::AudioSource> audioSourceSe;

  // The tutorial has been offered (or seen) once.
  static bool tutorialOffered();

  void OnDragStart();
  void OnDragEnd();
  // The finger moved the lever.
  void OnDrag();
  // Plays the lever sound once through the sound manager.
  void PlaySeLever();
  void SwitchOn();
  void OpenModeWindow();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Task OfferTutorialThenOpen();
  void OpenGameModeWindow();
  void ReturnToRest(std::function<void()> done);
  void OnWindowClosed();
  void StartGhost();
  void StopGhost();
  void SetCollider(bool enabled);
  void PlayLeverSound();
  void StopLeverSound();

  bool dragging_ = false;
  float lastX_ = 0;
};

}  // namespace daifugo
