// The seat's speaking mark: its growth per amplitude, the decay after speaking, the local
// user's mark under Mute, and a seat whose mark has grown.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "FakeMember.h"
#include "ScreenGolden.h"
#include "TableViewFixture.h"
#include "foundation/storage/Config.h"
#include "services/AbsentGameServer.h"
#include "services/GameServer.h"
#include "services/ScopedService.h"
#include "table/PlayerInfoView.h"
#include "table/TableTemplates.h"
#include "table/VoiceChatIndicator.h"

namespace daifugo::testing {
namespace {

// Stands in for the voice service. One id, `speaker`, has a voice state built from the fields
// below, which a test changes between frames; any other id gets none.
class SpeakingOnline : public FakeOnline {
 public:
  // A friends lobby: voice chat is possible.
  services::LobbyMode LobbyModeChosen() const override { return services::LobbyMode::Friends; }
  std::optional<VoicePlayerState> GetVoicePlayerState(std::int32_t id) const override {
    if (id != speaker) return std::nullopt;
    return VoicePlayerState{speaking, false, amplitude};
  }
  void JoinVoiceIndicator(engine::Object& o, std::int32_t id) override {
    if (auto* i = o.GetComponent<VoiceChatIndicator>()) i->Join(id);
  }
  std::int32_t speaker = 2;
  bool speaking = false;
  float amplitude = 0;
};

struct AccountServer : services::AbsentGameServer {
  services::Account OwnAccount() const override { return {"1", "わたし", "", false}; }
};

TEST(VoiceChatIndicatorLevelTest, ThresholdAndCeiling) {
  struct Case {
    float amplitude;
    float level;
  };
  // Amplitudes below a small threshold give 0: 0.0009 is silent, while 0.003 already reaches about
  // 0.313. Values above 1 are held at 1, so 4 gives the same level as 1.
  for (const Case c :
       {Case{0.003f, 0.313f}, Case{0.0009f, 0}, Case{0, 0}, Case{1, 1}, Case{4, 1}}) {
    EXPECT_NEAR(VoiceChatIndicator::Level(c.amplitude), c.level, 0.002f) << c.amplitude;
  }
}

// The fixture builds a seat panel for a player with id 2, the id that `speaker` starts with, and
// joins its mark to that id. Tests then either call Step with their own frame time for exact
// values, or set the fake's fields and let frames run.
class VoiceChatIndicatorTest : public TableViewFixture {
 protected:
  VoiceChatIndicatorTest() : scoped(online), account(server) {
    TableTemplates::EnsureRegistered();
    // The setting is shared by the whole program. It is switched on before the panel receives its
    // player, and the destructor switches it off again for later tests.
    Config::instance().voiceChat = Config::EnumVoiceChat::ON;
    engine::Object* o = engine::Object::Create("Seat", uiRootObject);
    panel = &PlayerInfoView::Build(*o, false);
    Frames(1);
    bob.voice = 1;
    panel->SetPlayerInfo(&bob, false, 4);
    online.speaking = false;
    indicator = panel->voiceChatIndicator->GetComponent<VoiceChatIndicator>();
    indicator->Join(2);
  }
  ~VoiceChatIndicatorTest() override {
    // The panel lets go of the player here, while `bob` still exists; members are destroyed only
    // after this body has run.
    panel->RemovePlayerInfo();
    Config::instance().voiceChat = Config::EnumVoiceChat::OFF;
  }

  // The fakes are declared before the scopes that install them, so the scopes are destroyed first
  // and do not outlive what they refer to.
  SpeakingOnline online;
  AccountServer server;
  services::ScopedService<services::OnlinePlay> scoped;
  services::ScopedService<services::GameServer> account;
  FakeMember bob{2, "ボブ", 1};
  PlayerInfoView* panel = nullptr;
  VoiceChatIndicator* indicator = nullptr;
};

TEST_F(VoiceChatIndicatorTest, GrowsWhileSpeakingAndShrinksTwiceAsFastAfter) {
  indicator->Step(true, 1, 0.1f);
  EXPECT_FLOAT_EQ(indicator->intensity, 1);
  // Level gives about 0.313 here, but the intensity may fall by no more than the 0.1 s of the
  // frame, from 1 to 0.9.
  indicator->Step(true, 0.003f, 0.1f);  // a quieter frame drops at most by the frame time
  EXPECT_FLOAT_EQ(indicator->intensity, 0.9f);
  indicator->Step(false, 0, 0.1f);  // silent: twice the frame time
  EXPECT_FLOAT_EQ(indicator->intensity, 0.7f);
  // Twice one second would take 2 away from 0.7. The intensity stops at 0, and the mark is back at
  // its normal scale of 1.
  indicator->Step(false, 0, 1);
  EXPECT_FLOAT_EQ(indicator->intensity, 0);
  EXPECT_FLOAT_EQ(indicator->object().localScale().x, 1);
}

TEST_F(VoiceChatIndicatorTest, FollowsTheVoicePlayerAndShowsAGrownMark) {
  online.speaking = true;
  online.amplitude = 0.2f;
  Frames(2);
  EXPECT_TRUE(indicator->IsSpeaking());
  EXPECT_GT(indicator->object().localScale().x, 1.5f);
  EXPECT_TRUE(SaveScreen(display.frame(), "seat_voice_indicator.png"));
  online.speaking = false;
  // The decay is spread over frames, so the mark needs time to shrink back to exactly 1.
  Frames(60);
  EXPECT_FLOAT_EQ(indicator->object().localScale().x, 1);
  indicator->Left();
  EXPECT_FALSE(indicator->IsSpeaking());
}

TEST_F(VoiceChatIndicatorTest, TheLocalUsersMarkStaysStillUnderMute) {
  Config::instance().voiceChat = Config::EnumVoiceChat::Mute;
  online.speaker = 1;
  online.speaking = true;
  // At full amplitude a mark that is not muted would reach intensity 1, so a value of 0 shows that
  // the mute is applied.
  online.amplitude = 1;
  indicator->Join(1);
  EXPECT_TRUE(indicator->isMute);
  Frames(3);
  EXPECT_FLOAT_EQ(indicator->intensity, 0);
  // Joining another id works out isMute again, so a mark moved from the local user to another
  // player is free to grow.
  indicator->Join(2);
  EXPECT_FALSE(indicator->isMute);
}

}  // namespace
}  // namespace daifugo::testing
