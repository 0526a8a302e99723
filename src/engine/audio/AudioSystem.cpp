/*
 * Creates the process's back end when it is first asked for and keeps it until it is replaced or
 * shut down; a request after Shutdown opens one again.
 */
#include "engine/audio/AudioSystem.h"

#include <cstdlib>
#include <string_view>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

AudioSystem& AudioSystem::Shared() {
  static AudioSystem system;
  return system;
}

AudioBackend& AudioSystem::backend() {
  if (!backend_) {
    const char* mode = std::getenv("DAIFUGO_AUDIO");
    // The value "silent" skips the device, so the next line installs the recording back end.
    if (!(mode && std::string_view(mode) == "silent")) backend_ = MixerAudioBackend::Open();
    if (!backend_) backend_ = std::make_unique<RecordingAudioBackend>();
  }
  return *backend_;
}

RecordingAudioBackend& AudioSystem::UseRecordingBackend() {
  backend_.reset();
  auto recording = std::make_unique<RecordingAudioBackend>();
  RecordingAudioBackend& ref = *recording;
  backend_ = std::move(recording);
  return ref;
}

}  // namespace engine
