/*
 * Keeps a table of live voices and the name of the current music in place of sound output, and
 * logs each accepted play and each stop that finds something to stop. Advance also ends voices,
 * when their time runs out, but logs nothing, so a StopVoice entry means an explicit stop.
 */
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

AudioBackend::VoiceId RecordingAudioBackend::PlayEffect(const std::shared_ptr<AudioClip>& clip,
                                                        bool loop, float volume) {
  // No real voice has this id: next_ starts at 1 and counts up.
  if (!clip) return -1;
  log_.push_back({Entry::What::Effect, clip->name(), loop, volume});
  double length = clip->lengthSeconds();
  VoiceId id = next_++;
  // A clip of unknown length (0) gets -1.0 like a looping one, so Advance leaves it alone.
  voices_[id] = {clip->name(), (loop || length <= 0) ? -1.0 : length, volume};
  return id;
}

void RecordingAudioBackend::StopVoice(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  log_.push_back({Entry::What::StopVoice, it->second.clip, false, 0});
  voices_.erase(it);
}

void RecordingAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

float RecordingAudioBackend::voiceVolume(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.volume;
}

bool RecordingAudioBackend::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop,
                                      float volume) {
  if (!clip) return false;
  log_.push_back({Entry::What::Music, clip->name(), loop, volume});
  music_ = clip->name();
  musicVolume_ = volume;
  return true;
}

void RecordingAudioBackend::StopMusic() {
  if (music_.empty()) return;
  log_.push_back({Entry::What::StopMusic, music_, false, 0});
  music_.clear();
}

void RecordingAudioBackend::Advance(double seconds) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.remaining >= 0) {
      it->second.remaining -= seconds;
      if (it->second.remaining <= 0) {
        // erase already yields the next voice, hence no ++it. A 0.5 s voice advanced by 0.5
        // reaches 0 and ends here.
        it = voices_.erase(it);
        continue;
      }
    }
    ++it;
  }
}

}  // namespace engine
