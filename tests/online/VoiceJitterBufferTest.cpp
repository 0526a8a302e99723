// The playout buffer of one speaker, driven by short scripts of arrivals and 20 ms ticks.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "online/VoiceJitterBuffer.h"

namespace daifugo {
namespace {

// "+N" pushes frame N and expects it kept, "xN" expects it dropped, "." runs one tick. The
// result lists the ticks: "F<n>" a frame, "C<n>" a concealed loss, "S" silence.
std::string Play(VoiceJitterBuffer& buffer, const std::string& script) {
  // Tokens are split at whitespace, so a script may be spaced freely.
  std::istringstream in(script);
  std::string token;
  std::string out;
  while (in >> token) {
    if (token == ".") {
      const auto tick = buffer.Pop();
      if (!out.empty()) out += ' ';
      switch (tick.kind) {
        case VoiceJitterBuffer::Kind::Silence:
          out += "S";
          break;
        case VoiceJitterBuffer::Kind::Frame:
          out += 'F';
          out += std::to_string(tick.sequence);
          // Each pushed frame carries one byte, the low eight bits of its number, so a tick that
          // pairs a number with another frame's data is caught. Frame 4294967295 carries 255.
          EXPECT_EQ(tick.opus, std::vector<std::uint8_t>{static_cast<std::uint8_t>(tick.sequence)});
          break;
        case VoiceJitterBuffer::Kind::Conceal:
          out += 'C';
          out += std::to_string(tick.sequence);
          break;
      }
      continue;
    }
    // The first character is the expectation and the rest the number; the largest one used,
    // 4294967295, just fits 32 bits.
    const auto sequence = static_cast<std::uint32_t>(std::stoul(token.substr(1)));
    const std::uint8_t byte = static_cast<std::uint8_t>(sequence);
    EXPECT_EQ(buffer.Push(sequence, {&byte, 1}), token[0] == '+') << token;
  }
  return out;
}

// Playing starts when three frames are buffered or, with fewer, on the third tick after the first
// arrival. With "+1 . +2 . +3 ." two ticks are silent and the third gives F1; with "+5 . . ." the
// lone frame comes out on the third tick. Of a gap of two, frame 3 is concealed and 4 is skipped
// without a tick of its own.
TEST(VoiceJitterBuffer, PlaysInOrderAfterAboutSixtyMilliseconds) {
  const struct {
    const char* what;
    const char* script;
    const char* ticks;
  } cases[] = {
      {"in order", "+1 . +2 . +3 . . . .", "S S F1 F2 F3 S"},
      {"full before its time", "+1 +2 +3 . . . .", "F1 F2 F3 S"},
      {"reordered within the depth", "+2 +1 +3 . . .", "F1 F2 F3"},
      {"a lone frame still plays", "+5 . . . .", "S S F5 S"},
      {"a duplicate is dropped", "+1 +2 x2 +3 . . . .", "F1 F2 F3 S"},
      {"a late frame is dropped", "+1 +2 +3 . . x1 . .", "F1 F2 F3 S"},
      {"one loss is concealed", "+1 +2 +4 . . . .", "F1 F2 C3 F4"},
      {"two losses: conceal, then skip", "+1 +2 +5 . . . .", "F1 F2 C3 F5"},
      {"a late frame after concealment", "+1 +3 +4 . . x2 . .", "F1 C2 F3 F4"},
      {"sequence numbers wrap", "+4294967295 +0 +1 . . .", "F4294967295 F0 F1"},
      {"a spurt that ran dry buffers again", "+1 +2 +3 . . . . +4 +5 +6 . . .",
       "F1 F2 F3 S F4 F5 F6"},
      {"a straggler after the spurt is dropped", "+1 +2 +3 . . . . x2 .", "F1 F2 F3 S S"},
      {"an empty buffer is silent", ". .", "S S"},
  };
  for (const auto& c : cases) {
    // A new buffer for each case, so no numbers or delays carry over from the one before.
    VoiceJitterBuffer buffer;
    EXPECT_EQ(Play(buffer, c.script), c.ticks) << c.what;
  }
}

TEST(VoiceJitterBuffer, ABurstBeyondTheCapacityLosesItsOldestFrames) {
  VoiceJitterBuffer buffer;
  std::string script;
  // Numbers 0 to kMaxFrames + 1 are pushed without a tick, two more than fit. Every push is
  // expected to be kept, so room is made by discarding 0 and 1, and playing begins at 2.
  for (std::uint32_t i = 0; i < VoiceJitterBuffer::kMaxFrames + 2; ++i) {
    script += '+';
    script += std::to_string(i);
    script += ' ';
  }
  script += ". .";
  EXPECT_EQ(Play(buffer, script), "F2 F3");
  // The pushes leave the buffer full at kMaxFrames, and the two ticks then take one frame each.
  EXPECT_EQ(buffer.buffered(), VoiceJitterBuffer::kMaxFrames - 2);
}

TEST(VoiceJitterBuffer, EmptyFramesAreDroppedAndResetForgetsTheSpeaker) {
  VoiceJitterBuffer buffer;
  EXPECT_FALSE(buffer.Push(1, {}));
  EXPECT_EQ(Play(buffer, "+7 +8 +9 . . . ."), "F7 F8 F9 S");
  // Without the reset, frames 1 to 3 would count as late after 9 and be dropped.
  buffer.Reset();
  // A fresh session may start its numbers anywhere.
  EXPECT_EQ(Play(buffer, "+1 +2 +3 . . ."), "F1 F2 F3");
}

}  // namespace
}  // namespace daifugo
