#pragma once
// The headless microphone: a sine at amplitude 0.2, sounding for one second and silent for
// the next, advanced one 20 ms frame at a time on the caller's frame clock.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/sdk/VoiceCodec.h"

namespace engine::sdk {

class VoiceToneSource {
 public:
  static constexpr double kAmplitude = 0.2;
  static constexpr double kDefaultHz = 440.0;
  static constexpr std::uint32_t kFramesPerPhase = 50;  // one second

  explicit VoiceToneSource(double hz = kDefaultHz) : hz_(hz) {}

  // "tone" or "tone:HZ" (20..20000 Hz); nothing for any other text.
  static std::optional<VoiceToneSource> Parse(std::string_view text);

  double hz() const { return hz_; }
  // True while the frame NextFrame would give falls in a sounding second.
  bool Sounding() const { return (frame_ / kFramesPerPhase) % 2 == 0; }
  VoiceCodec::Frame NextFrame();

 private:
  double hz_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine::sdk
