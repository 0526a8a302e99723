// The voice session of the hub: made on a friends room's join only, transmitting and hearing
// per option, the game's sound muted exactly while voice chat is on, gone when the room is
// left.
#include "HubFixture.h"
#include "engine/sdk/VoiceMicrophone.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/storage/Config.h"
#include "online/VoiceChatManager.h"
#include "online/VoiceComms.h"
#include "services/AbsentOnlinePlay.h"
#include "services/OnlinePlay.h"

namespace daifugo::onlinetest {
namespace {

// Online play reduced to the lobby mode the lobby scene sets.
struct CurrentModeOnline : services::AbsentOnlinePlay {
  // The mode is read at each call, so a SetMode made after the fixture was built still counts.
  services::LobbyMode LobbyModeChosen() const override { return CurrentLobbyMode::mode(); }
};

class VoiceChatManagerTest : public HubTest {
 protected:
  // The tone source stands in for a real microphone, so recording can start on a machine without
  // one. The base fixture is already built when this body runs.
  VoiceChatManagerTest() {
    SoundManager::RegisterTemplate();
    engine::sdk::VoiceMicrophone::SetToneSource(engine::sdk::VoiceToneSource());
    services::Services::Install(&online_);
  }
  // The tone source and the voice option are process-wide, so both are taken back or a later test
  // would start with them.
  ~VoiceChatManagerTest() override {
    engine::sdk::VoiceMicrophone::SetToneSource(std::nullopt);
    Config::instance().voiceChat = Config::EnumVoiceChat::OFF;
  }
  VoiceChatManager& voice() { return *hub->voiceChatManager; }
  bool soundMuted() { return SoundManager::instance()->muteOnVoiceChat; }
  CurrentModeOnline online_;
};

TEST_F(VoiceChatManagerTest, TheOptionDecidesSendingHearingAndTheGameSound) {
  Config::instance().voiceChat = Config::EnumVoiceChat::OFF;
  // The mode has to be set before the room is entered, because joining is what decides whether a
  // session is made.
  CurrentLobbyMode::SetMode(CurrentLobbyMode::Mode::Friends);
  EnterOfflineRoom();
  ASSERT_NE(voice().comms(), nullptr);
  struct Case {
    Config::EnumVoiceChat option;
    bool muted, deafened, soundMuted;
  };
  EXPECT_FALSE(voice().IsRecording()) << "voice chat off: the microphone stays closed";
  // ON comes twice so that it is reached once from OFF and once from Mute. Mute still hears the
  // others, so the game's sound stays muted there; OFF hears nobody and gives the sound back.
  for (const Case c : {Case{Config::EnumVoiceChat::OFF, true, true, false},
                       Case{Config::EnumVoiceChat::ON, false, false, true},
                       Case{Config::EnumVoiceChat::Mute, true, false, true},
                       Case{Config::EnumVoiceChat::ON, false, false, true}}) {
    // Writing the option changes Config alone; UpdateEnabled then carries it over to the session,
    // the microphone and the game's sound.
    Config::instance().voiceChat = c.option;
    voice().UpdateEnabled();
    EXPECT_EQ(voice().comms()->muted, c.muted) << static_cast<int>(c.option);
    EXPECT_EQ(voice().comms()->deafened, c.deafened) << static_cast<int>(c.option);
    EXPECT_EQ(soundMuted(), c.soundMuted) << static_cast<int>(c.option);
    // The microphone is open exactly while the user transmits.
    EXPECT_EQ(voice().IsRecording(), !c.muted) << static_cast<int>(c.option);
  }
  // The option is still ON from the last case, so the sound coming back is due to leaving the room
  // and not to the option.
  voice().OnLeftRoom();
  EXPECT_EQ(voice().comms(), nullptr);
  EXPECT_FALSE(soundMuted());
  EXPECT_FALSE(voice().GetVoicePlayerState(1001));
}

TEST_F(VoiceChatManagerTest, ADisconnectEndsTheSessionAndUnmutesTheGame) {
  Config::instance().voiceChat = Config::EnumVoiceChat::ON;
  CurrentLobbyMode::SetMode(CurrentLobbyMode::Mode::Friends);
  EnterOfflineRoom();
  ASSERT_NE(voice().comms(), nullptr);
  EXPECT_TRUE(soundMuted());
  // This takes the connection's way out instead of calling OnLeftRoom directly; two frames let the
  // disconnect reach the voice manager before the checks.
  msm().Disconnect();
  runner->RunFrames(2);
  EXPECT_EQ(voice().comms(), nullptr);
  EXPECT_FALSE(soundMuted());
}

TEST_F(VoiceChatManagerTest, APasswordRoomHasNoSession) {
  // With the option ON, the password mode is the one thing left that can withhold the session.
  Config::instance().voiceChat = Config::EnumVoiceChat::ON;
  CurrentLobbyMode::SetMode(CurrentLobbyMode::Mode::Password);
  EnterOfflineRoom();
  EXPECT_EQ(voice().comms(), nullptr);
  EXPECT_FALSE(soundMuted());
}

}  // namespace
}  // namespace daifugo::onlinetest
