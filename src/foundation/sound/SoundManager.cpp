#include "foundation/sound/SoundManager.h"

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/ui/Button.h"

namespace daifugo {
namespace {

SoundManager::ClipLoader& Loader() {
  static SoundManager::ClipLoader loader;
  return loader;
}

void LoadFromAssetFolder(const std::string& name, const SoundManager::ClipReady& ready) {
  std::shared_ptr<engine::AudioClip> clip = engine::SoundLibrary::Music(name);
  if (clip == nullptr) engine::LogWarning("SoundManager: no music track " + name);
  ready(std::move(clip));
}

}  // namespace

void SoundManager::SetClipLoader(ClipLoader loader) {
  Loader() = std::move(loader);
}

SoundManager* SoundManager::Shared() {
  if (!engine::Templates::Exists(TemplateName())) {
    engine::Templates::Register(TemplateName(),
                                [](engine::Object& root) { root.AddComponent<SoundManager>(); });
  }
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
  ++manager->request_;  // a clip still loading is no longer wanted
  ++manager->fade_;
  manager->requestedClip_.clear();
  manager->audioBGM->Stop();
}

void SoundManager::MuteBGM(bool mute) {
  if (SoundManager* manager = Shared()) manager->audioBGM->SetMute(mute);
}

void SoundManager::PlaySe(const std::shared_ptr<engine::AudioClip>& clip) {
  SoundManager* manager = Shared();
  if (manager == nullptr || clip == nullptr) return;
  const Config& config = *manager->config;
  if (!config.sound || config.soundSe == 0 || manager->muteOnVoiceChat) return;
  manager->audioSE->PlayOneShot(clip, config.soundSe);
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
  audioBGM->SetMute(mute || !MusicAllowed());
  SyncUiSound();
}

void SoundManager::SyncUiSound() {
  const float volume = config->sound && !muteOnVoiceChat ? config->soundSe : 0.0f;
  if (engine::ui::Button::clickVolume() != volume) engine::ui::Button::SetClickVolume(volume);
}

float SoundManager::uiClickVolume() {
  return engine::ui::Button::clickVolume();
}

void SoundManager::RequestBgm(std::string_view clipName) {
  if (!MusicAllowed()) return;  // music already playing goes on
  const std::string name(clipName);
  if (audioBGM->isPlaying() && currentClip_ == name) {
    if (requestedClip_ != name) {
      // Back to the clip that plays: the switch still under way is dropped.
      ++request_;
      ++fade_;
      requestedClip_ = name;
    }
    audioBGM->SetVolume(config->soundBgm);
    audioBGM->SetMute(muteOnVoiceChat);
    return;
  }
  if (requestedClip_ == name) return;  // already on its way
  requestedClip_ = name;
  LoadAndSwitch(name, ++request_);
}

engine::Task SoundManager::LoadAndSwitch(std::string name, std::uint64_t request) {
  auto loaded = std::make_shared<std::shared_ptr<engine::AudioClip>>();
  auto answered = std::make_shared<bool>(false);
  SoundManager::ClipReady ready = [loaded, answered](std::shared_ptr<engine::AudioClip> clip) {
    *loaded = std::move(clip);
    *answered = true;
  };
  if (Loader()) {
    Loader()(name, std::move(ready));
  } else {
    LoadFromAssetFolder(name, ready);
  }
  // Named awaiters: g++ 12 mishandles non-trivial temporaries in co_await.
  engine::Until arrived([answered] { return *answered; });
  co_await arrived;
  // A newer request, or a stop, overtook this one; a clip that failed leaves the music as it
  // is and may be asked for again.
  if (request != request_) co_return;
  if (*loaded == nullptr) {
    requestedClip_ = currentClip_;
    co_return;
  }
  if (!audioBGM->isPlaying()) {
    Switch(*loaded);
    co_return;
  }
  auto faded = std::make_shared<bool>(false);
  Fade(kSwitchFadeSeconds, 0.0f, [faded] { *faded = true; });
  engine::Until fadedOut([this, faded, request] { return *faded || request != request_; });
  co_await fadedOut;
  if (request == request_) Switch(*loaded);
}

void SoundManager::Switch(const std::shared_ptr<engine::AudioClip>& clip) {
  audioBGM->Stop();
  audioBGM->clip = clip;
  audioBGM->loop = true;
  audioBGM->SetVolume(config->soundBgm);
  audioBGM->SetMute(muteOnVoiceChat);
  audioBGM->Play();
  currentClip_ = clip->name();
}

void SoundManager::FadeBgm(double seconds, float target, std::function<void()> done) {
  Fade(seconds, target, std::move(done));
}

engine::Task SoundManager::Fade(double seconds, float target, std::function<void()> done) {
  const std::uint64_t fade = ++fade_;
  const float from = audioBGM->volume();
  const double start = engine::Time::time();
  while (seconds > 0) {
    co_await engine::NextFrame();
    if (fade != fade_) co_return;  // a newer fade took over
    const double t = (engine::Time::time() - start) / seconds;
    if (t >= 1) break;
    audioBGM->SetVolume(from + (target - from) * static_cast<float>(t));
  }
  audioBGM->SetVolume(target);
  if (done) done();
}

}  // namespace daifugo
