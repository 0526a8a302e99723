/*
 * Loads atlases, effects and music by plain name from the built asset folder and checks that names
 * which could leave that folder are refused. The fixture points the DAIFUGO_ASSETS variable at the
 * build's output, which AssetFolder::Root then returns, and clears it after each test. Without
 * built art the fixture's tests are skipped, while the name checks use no fixture and run
 * regardless.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/render/AssetFolder.h"
#include "engine/render/BitmapFont.h"

namespace engine {
namespace {

const std::string kBuildAssets = std::string(DAIFUGO_BINARY_DIR) + "/assets";

class RenderAssetFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, but TearDown still runs; unsetting a
    // variable that was not set does no harm.
    if (!std::filesystem::is_directory(kBuildAssets + "/atlas")) GTEST_SKIP() << "no built art";
    setenv("DAIFUGO_ASSETS", kBuildAssets.c_str(), 1);
  }
  void TearDown() override { unsetenv("DAIFUGO_ASSETS"); }
};

TEST_F(RenderAssetFolder, LoadsTheProjectsAtlasesOnceAndTheirSprites) {
  EXPECT_EQ(AssetFolder::Root(), kBuildAssets);
  std::string error;
  auto cards = AssetFolder::LoadAtlas("cards", &error);
  ASSERT_TRUE(cards) << error;
  for (const char* name : {"S01", "H13", "D02", "C10", "JK", "card_reverse"})
    EXPECT_NE(cards->Find(name), nullptr) << name;
  // Compares pointers: while cards holds the atlas, a second load returns the same object.
  EXPECT_EQ(AssetFolder::LoadAtlas("cards"), cards);  // shared while held
  auto digits = AssetFolder::LoadAtlas("font_bronze", &error);
  ASSERT_TRUE(digits) << error;
  BitmapFont font(digits);
  EXPECT_GT(font.Width("12"), 0);
  EXPECT_FALSE(AssetFolder::LoadAtlas("no_such_atlas", &error));
}

TEST_F(RenderAssetFolder, SoundsAndMusicByName) {
  auto se = SoundLibrary::Effect("fan_end");
  ASSERT_TRUE(se);
  EXPECT_EQ(se->kind(), AudioClip::Kind::Effect);
  EXPECT_GT(se->lengthSeconds(), 0.0);
  auto bgm = SoundLibrary::Music("bgm_title_menu");
  ASSERT_TRUE(bgm);
  EXPECT_EQ(bgm->kind(), AudioClip::Kind::Stream);
  RecordingAudioBackend backend;
  AudioSource source(&backend);
  source.clip = bgm;
  source.loop = true;
  source.Play();
  EXPECT_EQ(backend.musicClip(), "bgm_title_menu");
  EXPECT_FALSE(SoundLibrary::Effect("nothing_here"));
}

TEST(RenderAssetNames, UnsafeNamesAreRefused) {
  for (const char* bad : {"", ".", "..", "../etc/passwd", "a/b", "a\\b", "x..y", "tab\t"})
    EXPECT_FALSE(AssetFolder::IsSafeName(bad)) << bad;
  for (const char* good : {"cards", "_12bomber", "font_bronze", "bgm_title_menu"})
    EXPECT_TRUE(AssetFolder::IsSafeName(good)) << good;
  std::string error;
  // The loaders themselves must refuse such names, not only the checking function.
  EXPECT_FALSE(AssetFolder::LoadAtlas("../atlas/cards", &error));
  EXPECT_FALSE(SoundLibrary::Effect("../sound/fan_end"));
}

}  // namespace
}  // namespace engine
