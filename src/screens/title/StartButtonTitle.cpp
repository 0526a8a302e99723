/*
 * Turns a horizontal drag into a one-way switch. Update watches the handle's position, whether the
 * finger or a tween moves it, and calls SwitchOn and OpenModeWindow as the limits are reached.
 * flagOn and flagOpen let each of them act once per pull, and both stay set until OnWindowClosed
 * has brought the handle back to rest. Finger, tweens and clamp act on the same local position, so
 * a drag discards the running tween first.
 */
#include "screens/title/StartButtonTitle.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/BoxCollider.h"
#include "foundation/Utility.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/storage/Config.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/PreferenceValueBool.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/Dialog.h"
#include "screens/title/GameModeWindow.h"
#include "screens/title/TitleController.h"
#include "screens/tutorial/TutorialController.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {
namespace {

constexpr float kRunToLimit = 0.5f;
constexpr float kBackToRest = 0.8f;
constexpr float kGhostLoopDelay = 0.5f;

PreferenceValueBool OfferedPreference() {
  return PreferenceValueBool(std::string(PreferenceKeys::kTutorialStarted), false, true);
}

TitleController* Title() {
  return Utility::FindWithTag<TitleController>();
}

}  // namespace

bool StartButtonTitle::tutorialOffered() {
  return OfferedPreference().value();
}

void StartButtonTitle::Awake() {
  // The place where the lever stands now becomes its rest, used by the return, the run and the
  // ghost.
  targetStart = object().localPosition();
  if (ghost) alphaGhost = ghost->alpha();
}

void StartButtonTitle::Start() {
  StartGhost();
}

void StartButtonTitle::Update() {
  engine::Vec3 at = object().localPosition();
  const float clamped = std::clamp(at.x, 0.0f, limitX);
  if (clamped != at.x) {
    at.x = clamped;
    object().SetLocalPosition(at);
  }
  // Only movement under the finger counts, so the run to the limit and the bounce back make no
  // ratchet sound.
  if (dragging_ && at.x != lastX_) OnDrag();
  lastX_ = at.x;
  // A frame that jumps past both limits does both steps in this order; at 130 only the first
  // applies, since onX is 120 and limitX 180 by default.
  if (at.x >= onX) SwitchOn();
  if (at.x >= limitX) OpenModeWindow();
}

void StartButtonTitle::OnDrag() {
  if (flagOn) return;
  if (!audioSourceSe || !audioSourceSe->isPlaying()) PlayLeverSound();
}

void StartButtonTitle::PlayLeverSound() {
  const Config& config = Config::instance();
  if (!config.sound || config.soundSe == 0 || !seLever) return;
  if (!audioSourceSe) {
    audioSourceSe = object().AddComponent<engine::AudioSource>();
    audioSourceSe->loop = false;
    audioSourceSe->SetMute(false);
    audioSourceSe->clip = seLever;
  }
  audioSourceSe->SetVolume(config.soundSe);
  audioSourceSe->Play();
}

void StartButtonTitle::StopLeverSound() {
  if (audioSourceSe) audioSourceSe->Stop();
}

void StartButtonTitle::PlaySeLever() {
  SoundManager::PlaySe(seLever);
}

void StartButtonTitle::SetCollider(bool enabled) {
  if (auto* collider = object().GetComponent<engine::ui::BoxCollider>())
    collider->SetEnabled(enabled);
}

void StartButtonTitle::SwitchOn() {
  if (flagOn) return;
  flagOn = true;
  // The handle takes no touch until the return after closing is finished.
  SetCollider(false);
  StopLeverSound();
  SoundManager::PlaySe(seStart);
  StopGhost();
  engine::Vec3 end = targetStart;
  end.x = limitX;
  engine::Ref<StartButtonTitle> self(this);
  MyTween& run = MyTween::Add(object(), kRunToLimit);
  run.Move(end);
  // Update can see the limit first; flagOpen makes the second call return.
  run.OnFinish += [self] {
    if (self) self->OpenModeWindow();
  };
}

void StartButtonTitle::OnDragStart() {
  if (flagOn) return;
  dragging_ = true;
  MyTween::Discard(object());
  StopGhost();
}

