// The process's sound output. It opens SDL_mixer on first use and falls back to the silent
// recording back end when no device opens (SDL_AUDIODRIVER=dummy or none at all is fine).
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend;

class AudioSystem {
 public:
  static AudioSystem& Shared();

  AudioBackend& backend();
  // Tests and headless runs: replace whatever is open by a fresh silent back end.
  RecordingAudioBackend& UseRecordingBackend();
  void Shutdown() { backend_.reset(); }

 private:
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
