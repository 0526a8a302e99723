// What plays sound: SDL_mixer on a real (or SDL's dummy) device, or the silent recording
// back end. Voices are effects on mixer channels; there is one music stream at a time.
#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
 public:
  using VoiceId = int;  // < 0: nothing is playing
  virtual ~AudioBackend() = default;

  virtual VoiceId PlayEffect(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) = 0;
  virtual void StopVoice(VoiceId voice) = 0;
  virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
  virtual bool IsVoicePlaying(VoiceId voice) const = 0;

  virtual bool PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual bool IsMusicPlaying() const = 0;

  // Game time passes (the silent back end ends its voices by the clips' lengths).
  virtual void Advance(double /*seconds*/) {}
  virtual bool silent() const = 0;
};

}  // namespace engine
