// The sound manager on the silent audio back end and the virtual clock (30 frames a second):
// the music switch with its half-second fade, the race of music loads against newer requests,
// music that follows the settings, effects and vibration gated by the settings and voice chat.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LobbyModeOnline.h"
#include "PlatformFixture.h"
#include "engine/Device.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/tween/MyTween.h"
#include "services/AbsentMusicTracks.h"
#include "services/MusicTracks.h"
#include "services/Services.h"

namespace daifugo {
namespace {

using Entry = engine::RecordingAudioBackend::Entry;

// Music clips that arrive when the test says so. Each load is a frame task that runs until
// its clip has arrived or it has failed.
class ClipShelf : public services::AbsentMusicTracks {
 public:
  // How a load ends: with its clip, with a null answer, or with its task ending unanswered
  // (the asset bundles' way of failing).
  enum class Outcome { Clip, NullClip, Unanswered };

  // Hands out a plain pointer to this object, so the fixture has to take it out of the services
  // before the shelf is destroyed.
  void Install() { services::Services::Install(this); }
  // Only notes the request and keeps its callback; nothing is answered until the test calls
  // Arrive. Counting here lets tests tell a new load from a request that was served without one.
  engine::Task LoadClip(const std::string& name, ClipReady ready) override {
    ++loads[name];
    // The flag is shared by the waiting task and the pending entry, so it stays valid for
    // whichever of the two lasts longer.
    auto over = std::make_shared<bool>(false);
    pending[name].push_back({std::move(ready), over});
    return WaitUntilOver(over);
  }
  // Ends the waiting loads of this name in the order they were asked for. The answer is given
  // before the flag is set, so a task that ends has already delivered its clip or its null.
  // Unanswered sets the flag alone. With no load waiting the call does nothing.
  void Arrive(std::string_view name, Outcome outcome = Outcome::Clip) {
    const std::string key(name);
    // The list is taken out of the map before the callbacks run. A callback that asked for the
    // same clip again would otherwise add to the vector while the loop walks over it.
    auto loadsOfName = std::move(pending[key]);
    pending.erase(key);
    for (auto& load : loadsOfName) {
      if (outcome == Outcome::Clip) {
        load.ready(engine::AudioClip::StreamFromFile(key, "/music/" + key + ".ogg"));
      } else if (outcome == Outcome::NullClip) {
        load.ready(nullptr);
      }
      *load.over = true;
    }
  }
  // Requests per clip name. Reading a name with [] adds an entry of 0, so tests that want to see
  // that no load was made use size() or count().
  std::map<std::string, int> loads;

 private:
  struct Load {
    SoundManager::ClipReady ready;
    std::shared_ptr<bool> over;
  };
  // The flag is taken by value so that the suspended coroutine owns a share of it. The condition
  // is looked at again as frames run, so a load ends in a frame after Arrive and not inside that
  // call.
  static engine::Task WaitUntilOver(std::shared_ptr<bool> over) {
    engine::Until done([over] { return *over; });
    co_await done;
  }
  std::map<std::string, std::vector<Load>> pending;
};

class SoundManagerTest : public testing::PlatformTest {
 protected:
  // The recording back end is chosen before the manager is first asked for, and the shelf is
  // installed before music can be requested. Config is one shared instance, so it is set back to
  // its defaults here and again at the end.
  SoundManagerTest() : audio(engine::AudioSystem::Shared().UseRecordingBackend()) {
    Config::instance() = Config();
    shelf.Install();
    manager = SoundManager::Shared();
  }
  ~SoundManagerTest() override {
    // Members are destroyed after this body, so the shelf is unregistered while it still exists.
    // The cast tells the compiler which Install overload the null is for.
    services::Services::Install(static_cast<services::MusicTracks*>(nullptr));
    Config::instance() = Config();
  }
  Config& config() { return Config::instance(); }
  void Frames(int n) { app->RunFrames(n); }

