// Music and sound effects for every screen, and vibration, all governed by the settings
// record. Made from its resource template on first use and kept for the whole run. Music
// clips are loaded on demand through the clip loader (the asset bundles; until those are set
// up, the music folder); while voice chat is in use, music and effects are silenced.
//
// Music requests race their loads: only the latest request may switch the music, a clip that
// arrives after a newer request (or a stop) is dropped, and asking for the clip that already
// plays never restarts it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "foundation/storage/Config.h"
#include "foundation/storage/SingletonFromResource.h"
#include "services/MusicTracks.h"

namespace daifugo {

class SoundManager : public SingletonFromResource<SoundManager> {
 public:
  static constexpr std::string_view BGM_TITLE = "bgm_title_menu";
  static constexpr std::string_view BGM_GAME_1 = "bgm_game_normal";
  static constexpr std::string_view BGM_GAME_2 = "bgm_game02";
  static constexpr std::string_view BGM_GAME_Rv = "bgm_daihugou_play_macth5";
  static constexpr float kSwitchFadeSeconds = 0.5f;

  // Music clips come from services::Services::Music() (the asset bundles in the app).
  using ClipReady = services::MusicTracks::ClipReady;

  // The manager, made from the template "Singletons/SoundManager" (registered here when
  // nothing else registered it); none after the quit notice.
  static SoundManager* Shared();
  // Registers the resource template the instance is made from (a screen's own one stays).
  static void RegisterTemplate();

  static void PlayBGM(std::string_view clipName);
  // Stops the music and drops a switch still under way.
  static void StopBGM();
  static void MuteBGM(bool mute);
  static void PlaySe(const std::shared_ptr<engine::AudioClip>& clip);
  static void Vibrate();

  void SetMuteOnVoiceChat(bool mute);
  // The UI toolkit's click volume: soundSe while sound is on and voice chat does not mute it.
  void SyncUiSound();
  // A one-shot tween on the manager's object that moves the music volume to `target` over
  // `seconds`, then runs `done`. A newer fade replaces it without running its `done`.
  void FadeBgm(float seconds, float target, std::function<void()> done);

  // The click volume the UI's button sounds play at (the toolkit's).
  static float uiClickVolume();

  Config* config = nullptr;
  engine::Ref<engine::AudioSource> audioSE;   // one-shot effects over each other
  engine::Ref<engine::AudioSource> audioBGM;  // the looping music
  bool muteOnVoiceChat = false;

  // The clip the music source holds (empty before any and after a stop).
  const std::string& currentClip() const { return currentClip_; }
  // The clip being loaded or faded in (empty when no switch is under way).
  const std::string& pendingClip() const { return pendingClip_; }

 protected:
  void Awake() override;

 private:
  void RequestBgm(std::string_view clipName);
  void RefreshCurrent();
  void CancelSwitch();
  engine::Task LoadAndSwitch(std::string name, std::uint64_t request);
  void Switch(const std::shared_ptr<engine::AudioClip>& clip);
  bool IsBgmPlaying() const;
  bool IsFading() const;
  bool MusicAllowed() const { return config->sound && config->soundBgm != 0; }
  // Muted for voice chat, or because the settings allow no music.
  bool MusicMuted() const { return muteOnVoiceChat || !MusicAllowed(); }

  std::string currentClip_;
  std::string pendingClip_;
  std::uint64_t request_ = 0;  // moves on with every switch started or dropped
};

}  // namespace daifugo
