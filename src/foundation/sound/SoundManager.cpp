#include "foundation/sound/SoundManager.h"

#include <utility>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Templates.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/ui/Button.h"
#include "foundation/sound/SourceVolumeTween.h"
#include "foundation/tween/MyTween.h"
#include "services/Services.h"

namespace daifugo {
namespace {

engine::Task Load(const std::string& name, SoundManager::ClipReady ready) {
  return services::Services::Music().LoadClip(name, std::move(ready));
}

struct Arrival {
  bool answered = false;
  std::shared_ptr<engine::AudioClip> clip;
};

}  // namespace

void SoundManager::RegisterTemplate() {
  if (!engine::Templates::Exists(TemplateName())) {
    engine::Templates::Register(TemplateName(),
                                [](engine::Object& root) { root.AddComponent<SoundManager>(); });
  }
}

SoundManager* SoundManager::Shared() {
  RegisterTemplate();
  return instance();
}

void SoundManager::Awake() {
  SingletonFromResource::Awake();
  if (IsDuplicate()) return;
  config = &Config::instance();
  audioSE = object().AddComponent<engine::AudioSource>();
  audioBGM = object().AddComponent<engine::AudioSource>();
  muteOnVoiceChat = false;
  SyncUiSound();
}

void SoundManager::PlayBGM(std::string_view clipName) {
  if (SoundManager* manager = Shared()) manager->RequestBgm(clipName);
}

void SoundManager::StopBGM() {
  SoundManager* manager = Shared();
  if (manager == nullptr) return;
  manager->CancelSwitch();
  if (engine::AudioSource* bgm = manager->audioBGM.get()) bgm->Stop();
  manager->currentClip_.clear();
}

void SoundManager::MuteBGM(bool mute) {
  SoundManager* manager = Shared();
  if (manager == nullptr) return;
  if (engine::AudioSource* bgm = manager->audioBGM.get()) bgm->SetMute(mute);
}

void SoundManager::PlaySe(const std::shared_ptr<engine::AudioClip>& clip) {
  SoundManager* manager = Shared();
  if (manager == nullptr || clip == nullptr) return;
  const Config& config = *manager->config;
  if (!config.sound || config.soundSe == 0 || manager->muteOnVoiceChat) return;
  if (engine::AudioSource* se = manager->audioSE.get()) se->PlayOneShot(clip, config.soundSe);
}

void SoundManager::Vibrate() {
  SoundManager* manager = Shared();
  if (manager == nullptr) return;
  if (manager->config->vibration && !manager->muteOnVoiceChat && !Config::IsVoiceChatPossible()) {
    engine::Device::Vibrate();
  }
}

void SoundManager::SetMuteOnVoiceChat(bool mute) {
  muteOnVoiceChat = mute;
  if (engine::AudioSource* bgm = audioBGM.get()) bgm->SetMute(MusicMuted());
  SyncUiSound();
}

void SoundManager::SyncUiSound() {
  const float volume = config->sound && !muteOnVoiceChat ? config->soundSe : 0.0f;
  if (engine::ui::Button::clickVolume() != volume) engine::ui::Button::SetClickVolume(volume);
}

float SoundManager::uiClickVolume() {
  return engine::ui::Button::clickVolume();
}

void SoundManager::FadeBgm(float seconds, float target, std::function<void()> done) {
  engine::AudioSource* bgm = audioBGM.get();
  if (bgm == nullptr) return;
  MyTween& tween = MyTween::Add(object(), seconds);
  tween.Tween(std::make_unique<SourceVolumeTween>(*bgm, target, MyTween::EaseLiner));
  if (done) tween.OnFinish += std::move(done);
}

void SoundManager::RequestBgm(std::string_view clipName) {
  if (!MusicAllowed()) return;  // music already playing goes on
  const std::string name(clipName);
  if (IsBgmPlaying() && currentClip_ == name) {
    // Back to the clip that plays: a switch still under way is no longer wanted.
    CancelSwitch();
    RefreshCurrent();
    return;
  }
  if (pendingClip_ == name) return;  // already on its way
  pendingClip_ = name;
  LoadAndSwitch(name, ++request_);
}

void SoundManager::RefreshCurrent() {
  if (engine::AudioSource* bgm = audioBGM.get()) {
    bgm->SetVolume(config->soundBgm);
    bgm->SetMute(muteOnVoiceChat);
  }
}

void SoundManager::CancelSwitch() {
  ++request_;
  pendingClip_.clear();
  MyTween::Discard(object());  // a fade-out for the dropped switch ends here, unfinished
}

engine::Task SoundManager::LoadAndSwitch(std::string name, std::uint64_t request) {
  auto arrival = std::make_shared<Arrival>();
  engine::Task load = Load(name, [arrival](std::shared_ptr<engine::AudioClip> clip) {
    if (arrival->answered) return;  // a loader that answers twice is heard once
    arrival->answered = true;
    arrival->clip = std::move(clip);
  });
  // A load that ends without an answer failed: waiting on would leave the clip pending for
  // good, and every later request for it would be taken for one already on its way.
  // Named awaiters: g++ 12 mishandles non-trivial temporaries in co_await.
  engine::Until arrived([arrival, load] { return arrival->answered || load.isDone(); });
  co_await arrived;
  if (request != request_) co_return;  // a newer request or a stop overtook this one
  if (arrival->clip == nullptr) {
    pendingClip_.clear();  // the music plays on, and the clip may be asked for again
    co_return;
  }
  if (IsBgmPlaying()) {
    FadeBgm(kSwitchFadeSeconds, 0.0f, nullptr);
    engine::Until fadedOut([this, request] { return request != request_ || !IsFading(); });
    co_await fadedOut;
    if (request != request_) co_return;
  }
  pendingClip_.clear();
  Switch(arrival->clip);
}

void SoundManager::Switch(const std::shared_ptr<engine::AudioClip>& clip) {
  engine::AudioSource* bgm = audioBGM.get();
  if (bgm == nullptr) return;
  bgm->Stop();
  bgm->clip = clip;
  bgm->loop = true;
  bgm->SetVolume(config->soundBgm);
  // A clip that arrives after the settings turned music off starts muted, not audible.
  bgm->SetMute(MusicMuted());
  bgm->Play();
  currentClip_ = clip->name();
}

bool SoundManager::IsBgmPlaying() const {
  const engine::AudioSource* bgm = audioBGM.get();
  return bgm != nullptr && bgm->isPlaying();
}

bool SoundManager::IsFading() const {
  const MyTween* tween = object().GetComponent<MyTween>();
  return tween != nullptr && tween->isRunning();
}

}  // namespace daifugo