  // The title music playing at soundBgm, with the back end's log cleared.
  void StartTitle() {
    SoundManager::PlayBGM(SoundManager::BGM_TITLE);
    shelf.Arrive(SoundManager::BGM_TITLE);
    Frames(1);
    // A failed ASSERT in a helper leaves only the helper, so the calling test would go on. The log
    // is cleared last, which makes a later count of 0 title starts mean that the title was never
    // restarted.
    ASSERT_EQ(audio.musicClip(), SoundManager::BGM_TITLE);
    audio.ClearLog();
  }
  // How often the back end was asked to start this music.
  int Starts(std::string_view clip) const {
    int n = 0;
    // Each comparison adds 0 or 1. Only entries since the last ClearLog are counted.
    for (const Entry& e : audio.log()) n += e.what == Entry::What::Music && e.clip == clip;
    return n;
  }
  // The volume one hears: the back end gets 0 while the source is muted.
  float Heard() const { return audio.IsMusicPlaying() ? audio.musicVolume() : 0.0f; }

  engine::RecordingAudioBackend& audio;
  ClipShelf shelf;
  SoundManager* manager = nullptr;
  std::shared_ptr<engine::AudioClip> click =
      engine::AudioClip::EffectFromBytes("click", std::vector<std::uint8_t>{1, 2, 3});
};

TEST_F(SoundManagerTest, MadeOnceWithTwoSourcesOnItsObjectAndKeptAcrossScenes) {
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->config, &Config::instance());
  EXPECT_EQ(SoundManager::Shared(), manager);
  EXPECT_TRUE(manager->object().keptAcrossSceneLoads());
  EXPECT_FALSE(manager->muteOnVoiceChat);
  const auto sources = manager->object().GetComponents<engine::AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0], manager->audioSE.get());  // the effect source first
  EXPECT_EQ(sources[1], manager->audioBGM.get());
}

TEST_F(SoundManagerTest, FirstMusicStartsLoopingAsSoonAsItArrives) {
  config().soundBgm = 0.8f;
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  // A request alone starts nothing: until the clip arrives it is merely the pending one.
  EXPECT_EQ(audio.musicClip(), "");
  EXPECT_EQ(manager->pendingClip(), SoundManager::BGM_TITLE);
  shelf.Arrive(SoundManager::BGM_TITLE);
  Frames(1);  // no fade: nothing played before
  EXPECT_EQ(audio.musicClip(), SoundManager::BGM_TITLE);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.8f);
  ASSERT_EQ(Starts(SoundManager::BGM_TITLE), 1);
  EXPECT_TRUE(audio.log().back().loop);
  EXPECT_EQ(manager->pendingClip(), "");
}

TEST_F(SoundManagerTest, TheClipAlreadyPlayingIsNotReloadedButTakesVolumeAndVoiceMute) {
  StartTitle();
  config().soundBgm = 0.3f;
  manager->muteOnVoiceChat = true;  // as stored by the voice chat, without its own refresh
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  Frames(2);
  // The single load is the one made by StartTitle.
  EXPECT_EQ(shelf.loads[std::string(SoundManager::BGM_TITLE)], 1);
  EXPECT_TRUE(audio.log().empty());  // not restarted
  EXPECT_FLOAT_EQ(manager->audioBGM->volume(), 0.3f);
  EXPECT_TRUE(manager->audioBGM->mute());
}

TEST_F(SoundManagerTest, NoMusicStartsWithTheVolumeAtZeroOrSoundOffAndPlayingMusicGoesOn) {
  StartTitle();
  // The two requests are refused for different reasons: first the volume is 0 with sound on, then
  // the volume is 1 with sound off. Neither may reach the loader or disturb the title.
  config().soundBgm = 0;
  SoundManager::PlayBGM(SoundManager::BGM_GAME_1);
  config().soundBgm = 1;
  config().sound = false;
  SoundManager::PlayBGM(SoundManager::BGM_GAME_2);
  Frames(30);
  EXPECT_EQ(shelf.loads.size(), 1u);  // only the title's own load
  EXPECT_EQ(audio.musicClip(), SoundManager::BGM_TITLE);
}