void StartButtonTitle::OnDragEnd() {
  dragging_ = false;
  // Once switched on, the run tween owns the handle, and a bounce here would pull it away from the
  // limit.
  if (flagOn) return;
  engine::Ref<StartButtonTitle> self(this);
  ReturnToRest([self] {
    if (self) self->StartGhost();
  });
  StopLeverSound();
}

void StartButtonTitle::ReturnToRest(std::function<void()> done) {
  MyTween& back = MyTween::Add(object(), kBackToRest);
  back.Move(targetStart, MyTween::EaseBounceOut);
  if (done) back.OnFinish += std::move(done);
}

void StartButtonTitle::OpenModeWindow() {
  if (flagOpen) return;
  flagOpen = true;
  OfferTutorialThenOpen();
}

engine::Task StartButtonTitle::OfferTutorialThenOpen() {
  if (tutorialOffered()) {
    OpenGameModeWindow();
    co_return;
  }
  TitleController* title = Title();
  Dialog* box = title ? title->dialog() : nullptr;
  if (!box) {
    OpenGameModeWindow();
    co_return;
  }
  // Shared with the dialog's handler, which may outlive this coroutine's own frame.
  auto yes = std::make_shared<bool>(false);
  box->onButtonYes += [yes] { *yes = true; };
  engine::Task answered = box->OpenInternal(std::string(kTutorialOffer), true);
  co_await answered;
  if (*yes) {
    TutorialController::fromSceneConfig = false;
    services::Services::Screen().LoadLevel(std::string(kTutorialScene), false, false);
    co_return;
  }
  // Recorded here only when the offer wasn't accepted; the yes branch leaves before this line.
  OfferedPreference().value(true);
  OpenGameModeWindow();
}

void StartButtonTitle::OpenGameModeWindow() {
  TitleController* title = Title();
  GameModeWindow* window = title ? title->gameModeWindow() : nullptr;
  if (!window) {
    // With no window to open, the lever is returned as if one had been closed, so it can be pulled
    // again.
    OnWindowClosed();
    return;
  }
  engine::Ref<StartButtonTitle> self(this);
  window->Open([self] {
    if (self) self->OnWindowClosed();
  });
}

void StartButtonTitle::OnWindowClosed() {
  engine::Ref<StartButtonTitle> self(this);
  ReturnToRest([self] {
    if (!self) return;
    // The flags are cleared only at rest. The way back starts beyond onX, where Update would
    // otherwise switch the lever on again.
    self->flagOn = false;
    self->flagOpen = false;
    self->SetCollider(true);
    self->StartGhost();
  });
}

void StartButtonTitle::StopGhost() {
  if (!ghost) return;
  MyTween::Discard(ghost->object());
  ghost->object().SetActive(false);
}

void StartButtonTitle::StartGhost() {
  if (!ghost) return;
  // Removes the earlier loop first, so repeated calls leave one tween running.
  StopGhost();
  engine::Object& shade = ghost->object();
  shade.SetActive(true);
  shade.SetLocalPosition(targetStart);
  ghost->SetAlpha(0);
  engine::Vec3 end = targetStart;
  end.x = limitX;
  MyTween& loop = MyTween::Add(shade, speedGhost, delayGhost, MyTween::Loop::LOOP);
  loop.SetLoopDelay(kGhostLoopDelay);
  loop.Move(end, MyTween::EaseOutSine);
  // Each pass starts at the ghost's own alpha and fades as it goes.
  engine::Ref<engine::ui::Sprite> sprite = ghost;
  engine::Ref<MyTween> tween(&loop);
  const float alpha = alphaGhost;
  // Fades in step with the pass: with alpha 0.5 and a duration of 0.8, a time of 0.2 gives 0.5 *
  // (1 - 0.25) = 0.375. The duration check avoids a division by zero.
  loop.OnUpdate += [sprite, tween, alpha] {
    if (sprite && tween && tween->duration > 0)
      sprite->SetAlpha(alpha * (1 - tween->time / tween->duration));
  };
}

}  // namespace daifugo
