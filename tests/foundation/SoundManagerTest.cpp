#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "PlatformFixture.h"
#include "engine/Device.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "foundation/sound/SoundManager.h"

namespace daifugo {
namespace {

using Entry = engine::RecordingAudioBackend::Entry;

// Music clips that arrive when the test says so.
class ClipShelf {
 public:
  void Install() {
    SoundManager::SetClipLoader([this](const std::string& name, SoundManager::ClipReady ready) {
      ++loads[name];
      pending[name].push_back(std::move(ready));
    });
  }
  void Arrive(const std::string& name, bool ok = true) {
    auto callbacks = std::move(pending[name]);
    pending.erase(name);
    for (auto& ready : callbacks) {
      ready(ok ? engine::AudioClip::StreamFromFile(name, "/music/" + name + ".ogg") : nullptr);
    }
  }
  std::map<std::string, int> loads;
  std::map<std::string, std::vector<SoundManager::ClipReady>> pending;
};

class SoundManagerTest : public testing::PlatformTest {
 protected:
  SoundManagerTest() : audio(engine::AudioSystem::Shared().UseRecordingBackend()) {
    Config::instance() = Config();
    Config::SetLobbyQuery({});
    shelf.Install();
    manager = SoundManager::Shared();
  }
  ~SoundManagerTest() override {
    SoundManager::SetClipLoader(nullptr);
    Config::instance() = Config();
    Config::SetLobbyQuery({});
  }
  Config& config() { return Config::instance(); }
  void Frames(int n) { app->RunFrames(n); }

  engine::RecordingAudioBackend& audio;
  ClipShelf shelf;
  SoundManager* manager = nullptr;
  std::shared_ptr<engine::AudioClip> click =
      engine::AudioClip::EffectFromBytes("click", std::vector<std::uint8_t>{1, 2, 3});
};

TEST_F(SoundManagerTest, MadeOnceWithItsSettingsAndKeptAcrossScenes) {
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->config, &Config::instance());
  EXPECT_EQ(SoundManager::Shared(), manager);
  EXPECT_TRUE(manager->object().keptAcrossSceneLoads());
  EXPECT_FALSE(manager->muteOnVoiceChat);
  const auto sources = manager->object().GetComponents<engine::AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0], manager->audioSE);  // the effect source first, then the music
  EXPECT_EQ(sources[1], manager->audioBGM);
}

TEST_F(SoundManagerTest, WithoutALoaderTheAssetFolderIsAskedAndAMissingTrackKeepsSilence) {
  SoundManager::SetClipLoader(nullptr);
  SoundManager::PlayBGM("no_such_track");
  Frames(2);
  EXPECT_EQ(audio.musicClip(), "");
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

TEST_F(SoundManagerTest, FirstMusicStartsAtOnceWhenItArrives) {
  config().soundBgm = 0.8f;
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  EXPECT_EQ(audio.musicClip(), "");
  shelf.Arrive("bgm_title_menu");
  Frames(1);
  EXPECT_EQ(audio.musicClip(), "bgm_title_menu");
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.8f);
  ASSERT_FALSE(audio.log().empty());
  EXPECT_TRUE(audio.log().back().loop);
}

TEST_F(SoundManagerTest, TheClipAlreadyPlayingIsNotReloadedButTakesTheVolume) {
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  shelf.Arrive("bgm_title_menu");
  Frames(1);
  const std::size_t entries = audio.log().size();
  config().soundBgm = 0.3f;
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  Frames(2);
  EXPECT_EQ(shelf.loads["bgm_title_menu"], 1);
  EXPECT_EQ(audio.log().size(), entries);  // not restarted
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.3f);
}

TEST_F(SoundManagerTest, NoMusicStartsWithTheVolumeAtZeroOrSoundOff) {
  config().soundBgm = 0;
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  config().soundBgm = 1;
  config().sound = false;
  SoundManager::PlayBGM(SoundManager::BGM_GAME_1);
  EXPECT_TRUE(shelf.loads.empty());
}

TEST_F(SoundManagerTest, SwitchingFadesTheFirstOutOverHalfASecond) {
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  shelf.Arrive("bgm_title_menu");
  Frames(1);
  SoundManager::PlayBGM(SoundManager::BGM_GAME_2);
  shelf.Arrive("bgm_game02");
  Frames(8);  // about a quarter of a second
  EXPECT_EQ(audio.musicClip(), "bgm_title_menu");
  EXPECT_GT(audio.musicVolume(), 0.2f);
  EXPECT_LT(audio.musicVolume(), 0.8f);
  Frames(12);
  EXPECT_EQ(audio.musicClip(), "bgm_game02");
  EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
}

