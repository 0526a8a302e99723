/*
 * Checks sound playback at three levels: a source on a recording backend, the real audio system
 * with whatever device the machine has, and sources attached to engine objects. The recording
 * backend logs what it is told and moves its voices on only through Advance, so clip ends are
 * tested without waiting. Effect clips play as voices, while stream clips go to the backend's
 * music.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {
namespace {

using What = RecordingAudioBackend::Entry::What;

TEST(AudioSource, PlayLoopVolumeMuteAndStop) {
  RecordingAudioBackend backend;
  AudioSource source(&backend);
  source.clip = AudioClip::EffectFromBytes("se_touch", {});
  // The length is set by hand because the clip has no bytes to take it from; the 0.6 s advance
  // below then passes its end.
  source.clip->SetLengthSeconds(0.5);
  source.SetVolume(0.8f);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  ASSERT_EQ(backend.log().size(), 1u);
  EXPECT_EQ(backend.log()[0].clip, "se_touch");
  EXPECT_FLOAT_EQ(backend.log()[0].volume, 0.8f);
  backend.Advance(0.6);
  EXPECT_FALSE(source.isPlaying());  // a clip of 0.5 s ends by itself

  source.loop = true;
  source.Play();
  source.SetMute(true);
  // Twenty lengths of the 0.5 s clip, so only looping can keep it playing.
  backend.Advance(10);
  EXPECT_TRUE(source.isPlaying());  // loops play on, muted
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(backend.log().back().what, What::StopVoice);
}

TEST(AudioSource, OneShotsOverlapAndStreamsUseTheMusic) {
  RecordingAudioBackend backend;
  AudioSource se(&backend);
  se.SetVolume(0.5f);
  auto clip = AudioClip::EffectFromBytes("se_card", {});
  se.PlayOneShot(clip);
  // The call's own scale multiplies the source's volume: 0.5 * 0.5 gives the 0.25 expected below.
  se.PlayOneShot(clip, 0.5f);
  ASSERT_EQ(backend.log().size(), 2u);
  EXPECT_FLOAT_EQ(backend.log()[1].volume, 0.25f);
  EXPECT_FALSE(se.isPlaying());  // one-shots are not the source's own clip

  AudioSource bgm(&backend);
  bgm.clip = AudioClip::StreamFromFile("bgm_title_menu", "/nonexistent.ogg");
  bgm.loop = true;
  bgm.Play();
  EXPECT_TRUE(bgm.isPlaying());
  EXPECT_EQ(backend.musicClip(), "bgm_title_menu");
  // Set while the music plays: the change must reach the backend at once, without another Play.
  bgm.SetVolume(0.3f);
  EXPECT_FLOAT_EQ(backend.musicVolume(), 0.3f);
  bgm.Stop();
  EXPECT_FALSE(backend.IsMusicPlaying());
}

TEST(AudioSystem, DummyDriverOrNoDeviceNeverFails) {
  AudioSystem system;
  AudioBackend& backend = system.backend();  // SDL_mixer on the dummy driver, or silent
  AudioSource source(&backend);
  source.clip = AudioClip::EffectFromBytes("broken", {1, 2, 3});
  source.Play();  // undecodable bytes raise nothing
  // Which backend comes up depends on the machine, so the playing state is checked only when it is
  // not silent.
  if (!backend.silent()) {
    EXPECT_FALSE(source.isPlaying());  // and SDL_mixer plays nothing
  }
  // Stop after a Play that started nothing, and Shutdown while a source still points at the
  // backend, must both pass quietly.
  source.Stop();
  system.Shutdown();
}

}  // namespace
}  // namespace engine

namespace enginetest {
namespace {

class AudioComponentTest : public EngineTest {};

TEST_F(AudioComponentTest, SourcesLiveOnObjectsAndStopWhenSwitchedOff) {
  engine::RecordingAudioBackend backend;
  engine::Object* o = engine::Object::Create("SoundManager");
  // Two sources share one object and one backend, so a single SetActive(false) has to stop both
  // the voice and the music.
  auto* se = o->AddComponent<engine::AudioSource>(&backend);
  auto* bgm = o->AddComponent<engine::AudioSource>(&backend);
  bgm->clip = engine::AudioClip::StreamFromFile("bgm_game02", "/nonexistent.wav");
  bgm->loop = true;
  bgm->Play();
  se->clip = engine::AudioClip::EffectFromBytes("se", {});
  se->Play();
  EXPECT_TRUE(bgm->isPlaying());
  EXPECT_TRUE(se->isPlaying());
  o->SetActive(false);
  EXPECT_FALSE(bgm->isPlaying());
  EXPECT_FALSE(se->isPlaying());
  // Music is started afresh so that the check at the end shows the effect of Destroy, not of the
  // earlier switch-off.
  o->SetActive(true);
  bgm->Play();
  engine::Object::Destroy(o);
  app->RunFrame();  // freed at the end of the frame: the music stops with it
  EXPECT_FALSE(backend.IsMusicPlaying());
}

}  // namespace
}  // namespace enginetest