TEST_F(SoundManagerTest, SwitchingFadesTheFirstOutLinearlyOverHalfASecondThenStartsTheSecond) {
  config().soundBgm = 0.8f;
  StartTitle();
  SoundManager::PlayBGM(SoundManager::BGM_GAME_2);
  shelf.Arrive(SoundManager::BGM_GAME_2);
  // Half a second is 15 frames, so frame 5 is expected at 0.8 * 10/15 = 0.533 and frame 14 at 0.8
  // * 1/15 = 0.053. The loop stops short of the last step, after which the clip may change.
  for (int frame = 1; frame <= 14; ++frame) {
    Frames(1);
    ASSERT_EQ(audio.musicClip(), SoundManager::BGM_TITLE) << "frame " << frame;
    EXPECT_NEAR(audio.musicVolume(), 0.8f * (1 - frame / 15.0f), 1e-3) << "frame " << frame;
  }
  // Gives the number of further frames until the second clip plays, or -1 if five frames were not
  // enough, which the ASSERT below turns into a failure.
  const int more = [&] {
    for (int i = 1; i <= 5; ++i) {
      Frames(1);
      if (audio.musicClip() == SoundManager::BGM_GAME_2) return i;
    }
    return -1;
  }();
  ASSERT_GE(more, 1);
  EXPECT_LE(more, 3);  // the fade's last step, then the switch in the next frame
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.8f);  // at full soundBgm, not where the fade left it
  const std::vector<Entry>& log = audio.log();
  // Exactly one stop and one start are logged. The volume steps of the fade make no entries, so an
  // extra restart would show up here.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].what, Entry::What::StopMusic);
  EXPECT_EQ(log[1].clip, SoundManager::BGM_GAME_2);
  EXPECT_TRUE(log[1].loop);
  EXPECT_FLOAT_EQ(log[1].volume, 0.8f);
}

