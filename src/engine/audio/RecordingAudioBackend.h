// The silent back end: plays nothing and writes down what it was asked to play, for tests
// and for machines without a sound device. A voice plays for its clip's length of game time
// (forever when the length is unknown or it loops) until stopped.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
 public:
  struct Entry {
    enum class What { Effect, Music, StopVoice, StopMusic } what;
    std::string clip;
    bool loop = false;
    float volume = 0;
  };

  VoiceId PlayEffect(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
  void StopVoice(VoiceId voice) override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  bool IsVoicePlaying(VoiceId voice) const override { return voices_.count(voice) > 0; }

  bool PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override { musicVolume_ = volume; }
  bool IsMusicPlaying() const override { return !music_.empty(); }

  void Advance(double seconds) override;
  bool silent() const override { return true; }

  const std::vector<Entry>& log() const { return log_; }
  void ClearLog() { log_.clear(); }
  float voiceVolume(VoiceId voice) const;
  float musicVolume() const { return musicVolume_; }
  const std::string& musicClip() const { return music_; }

 private:
  struct Voice {
    std::string clip;
    double remaining;  // < 0: until stopped
    float volume;
  };
  std::map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
  std::string music_;
  float musicVolume_ = 0;
  std::vector<Entry> log_;
};

}  // namespace engine
