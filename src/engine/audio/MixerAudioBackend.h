// Sound through SDL_mixer.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct _Mix_Music;

namespace engine {

class MixerAudioBackend : public AudioBackend {
 public:
  // Null when no audio device opens; the caller falls back to the silent back end.
  static std::unique_ptr<MixerAudioBackend> Open();
  ~MixerAudioBackend() override;

  VoiceId PlayEffect(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
  void StopVoice(VoiceId voice) override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  bool IsVoicePlaying(VoiceId voice) const override;

  bool PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  bool IsMusicPlaying() const override;
  bool silent() const override { return false; }

 private:
  MixerAudioBackend() = default;
  // A voice id is channel + kChannels * generation, so a stale id never stops a newer sound.
  static constexpr int kChannels = 32;
  int ChannelOf(VoiceId voice) const;
  std::vector<int> generation_ = std::vector<int>(kChannels, 0);
  std::vector<std::shared_ptr<AudioClip>> playing_ =
      std::vector<std::shared_ptr<AudioClip>>(kChannels);
  _Mix_Music* music_ = nullptr;
  std::shared_ptr<AudioClip> musicClip_;
};

}  // namespace engine