TEST_F(SoundManagerTest, OnlyTheLatestRequestSwitchesTheMusic) {
  using Script = std::function<void()>;
  const std::string title(SoundManager::BGM_TITLE), normal(SoundManager::BGM_GAME_1),
      friends(SoundManager::BGM_GAME_2), zenkoku(SoundManager::BGM_GAME_Rv);
  // Each script runs with the title playing at full volume and an empty log. When title is listed
  // under never, it must have kept playing: stopping and starting it again would be logged as a
  // start.
  struct Case {
    const char* name;
    Script script;
    std::string playing;             // empty: nothing plays at the end
    std::vector<std::string> never;  // clips that must not have started
  };
  const Case cases[] = {
      {"a slow clip arriving after a newer one has switched",
       [&] {
         SoundManager::PlayBGM(normal);
         SoundManager::PlayBGM(zenkoku);
         shelf.Arrive(zenkoku);
         Frames(30);
         // The older request is answered long after the newer one has won. Its late clip must be
         // dropped and must not replace the music.
         shelf.Arrive(normal);
       },
       zenkoku,
       {normal}},
      {"an overtaken clip arriving first",
       [&] {
         SoundManager::PlayBGM(normal);
         SoundManager::PlayBGM(zenkoku);
         shelf.Arrive(normal);
         // 30 frames are twice the length of a fade, so a switch wrongly begun by the overtaken
         // clip would have finished by now.
         Frames(30);
         EXPECT_EQ(audio.musicClip(), title);
         shelf.Arrive(zenkoku);
       },
       zenkoku,
       {normal}},
      {"back to the current clip while the other loads",
       [&] {
         SoundManager::PlayBGM(normal);
         // Asking for the clip that already plays withdraws the pending request, so the arrival
         // below has nothing to switch.
         SoundManager::PlayBGM(title);
         shelf.Arrive(normal);
       },
       title,
       {normal, title}},
      {"back to the current clip during the fade-out",
       [&] {
         SoundManager::PlayBGM(normal);
         shelf.Arrive(normal);
         // Five of the fifteen fade frames bring the volume to about 0.67, so the switch is
         // clearly under way but not done.
         Frames(5);
         EXPECT_LT(audio.musicVolume(), 1.0f);
         SoundManager::PlayBGM(title);
         EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);  // the fade is dropped at once
       },
       title,
       {normal, title}},
      {"a newer request during the fade-out",
       [&] {
         SoundManager::PlayBGM(normal);
         shelf.Arrive(normal);
         Frames(5);
         // Here the clip being faded to is itself overtaken. The title may fade on, but what
         // starts afterwards must be the newest clip.
         SoundManager::PlayBGM(friends);
         shelf.Arrive(friends);
       },
       friends,
       {normal}},
      {"a stop while the clip loads",
       [&] {
         SoundManager::PlayBGM(normal);
         // A stop has to cancel the pending request as well as the playing clip; otherwise the
         // arrival would start music in the silence.
         SoundManager::StopBGM();
         shelf.Arrive(normal);
       },
       "",
       {normal}},
      {"a stop during the fade-out",
       [&] {
         SoundManager::PlayBGM(normal);
         shelf.Arrive(normal);
         Frames(5);
         SoundManager::StopBGM();
       },
       "",
       {normal}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one manager. Without this stop, a case that ends on the title would leave it
    // playing, and StartTitle would have no load to answer.
    SoundManager::StopBGM();
    StartTitle();
    c.script();
    // Longer than a fade and a switch together, so the checks see the settled state.
    Frames(40);
    EXPECT_EQ(audio.musicClip(), c.playing);
    EXPECT_EQ(manager->currentClip(), c.playing);
    EXPECT_EQ(manager->pendingClip(), "");
    if (!c.playing.empty()) {
      EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
    }
    for (const std::string& clip : c.never) EXPECT_EQ(Starts(clip), 0) << clip;
    // The title is left out because its only start was cleared from the log by StartTitle.
    if (!c.playing.empty() && c.playing != title) {
      EXPECT_EQ(Starts(c.playing), 1);
    }
  }
}

TEST_F(SoundManagerTest, MusicAndASwitchUnderWayGoOnAcrossSceneLoads) {
  engine::SceneManager::Register("SoundScene", [] { engine::Object::Create("Scenery"); });
  StartTitle();
  SoundManager::PlayBGM(SoundManager::BGM_GAME_1);
  shelf.Arrive(SoundManager::BGM_GAME_1);
  // Five of fifteen frames are done when the scene changes, so the rest of the fade and the start
  // of the new clip have to happen in the next scene.
  Frames(5);  // fading out
  engine::SceneManager::LoadScene("SoundScene");
  Frames(30);
  EXPECT_EQ(SoundManager::Shared(), manager);
  EXPECT_EQ(audio.musicClip(), SoundManager::BGM_GAME_1);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
  engine::SceneManager::LoadScene("SoundScene");
  Frames(2);
  EXPECT_EQ(audio.musicClip(), SoundManager::BGM_GAME_1);
  EXPECT_EQ(Starts(SoundManager::BGM_GAME_1), 1);
}

TEST_F(SoundManagerTest, AClipAskedForAgainWhileItLoadsIsLoadedOnce) {
  SoundManager::PlayBGM(SoundManager::BGM_GAME_1);
  // The second request finds the same clip pending and joins that load. A second load could answer
  // twice and start the music twice.
  SoundManager::PlayBGM(SoundManager::BGM_GAME_1);
  EXPECT_EQ(shelf.loads[std::string(SoundManager::BGM_GAME_1)], 1);
  shelf.Arrive(SoundManager::BGM_GAME_1);
  Frames(2);
  EXPECT_EQ(Starts(SoundManager::BGM_GAME_1), 1);
}