TEST_F(SoundManagerTest, AClipArrivingAfterANewerRequestIsIgnored) {
  SoundManager::PlayBGM(SoundManager::BGM_GAME_1);   // slow
  SoundManager::PlayBGM(SoundManager::BGM_GAME_Rv);  // fast
  shelf.Arrive("bgm_daihugou_play_macth5");
  Frames(1);
  shelf.Arrive("bgm_game_normal");
  Frames(30);
  EXPECT_EQ(audio.musicClip(), "bgm_daihugou_play_macth5");
  EXPECT_EQ(manager->currentClip(), "bgm_daihugou_play_macth5");
}

TEST_F(SoundManagerTest, BackToTheCurrentClipDropsTheSwitchUnderWay) {
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  shelf.Arrive("bgm_title_menu");
  Frames(1);
  SoundManager::PlayBGM(SoundManager::BGM_GAME_1);
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  shelf.Arrive("bgm_game_normal");
  Frames(30);
  EXPECT_EQ(audio.musicClip(), "bgm_title_menu");
  EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
}

TEST_F(SoundManagerTest, AClipThatFailsToLoadLeavesTheMusicPlaying) {
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  shelf.Arrive("bgm_title_menu");
  Frames(1);
  SoundManager::PlayBGM(SoundManager::BGM_GAME_1);
  shelf.Arrive("bgm_game_normal", false);
  Frames(30);
  EXPECT_EQ(audio.musicClip(), "bgm_title_menu");
  SoundManager::PlayBGM(SoundManager::BGM_GAME_1);  // may be asked for again
  EXPECT_EQ(shelf.loads["bgm_game_normal"], 2);
}

TEST_F(SoundManagerTest, EffectsFollowTheSettingsAndVoiceChat) {
  struct Case {
    bool sound;
    float soundSe;
    bool voiceMute;
    bool plays;
  };
  const Case cases[] = {{true, 0.5f, false, true},
                        {false, 0.5f, false, false},
                        {true, 0.0f, false, false},
                        {true, 0.5f, true, false}};
  for (const Case& c : cases) {
    config().sound = c.sound;
    config().soundSe = c.soundSe;
    manager->SetMuteOnVoiceChat(c.voiceMute);
    audio.ClearLog();
    SoundManager::PlaySe(click);
    const bool played = !audio.log().empty() && audio.log().back().what == Entry::What::Effect;
    EXPECT_EQ(played, c.plays) << c.sound << " " << c.soundSe << " " << c.voiceMute;
    if (played) {
      EXPECT_FLOAT_EQ(audio.log().back().volume, c.soundSe);
    }
  }
}

TEST_F(SoundManagerTest, VibrationOnlyOutsideVoiceChatModesAndWhenSwitchedOn) {
  const int before = engine::Device::vibrationCount();
  SoundManager::Vibrate();
  EXPECT_EQ(engine::Device::vibrationCount(), before + 1);
  config().vibration = false;
  SoundManager::Vibrate();
  config().vibration = true;
  manager->SetMuteOnVoiceChat(true);
  SoundManager::Vibrate();
  manager->SetMuteOnVoiceChat(false);
  Config::SetLobbyQuery({[] { return true; }, [] { return true; }});  // friends mode
  SoundManager::Vibrate();
  EXPECT_EQ(engine::Device::vibrationCount(), before + 1);
}

TEST_F(SoundManagerTest, VoiceChatSilencesMusicEffectsAndClicksAndLeavingRestoresThem) {
  config().soundSe = 0.6f;
  manager->SyncUiSound();
  SoundManager::PlayBGM(SoundManager::BGM_GAME_2);
  shelf.Arrive("bgm_game02");
  Frames(1);
  manager->SetMuteOnVoiceChat(true);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.0f);
  EXPECT_FLOAT_EQ(SoundManager::uiClickVolume(), 0.0f);
  manager->SetMuteOnVoiceChat(false);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
  EXPECT_FLOAT_EQ(SoundManager::uiClickVolume(), 0.6f);

  config().soundBgm = 0;  // the settings still mute the music after the room is left
  manager->SetMuteOnVoiceChat(true);
  manager->SetMuteOnVoiceChat(false);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.0f);
}

TEST_F(SoundManagerTest, StopAndMute) {
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  shelf.Arrive("bgm_title_menu");
  Frames(1);
  SoundManager::MuteBGM(true);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.0f);
  SoundManager::MuteBGM(false);
  SoundManager::StopBGM();
  EXPECT_EQ(audio.musicClip(), "");
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);  // loads again after a stop
  EXPECT_EQ(shelf.loads["bgm_title_menu"], 2);
}

TEST_F(SoundManagerTest, FadeBgmReachesItsTargetAndCallsBack) {
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  shelf.Arrive("bgm_title_menu");
  Frames(1);
  bool done = false;
  manager->FadeBgm(1.0, 0.25f, [&] { done = true; });
  Frames(15);
  EXPECT_FALSE(done);
  Frames(20);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.25f);
}

}  // namespace
}  // namespace daifugo
