// A sound source, a component on a scene object: a clip with loop, volume and mute, played
// and stopped on request, plus one-shot effects laid over each other. A streamed clip plays
// on the music stream. Switching the source off or destroying it stops its clip.
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioSource : public Component {
 public:
  // Without a back end the process's sound output (AudioSystem) plays it.
  explicit AudioSource(AudioBackend* backend = nullptr) : backend_(backend) {}
  ~AudioSource() override;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  std::shared_ptr<AudioClip> clip;
  bool loop = false;

  float volume() const { return volume_; }
  void SetVolume(float v);
  bool mute() const { return mute_; }
  void SetMute(bool m);

  void Play();
  void Stop();
  // Plays `oneShot` once at volume × scale without touching the source's own clip.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  bool isPlaying() const;

 protected:
  void OnDisable() override { Stop(); }

 private:
  AudioBackend& backend() const;
  float EffectiveVolume(float scale = 1.0f) const;
  void ApplyVolume();

  AudioBackend* backend_;
  float volume_ = 1.0f;
  bool mute_ = false;
  AudioBackend::VoiceId voice_ = -1;
  bool onMusic_ = false;
  struct OneShot {
    AudioBackend::VoiceId voice;
    float scale;
  };
  mutable std::vector<OneShot> oneShots_;
};

}  // namespace engine