TEST_F(SoundManagerTest, AClipThatFailsToLoadLeavesTheMusicPlayingAndMayBeAskedForAgain) {
  StartTitle();
  int expectedLoads = 0;
  // A null answer and a task that ends without an answer have to leave the same state. Noticing
  // the second needs a watch on the task itself, as the callback is never called.
  for (auto outcome : {ClipShelf::Outcome::NullClip, ClipShelf::Outcome::Unanswered}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    SoundManager::PlayBGM(SoundManager::BGM_GAME_1);
    shelf.Arrive(SoundManager::BGM_GAME_1, outcome);
    Frames(30);
    EXPECT_EQ(audio.musicClip(), SoundManager::BGM_TITLE);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);  // no fade for a clip that never came
    // The failed name must not stay pending, or the next request for it would be taken for one
    // still loading and never reach the loader.
    EXPECT_EQ(manager->pendingClip(), "");
    // The macro evaluates its arguments once, so the expected count goes to 1 in the first round
    // and to 2 in the second.
    EXPECT_EQ(shelf.loads[std::string(SoundManager::BGM_GAME_1)], expectedLoads += 1);
  }
  SoundManager::PlayBGM(SoundManager::BGM_GAME_1);  // asked for again: a new load
  shelf.Arrive(SoundManager::BGM_GAME_1);
  Frames(30);
  EXPECT_EQ(audio.musicClip(), SoundManager::BGM_GAME_1);
}

TEST_F(SoundManagerTest, MusicFollowsTheOptionsScreensSettingChanges) {
  StartTitle();
  // The volume slider: the screen asks for its music again, which takes the new volume.
  config().soundBgm = 0.4f;
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  EXPECT_FLOAT_EQ(Heard(), 0.4f);
  // Sound off: the screen mutes the music; asking for music changes nothing.
  config().sound = false;
  // Muting keeps the clip loaded and current. The title can therefore come back later without a
  // new load or start, as the two counts at the end show.
  SoundManager::MuteBGM(true);
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  SoundManager::PlayBGM(SoundManager::BGM_GAME_1);
  Frames(30);
  EXPECT_FLOAT_EQ(Heard(), 0.0f);
  EXPECT_EQ(shelf.loads.count(std::string(SoundManager::BGM_GAME_1)), 0u);
  // Sound on again: the same music comes back at its volume, never restarted.
  config().sound = true;
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  EXPECT_FLOAT_EQ(Heard(), 0.4f);
  // Volume to 0 mutes; voice chat ending does not bring it back.
  config().soundBgm = 0;
  SoundManager::MuteBGM(true);
  // The end of voice chat must not simply unmute: the volume setting of 0 still keeps the music
  // silent.
  manager->SetMuteOnVoiceChat(false);
  EXPECT_FLOAT_EQ(Heard(), 0.0f);
  config().soundBgm = 0.7f;
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  EXPECT_FLOAT_EQ(Heard(), 0.7f);
  EXPECT_EQ(Starts(SoundManager::BGM_TITLE), 0);
  EXPECT_EQ(shelf.loads[std::string(SoundManager::BGM_TITLE)], 1);
}

TEST_F(SoundManagerTest, AClipArrivingAfterSoundWasSwitchedOffStartsMuted) {
  SoundManager::PlayBGM(SoundManager::BGM_GAME_1);
  // Switching the sound off does not cancel a load that is under way. The clip starts muted, so
  // switching the sound on again needs only an unmute and the start count stays at 1.
  config().sound = false;  // the options screen, while the clip still loads
  SoundManager::MuteBGM(true);
  shelf.Arrive(SoundManager::BGM_GAME_1);
  Frames(2);
  EXPECT_EQ(audio.musicClip(), SoundManager::BGM_GAME_1);
  EXPECT_FLOAT_EQ(Heard(), 0.0f);
  config().sound = true;
  SoundManager::PlayBGM(SoundManager::BGM_GAME_1);
  EXPECT_FLOAT_EQ(Heard(), 1.0f);
  EXPECT_EQ(Starts(SoundManager::BGM_GAME_1), 1);
}

