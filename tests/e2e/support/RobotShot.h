#pragma once
// A robot's step picture compared with its committed one, the whole screen with its banners
// drawn: the local ad server hands out one network and one promoted app, so their pictures
// are the same on every run.

#include <filesystem>
#include <string>

#include "GoldenImage.h"
#include "ScreenList.h"
#include "engine/render/Texture.h"

namespace e2e {

inline void ExpectShotLikeGolden(const std::filesystem::path& shotFile, const std::string& name) {
  std::string error;
  const auto shot = engine::Texture::FromFile(shotFile.string(), &error);
  ASSERT_TRUE(shot) << "no picture " << shotFile << ": " << error;
  daifugo::testing::ExpectLikeGolden(*shot, daifugo::testing::GoldenScreensDir(), name,
                                     daifugo::testing::SnapshotsDir());
}

}  // namespace e2e
