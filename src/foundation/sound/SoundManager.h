// Music and sound effects for every screen, and vibration, all governed by the settings
// record. Made from its resource template on first use and kept for the whole run. Music
// clips are loaded on demand through the clip loader (the asset bundles); while voice chat is
// in use, music and effects are silenced.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Task.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "foundation/storage/Config.h"
#include "foundation/storage/SingletonFromResource.h"

namespace daifugo {

class SoundManager : public SingletonFromResource<SoundManager> {
 public:
  static constexpr std::string_view BGM_TITLE = "bgm_title_menu";
  static constexpr std::string_view BGM_GAME_1 = "bgm_game_normal";
  static constexpr std::string_view BGM_GAME_2 = "bgm_game02";
  static constexpr std::string_view BGM_GAME_Rv = "bgm_daihugou_play_macth5";
  static constexpr double kSwitchFadeSeconds = 0.5;

  using ClipReady = std::function<void(std::shared_ptr<engine::AudioClip> clip)>;
  // Loads a music clip by name and calls back (now or in a later frame) with it, or with
  // null when it cannot be loaded (the loader reports why). Until the asset bundles plug
  // theirs in, the tracks of the asset folder are used; nullptr restores that.
  using ClipLoader = std::function<void(const std::string& name, ClipReady ready)>;
  static void SetClipLoader(ClipLoader loader);

  // The manager, made from the template "Singletons/SoundManager" (registered here when
  // nothing else registered it); none after the quit notice.
  static SoundManager* Shared();

  static void PlayBGM(std::string_view clipName);
  static void StopBGM();
  static void MuteBGM(bool mute);
  static void PlaySe(const std::shared_ptr<engine::AudioClip>& clip);
  static void Vibrate();

  void SetMuteOnVoiceChat(bool mute);
  // The UI toolkit's click volume: soundSe while sound is on and voice chat does not mute it.
  void SyncUiSound();
  // Moves the music volume to `target` over `seconds`, then runs `done`.
  void FadeBgm(double seconds, float target, std::function<void()> done);

  // The click volume the UI's button sounds play at (the toolkit's).
  static float uiClickVolume();

  Config* config = nullptr;
  // Two sources on the manager's own object, added when it is created.
  engine::AudioSource* audioSE = nullptr;
  engine::AudioSource* audioBGM = nullptr;
  bool muteOnVoiceChat = false;

  // The clip the music source holds (empty before any).
  const std::string& currentClip() const { return currentClip_; }

 protected:
  void Awake() override;

 private:
  void RequestBgm(std::string_view clipName);
  engine::Task LoadAndSwitch(std::string name, std::uint64_t request);
  engine::Task Fade(double seconds, float target, std::function<void()> done);
  void Switch(const std::shared_ptr<engine::AudioClip>& clip);
  bool MusicAllowed() const { return config->sound && config->soundBgm != 0; }

  std::string currentClip_;
  std::string requestedClip_;
  std::uint64_t request_ = 0;
  std::uint64_t fade_ = 0;
};

}  // namespace daifugo
