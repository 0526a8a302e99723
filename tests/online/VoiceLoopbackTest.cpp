// Voice chat of a friends room between two client processes at real-time pace against the
// real relay: each sends its own tone, and the listener's recording of the speaker holds the
// speaker's frequency in the sounding seconds and silence in the others.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "ClientProcess.h"
#include "LoopbackFixture.h"
#include "engine/sdk/VoiceOutput.h"
#include "gameserver/GameServerProcess.h"
#include "relay/RelayHarness.h"

namespace daifugo::onlinetest {
namespace {

std::vector<std::int16_t> ReadWav(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples;
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
    samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
  }
  return samples;
}

struct Analysis {
  int soundingFrames = 0;
  int longestSilence = 0;  // in frames, after the first sound
  double hz = 0;           // by zero crossings over the sounding frames
};

Analysis Analyse(const std::vector<std::int16_t>& samples) {
  constexpr std::size_t kFrame = 960;
  Analysis a;
  bool heard = false;
  int silence = 0;
  long crossings = 0;
  for (std::size_t start = 0; start + kFrame <= samples.size(); start += kFrame) {
    int peak = 0;
    for (std::size_t i = start; i < start + kFrame; ++i)
      peak = std::max(peak, std::abs(samples[i]));
    if (peak > 3000) {
      heard = true;
      silence = 0;
      ++a.soundingFrames;
      for (std::size_t i = start + 1; i < start + kFrame; ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
      }
    } else if (heard && peak < 300) {
      a.longestSilence = std::max(a.longestSilence, ++silence);
    }
  }
  if (a.soundingFrames > 0) a.hz = crossings / 2.0 / (a.soundingFrames * 0.02);
  return a;
}

class VoiceLoopbackTest : public LoopbackFixture {
 protected:
  VoiceLoopbackTest() : LoopbackFixture("device-voice-") {}

  ClientProcess& Client(const std::string& mode, const std::string& tone) {
    ClientProcess& c = Started();
    const std::string n = std::to_string(clients_.size() - 1);
    records_.push_back((folder_.path() / ("client" + n) / "voice.wav").string());
    c.Send("pace");
    c.Send("voice setup " + tone + " " + records_.back());
    c.Send("lobby " + mode);
    EXPECT_FALSE(c.Expect("lobby 0").empty());
    return c;
  }

  std::vector<std::string> records_;
};

TEST_F(VoiceLoopbackTest, TheListenerRecordsTheSpeakersToneInItsSoundingSeconds) {
  ClientProcess& a = Client("friends", "tone:440");
  a.Send("create-friends");
  ASSERT_FALSE(a.Expect("master yes").empty());
  ClientProcess& b = Client("friends", "tone:660");
  b.Drain(300);
  b.Send("join-listed");
  ASSERT_FALSE(b.Expect("joined yes").empty());
  // The speaker's state follows its tone: speaking in a sounding second, silent after it.
  for (const char* state : {"speaking", "silent"}) {
    const std::string line = "voice-state " + ids_[0] + " " + state;
    for (int i = 0; i < 40 && !b.Saw(line); ++i) {
      b.Send("voice state " + ids_[0]);
      b.Drain(100);
    }
    EXPECT_TRUE(b.Saw(line)) << line;
  }
  // Several seconds of tone, so that a few frames lost on a busy machine leave enough to measure.
  b.Drain(5000);
  a.Send("voice sent");
  EXPECT_FALSE(a.Expect("voice-sent [0-9]+").empty());
  b.Send("voice stop");
  ASSERT_FALSE(b.Expect("voice-stopped").empty());

  const Analysis heard =
      Analyse(ReadWav(engine::sdk::VoiceOutput::SpeakerFile(records_[1], ids_[0])));
  EXPECT_GT(heard.soundingFrames, 40);
  EXPECT_NEAR(heard.hz, 440, 440 * 0.02) << "sounding frames " << heard.soundingFrames;
  EXPECT_GE(heard.longestSilence, 40);  // an off second
  EXPECT_LE(heard.longestSilence, 75);
}

TEST_F(VoiceLoopbackTest, MuteSendsNothingOffHearsNothingAndPasswordRoomsHaveNoSession) {
  ClientProcess& a = Client("friends", "tone:440");
  a.Send("voice option mute");
  a.Send("create-friends");
  ASSERT_FALSE(a.Expect("master yes").empty());
  ClientProcess& b = Client("friends", "tone:660");
  b.Send("voice option off");
  b.Drain(300);
  b.Send("join-listed");
  ASSERT_FALSE(b.Expect("joined yes").empty());
  b.Send("voice session");
  EXPECT_FALSE(b.Expect("voice-session yes").empty());
  b.Drain(1500);
  a.Send("voice sent");
  EXPECT_FALSE(a.Expect("voice-sent 0").empty());
  a.Send("voice state " + ids_[1]);
  EXPECT_FALSE(a.Expect("voice-state " + ids_[1] + " none").empty());  // b sends nothing
  b.Send("voice stop");
  ASSERT_FALSE(b.Expect("voice-stopped").empty());
  EXPECT_FALSE(
      std::filesystem::exists(engine::sdk::VoiceOutput::SpeakerFile(records_[1], ids_[0])));

  ClientProcess& c = Client("password", "tone:550");
  c.Send("password umi");
  ASSERT_FALSE(c.Expect("master yes").empty());
  c.Send("voice session");
  EXPECT_FALSE(c.Expect("voice-session no").empty());
}

}  // namespace
}  // namespace daifugo::onlinetest