TEST_F(SoundManagerTest, AClipArrivingDuringVoiceChatStartsMuted) {
  // Voice chat, unlike the sound setting, does not refuse the request: the clip loads and starts
  // muted, and is heard as soon as the chat ends.
  manager->SetMuteOnVoiceChat(true);
  SoundManager::PlayBGM(SoundManager::BGM_GAME_2);
  shelf.Arrive(SoundManager::BGM_GAME_2);
  Frames(1);
  EXPECT_EQ(audio.musicClip(), SoundManager::BGM_GAME_2);
  EXPECT_FLOAT_EQ(Heard(), 0.0f);
  manager->SetMuteOnVoiceChat(false);
  EXPECT_FLOAT_EQ(Heard(), 1.0f);
}

TEST_F(SoundManagerTest, WithoutALoaderTheMusicFolderIsRead) {
  // Takes the shelf out again, so the manager has to find the clip by itself. A name without a
  // track gives one warning and leaves the title playing.
  services::Services::Install(static_cast<services::MusicTracks*>(nullptr));
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  Frames(1);
  EXPECT_EQ(audio.musicClip(), SoundManager::BGM_TITLE);  // the generated track
  SoundManager::PlayBGM("no_such_track");
  Frames(30);
  EXPECT_EQ(audio.musicClip(), SoundManager::BGM_TITLE);
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);  // errors would end online play
}

TEST_F(SoundManagerTest, EffectsFollowTheSettingsAndVoiceChat) {
  struct Case {
    bool sound;
    float soundSe;
    bool voiceMute;
    bool plays;
  };
  // An effect needs sound on, a volume above 0 and no voice mute. Cases three to five break one
  // condition each, and the last breaks all of them.
  const Case cases[] = {{true, 0.5f, false, true},   {true, 1.0f, false, true},
                        {false, 0.5f, false, false}, {true, 0.0f, false, false},
                        {true, 0.5f, true, false},   {false, 0.0f, true, false}};
  for (const Case& c : cases) {
    config().sound = c.sound;
    config().soundSe = c.soundSe;
    manager->SetMuteOnVoiceChat(c.voiceMute);
    // Cleared after the settings are applied, so the last entry can only come from the PlaySe
    // below. The empty check must come first, as back() on an empty log is undefined.
    audio.ClearLog();
    SoundManager::PlaySe(click);
    const bool played = !audio.log().empty() && audio.log().back().what == Entry::What::Effect;
    EXPECT_EQ(played, c.plays) << c.sound << " " << c.soundSe << " " << c.voiceMute;
    if (played) {
      EXPECT_FLOAT_EQ(audio.log().back().volume, c.soundSe);
    }
  }
}

TEST_F(SoundManagerTest, EffectsPlayOverEachOtherAndLeaveTheMusicAlone) {
  StartTitle();
  SoundManager::PlaySe(click);
  SoundManager::PlaySe(click);
  // A null clip is ignored without an entry, so the log below holds just the two clicks.
  SoundManager::PlaySe(nullptr);
  ASSERT_EQ(audio.log().size(), 2u);
  EXPECT_EQ(audio.log()[0].what, Entry::What::Effect);
  EXPECT_EQ(audio.log()[1].what, Entry::What::Effect);  // the first was not stopped
  EXPECT_EQ(audio.musicClip(), SoundManager::BGM_TITLE);
}

TEST_F(SoundManagerTest, VibrationFollowsItsSettingVoiceChatAndTheLobbyMode) {
  struct Case {
    bool vibration;
    bool voiceMute;
    bool friendsMode;
    bool vibrates;
  };
  const Case cases[] = {{true, false, false, true},
                        {false, false, false, false},
                        {true, true, false, false},
                        {true, false, true, false}};  // friends mode, voice chat off or not
  for (const Case& c : cases) {
    config().vibration = c.vibration;
    manager->SetMuteOnVoiceChat(c.voiceMute);
    // Lives until the end of the loop body, so the lobby mode is in place while Vibrate runs and
    // each case sets up its own.
    testing::LobbyModeOnline online(c.friendsMode ? services::LobbyMode::Friends
                                                  : services::LobbyMode::Zenkoku);
    // The device's counter runs on from case to case, so only the difference made by this call is
    // compared.
    const int before = engine::Device::vibrationCount();
    SoundManager::Vibrate();
    EXPECT_EQ(engine::Device::vibrationCount() - before, c.vibrates ? 1 : 0)
        << c.vibration << " " << c.voiceMute << " " << c.friendsMode;
  }
}

