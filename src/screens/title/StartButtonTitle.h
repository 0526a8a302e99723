#pragma once
// The title's start lever: a handle the user drags to the right. Past onX it switches on and
// runs to limitX by itself; at limitX the game-mode window opens, after a one-time offer of
// the tutorial. Released early it bounces back to rest. A ghost of the handle shows the way
// while the lever rests.

#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/Vec3.h"
#include "engine/ui/Sprite.h"

namespace daifugo {

class StartButtonTitle : public engine::Component {
 public:
  static constexpr std::string_view kTutorialScene = "Tutorial";
  static constexpr std::string_view kTutorialOffer =
      "【大富豪の遊び方】\r\n\n大富豪の遊び方についての\r\n[FFFF00][チュートリアル][FFFFFF]を見ま"
      "すか？\r\n後でオプション画面からも\n見ることができます。";

  float limitX = 180;
  float onX = 120;
  engine::Ref<engine::ui::Sprite> ghost;
  float speedGhost = 0.8f;
  float delayGhost = 2;
  bool flagOn = false;
  bool flagOpen = false;
  engine::Vec3 targetStart;
  float alphaGhost = 0.5f;

  // The tutorial has been offered (or seen) once.
  static bool tutorialOffered();

  void OnDragStart();
  void OnDragEnd();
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
};

}  // namespace daifugo
