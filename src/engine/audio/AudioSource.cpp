/*
 * Turns one component's clip and volume settings into calls on a sound back end, holding the music
 * flag and voice ids that those calls return. Each volume or mute change goes through ApplyVolume,
 * so sounds already playing follow it. Play begins with Stop, so a replayed clip does not overlap
 * itself, while one-shots may.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

AudioSource::~AudioSource() {
  if (!backend_ && !onMusic_ && voice_ < 0) return;
  Stop();
}

AudioBackend& AudioSource::backend() const {
  return backend_ ? *backend_ : AudioSystem::Shared().backend();
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::SetMute(bool m) {
  mute_ = m;
  ApplyVolume();
}

// For example, volume 0.5, scale 0.5 and master volume 0.8 give 0.2; mute wins over all three
// without changing volume_, so unmuting restores the old level.
float AudioSource::EffectiveVolume(float scale) const {
  return mute_ ? 0.0f : volume_ * scale * AudioListener::volume();
}

void AudioSource::ApplyVolume() {
  if (onMusic_) backend().SetMusicVolume(EffectiveVolume());
  if (voice_ >= 0) backend().SetVoiceVolume(voice_, EffectiveVolume());
  for (const auto& s : oneShots_) backend().SetVoiceVolume(s.voice, EffectiveVolume(s.scale));
}

void AudioSource::Play() {
  Stop();
  if (!clip) return;
  if (clip->kind() == AudioClip::Kind::Stream) {
    onMusic_ = backend().PlayMusic(clip, loop, EffectiveVolume());
  } else {
    voice_ = backend().PlayEffect(clip, loop, EffectiveVolume());
  }
}

void AudioSource::Stop() {
  if (onMusic_) backend().StopMusic();
  onMusic_ = false;
  if (voice_ >= 0) backend().StopVoice(voice_);
  voice_ = -1;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  // Finished one-shots are dropped here, so the list does not grow with every effect ever played.
  std::erase_if(oneShots_, [&](const OneShot& s) { return !backend().IsVoicePlaying(s.voice); });
  AudioBackend::VoiceId v = backend().PlayEffect(oneShot, false, EffectiveVolume(volumeScale));
  if (v >= 0) oneShots_.push_back({v, volumeScale});
}

bool AudioSource::isPlaying() const {
  if (onMusic_) return backend().IsMusicPlaying();
  return voice_ >= 0 && backend().IsVoicePlaying(voice_);
}

}  // namespace engine
