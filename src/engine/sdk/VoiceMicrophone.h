// The voice chat's microphone: the SDL capture device at 48 kHz mono, read in 20 ms frames,
// or, headless, the tone source (a setting: --voice-source tone[:HZ]) advanced on the frame
// clock. With the tone the microphone counts as present.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/sdk/VoiceCodec.h"
#include "engine/sdk/VoiceToneSource.h"

namespace engine::sdk {

class VoiceMicrophone {
 public:
  // The headless source every microphone opened later uses (none: the capture device).
  static void SetToneSource(std::optional<VoiceToneSource> tone);
  static const std::optional<VoiceToneSource>& toneSource();

  VoiceMicrophone() = default;
  ~VoiceMicrophone();
  VoiceMicrophone(const VoiceMicrophone&) = delete;
  VoiceMicrophone& operator=(const VoiceMicrophone&) = delete;

  // Starts recording at `now` (seconds of the frame clock); false when no capture opens.
  bool Open(double now);
  void Close();
  bool isRecording() const { return recording_; }
  // The frames recorded up to `now`, oldest first.
  std::vector<VoiceCodec::Frame> Read(double now);

 private:
  std::uint32_t device_ = 0;
  bool recording_ = false;
  std::optional<VoiceToneSource> tone_;
  double next_ = 0;  // frame-clock time of the tone's next frame
  std::vector<std::int16_t> pending_;
};

}  // namespace engine::sdk
