// A remote speaker fed by the tone microphone through Opus, on a 20 ms virtual clock.
#include <gtest/gtest.h>

#include "engine/sdk/VoiceToneSource.h"
#include "online/VoiceSpeaker.h"

namespace daifugo {
namespace {

using engine::sdk::VoiceCodec;
using engine::sdk::VoiceToneSource;

constexpr double kFrameSeconds = 0.02;

TEST(VoiceSpeaker, SpeaksWhileFramesPlayAndForATenthOfASecondAfter) {
  VoiceSpeaker speaker("1234");
  VoiceToneSource tone(600);
  VoiceCodec::Encoder encoder;
  double now = 0;
  for (std::uint32_t i = 0; i < 20; ++i, now += kFrameSeconds) {
    ASSERT_TRUE(speaker.Receive(i, encoder.Encode(tone.NextFrame())));
    speaker.Tick(now);
  }
  EXPECT_TRUE(speaker.IsSpeaking(now));
  EXPECT_GT(speaker.amplitude(), 0.1f);
  // The sender stops: what is buffered plays out, then the hold runs down.
  double lastSpeaking = now;
  for (int i = 0; i < 20; ++i, now += kFrameSeconds) {
    speaker.Tick(now);
    if (speaker.IsSpeaking(now)) lastSpeaking = now;
  }
  EXPECT_FALSE(speaker.IsSpeaking(now));
  EXPECT_GT(lastSpeaking, 20 * kFrameSeconds);  // the buffered frames still played
  EXPECT_LT(lastSpeaking,
            20 * kFrameSeconds + (VoiceJitterBuffer::kDepthFrames + 6) * kFrameSeconds);
}

TEST(VoiceSpeaker, AFrameThatDoesNotDecodeIsDroppedAsSilence) {
  VoiceSpeaker speaker("1234");
  const std::uint8_t junk[] = {0x03, 0x00};
  for (std::uint32_t i = 0; i < VoiceJitterBuffer::kDepthFrames; ++i) {
    ASSERT_TRUE(speaker.Receive(i, junk));
  }
  const VoiceCodec::Frame pcm = speaker.Tick(0);
  EXPECT_EQ(VoiceCodec::Peak(pcm), 0.0f);
  EXPECT_EQ(speaker.undecodable(), 1u);
  EXPECT_FALSE(speaker.IsSpeaking(0));
  EXPECT_EQ(speaker.nickname(), "1234");
}

}  // namespace
}  // namespace daifugo
