/*
 * Parses the tone setting and generates the sine frame by frame. The frame counter is the source's
 * only clock: it sets both the position in the wave and whether a frame sounds.
 */
#include "engine/sdk/VoiceToneSource.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace engine::sdk {
namespace {

constexpr std::string_view kPrefix = "tone";

// NaN, which from_chars can parse, fails both comparisons and is refused too.
bool IsAudibleHz(double hz) {
  return hz >= 20.0 && hz <= 20000.0;
}

}  // namespace

std::optional<VoiceToneSource> VoiceToneSource::Parse(std::string_view text) {
  if (text == kPrefix) return VoiceToneSource();
  if (!text.starts_with("tone:")) return std::nullopt;
  const std::string_view number = text.substr(kPrefix.size() + 1);
  double hz = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), hz);
  // The whole rest must be a number: "tone:440Hz" stops at the H and is refused.
  if (error != std::errc() || end != number.data() + number.size() || !IsAudibleHz(hz)) {
    return std::nullopt;
  }
  return VoiceToneSource(hz);
}

VoiceCodec::Frame VoiceToneSource::NextFrame() {
  VoiceCodec::Frame pcm{};
  if (Sounding()) {
    // Counting samples from the source's start keeps the wave continuous across frames; frame 2
    // begins at sample 1920, 0.04 s.
    const std::uint64_t first = frame_ * VoiceCodec::kFrameSamples;
    for (std::size_t i = 0; i < pcm.size(); ++i) {
      const double t = static_cast<double>(first + i) / VoiceCodec::kSampleRate;
      pcm[i] = static_cast<std::int16_t>(
          std::lround(kAmplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * hz_ * t)));
    }
  }
  // Silent frames count too, or the first silent second would never end.
  ++frame_;
  return pcm;
}

}  // namespace engine::sdk