TEST_F(SoundManagerTest, VoiceChatSilencesMusicEffectsAndClicksAndLeavingRestoresThem) {
  config().soundSe = 0.6f;
  // The effect volume was written straight into the config, so the click volume has to be brought
  // up to date by hand.
  manager->SyncUiSound();
  SoundManager::PlayBGM(SoundManager::BGM_GAME_2);
  shelf.Arrive(SoundManager::BGM_GAME_2);
  Frames(1);
  manager->SetMuteOnVoiceChat(true);
  EXPECT_FLOAT_EQ(Heard(), 0.0f);
  EXPECT_FLOAT_EQ(SoundManager::uiClickVolume(), 0.0f);
  manager->SetMuteOnVoiceChat(false);
  EXPECT_FLOAT_EQ(Heard(), 1.0f);
  EXPECT_FLOAT_EQ(SoundManager::uiClickVolume(), 0.6f);

  // Going in and out of voice chat works from the current settings instead of restoring what was
  // heard before: sound is now off, so music and clicks stay at 0.
  config().sound = false;  // the settings still mute music and clicks after the room is left
  manager->SetMuteOnVoiceChat(true);
  manager->SetMuteOnVoiceChat(false);
  EXPECT_FLOAT_EQ(Heard(), 0.0f);
  EXPECT_FLOAT_EQ(SoundManager::uiClickVolume(), 0.0f);
}

TEST_F(SoundManagerTest, StopAndMute) {
  StartTitle();
  SoundManager::MuteBGM(true);
  EXPECT_FLOAT_EQ(Heard(), 0.0f);
  SoundManager::MuteBGM(false);
  EXPECT_FLOAT_EQ(Heard(), 1.0f);
  SoundManager::StopBGM();
  EXPECT_EQ(audio.musicClip(), "");
  EXPECT_EQ(manager->currentClip(), "");
  // After a stop there is no current clip, so the title counts as new and is loaded a second time.
  // After a mute it would have been kept.
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);  // loads again after a stop
  EXPECT_EQ(shelf.loads[std::string(SoundManager::BGM_TITLE)], 2);
}

TEST_F(SoundManagerTest, FadeBgmIsATweenOnTheManagerAndANewerFadeReplacesTheOlder) {
  StartTitle();
  int firstDone = 0, secondDone = 0;
  // The first argument is the length in seconds and the second the target volume. One second is 30
  // frames, so after 15 of them the volume is halfway, at 0.5.
  manager->FadeBgm(1.0f, 0.0f, [&] { ++firstDone; });
  Frames(15);
  ASSERT_NE(manager->object().GetComponent<MyTween>(), nullptr);
  EXPECT_TRUE(manager->object().GetComponent<MyTween>()->isRunning());
  EXPECT_NEAR(audio.musicVolume(), 0.5f, 1e-3);
  // Starts from the current 0.5 and takes 15 frames to 0.25, so after 8 frames the volume is 0.5 -
  // 0.25 * 8/15 = 0.367. Ten more frames carry it past the end.
  manager->FadeBgm(0.5f, 0.25f, [&] { ++secondDone; });  // from where the first left it
  Frames(8);
  EXPECT_NEAR(audio.musicVolume(), 0.5f - 0.25f * 8 / 15.0f, 1e-3);
  Frames(10);
  // A replaced fade never calls its callback, so code that must run in any case cannot rely on it.
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.25f);
  EXPECT_EQ(audio.musicClip(), SoundManager::BGM_TITLE);  // a fade never stops the music
}

}  // namespace
}  // namespace daifugo
