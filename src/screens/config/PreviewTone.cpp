/*
 * Synthesises a fading sine beep as a complete 16-bit mono WAV file in memory and wraps it in an
 * audio clip.
 */
#include "screens/config/PreviewTone.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace daifugo {
namespace {

// Writes the lowest byte first, as WAV requires: 22050 (0x5622) in 4 bytes becomes 22 56 00 00.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The array type admits four-character literals; their terminating zero is not copied.
void Tag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::shared_ptr<engine::AudioClip> PreviewTone::Make() {
  constexpr std::uint32_t kRate = 22050;
  constexpr double kHz = 880;
  const auto samples = static_cast<std::uint32_t>(kRate * kSeconds);
  std::vector<std::uint8_t> wav;
  Tag(wav, "RIFF");
  // The size of all that follows this field: 3307 samples give 36 + 6614 = 6650.
  Put(wav, 36 + samples * 2, 4);
  Tag(wav, "WAVE");
  Tag(wav, "fmt ");
  Put(wav, 16, 4);
  Put(wav, 1, 2);  // PCM
  Put(wav, 1, 2);  // mono
  Put(wav, kRate, 4);
  Put(wav, kRate * 2, 4);
  Put(wav, 2, 2);
  Put(wav, 16, 2);
  Tag(wav, "data");
  Put(wav, samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double fade = 1.0 - static_cast<double>(i) / samples;
    // The volume falls linearly to nearly zero, so the beep doesn't end in a click. The 0.3 factor
    // keeps peaks below about 9830 of 32767.
    const double s = std::sin(2 * std::numbers::pi * kHz * i / kRate) * fade * 0.3;
    Put(wav, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32767)), 2);
  }
  auto clip = engine::AudioClip::EffectFromBytes("se_config_preview", std::move(wav));
  clip->SetLengthSeconds(kSeconds);
  return clip;
}

}  // namespace daifugo
