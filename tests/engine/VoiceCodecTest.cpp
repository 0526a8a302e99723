// The headless microphone through Opus and back: the tone keeps its pitch and level, the
// silent second stays silent, and damaged packets are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/sdk/VoiceCodec.h"
#include "engine/sdk/VoiceToneSource.h"

namespace engine::sdk {
namespace {

// The pitch of a run of frames, from its rising zero crossings.
double EstimateHz(const std::vector<VoiceCodec::Frame>& frames) {
  std::vector<std::int16_t> pcm;
  for (const auto& f : frames) pcm.insert(pcm.end(), f.begin(), f.end());
  std::size_t first = 0, last = 0, crossings = 0;
  for (std::size_t i = 1; i < pcm.size(); ++i) {
    if (pcm[i - 1] < 0 && pcm[i] >= 0) {
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) * static_cast<double>(VoiceCodec::kSampleRate) / (last - first);
}

TEST(VoiceCodec, TheToneKeepsItsPitchAndLevelAndTheOffSecondStaysSilent) {
  for (const double hz : {300.0, 440.0, 1000.0}) {
    VoiceToneSource tone(hz);
    VoiceCodec::Encoder encoder;
    VoiceCodec::Decoder decoder;
    ASSERT_TRUE(encoder.ok() && decoder.ok());
    std::vector<VoiceCodec::Frame> on, off;
    for (std::uint32_t i = 0; i < 2 * VoiceToneSource::kFramesPerPhase; ++i) {
      const bool sounding = tone.Sounding();
      const auto packet = encoder.Encode(tone.NextFrame());
      ASSERT_FALSE(packet.empty());
      ASSERT_LE(packet.size(), VoiceCodec::kMaxPacketBytes);
      const auto pcm = decoder.Decode(packet);
      ASSERT_TRUE(pcm.has_value());
      // The codec's own delay and the edges of each second are left out.
      const std::uint32_t inPhase = i % VoiceToneSource::kFramesPerPhase;
      if (inPhase < 5 || inPhase > VoiceToneSource::kFramesPerPhase - 2) continue;
      (sounding ? on : off).push_back(*pcm);
    }
    EXPECT_NEAR(EstimateHz(on), hz, hz * 0.02) << hz;
    EXPECT_NEAR(VoiceCodec::Peak(on.back()), VoiceToneSource::kAmplitude, 0.05) << hz;
    for (const auto& frame : off) EXPECT_LT(VoiceCodec::Peak(frame), 0.01) << hz;
  }
}

TEST(VoiceCodec, PacketsThatAreNotOneFrameAreRefused) {
  VoiceCodec::Encoder encoder;
  VoiceCodec::Decoder decoder;
  VoiceToneSource tone;
  const auto packet = encoder.Encode(tone.NextFrame());
  const std::vector<std::vector<std::uint8_t>> refused = {
      {},
      std::vector<std::uint8_t>(VoiceCodec::kMaxPacketBytes + 1, 0),
      {0xff},        // a code-3 packet without its frame count
      {0x03, 0x00},  // code 3, no frames
  };
  for (const auto& p : refused) EXPECT_FALSE(decoder.Decode(p).has_value()) << p.size();
  EXPECT_TRUE(decoder.Decode(packet).has_value());
  // Concealment after a good frame gives a frame of the same length without failing.
  EXPECT_EQ(decoder.Conceal().size(), VoiceCodec::kFrameSamples);
}

TEST(VoiceToneSource, ParsesToneAndToneWithItsFrequency) {
  const struct {
    const char* text;
    double hz;  // 0: refused
  } cases[] = {
      {"tone", VoiceToneSource::kDefaultHz},
      {"tone:880", 880},
      {"tone:523.25", 523.25},
      {"tone:", 0},
      {"tone:abc", 0},
      {"tone:5", 0},
      {"tone:30000", 0},
      {"tone:440x", 0},
      {"mic", 0},
  };
  for (const auto& c : cases) {
    const auto tone = VoiceToneSource::Parse(c.text);
    EXPECT_EQ(tone.has_value(), c.hz > 0) << c.text;
    if (tone) {
      EXPECT_DOUBLE_EQ(tone->hz(), c.hz) << c.text;
    }
  }
}

TEST(VoiceToneSource, SoundsOneSecondThenRestsOneSecond) {
  VoiceToneSource tone;
  for (std::uint32_t i = 0; i < 4 * VoiceToneSource::kFramesPerPhase; ++i) {
    const bool expected = (i / VoiceToneSource::kFramesPerPhase) % 2 == 0;
    ASSERT_EQ(tone.Sounding(), expected) << i;
    const float peak = VoiceCodec::Peak(tone.NextFrame());
    if (expected) {
      EXPECT_NEAR(peak, VoiceToneSource::kAmplitude, 0.01) << i;
    } else {
      EXPECT_EQ(peak, 0.0f) << i;
    }
  }
}

}  // namespace
}  // namespace engine::sdk
