#pragma once
// A robot's step picture compared with its committed one: the banner strips at the top and
// the bottom, whose ad network and creative the ad server picks at random, are blanked first.

#include <filesystem>
#include <string>

#include "GoldenImage.h"
#include "ScreenList.h"
#include "engine/render/Texture.h"

namespace e2e {

constexpr int kBannerRows = 100;

inline void BlankBanners(engine::Texture& shot) {
  for (int y = 0; y < shot.height(); ++y) {
    if (y >= kBannerRows && y < shot.height() - kBannerRows) continue;
    for (int x = 0; x < shot.width(); ++x) shot.Set(x, y, 0xFF000000u);
  }
}

inline void ExpectShotLikeGolden(const std::filesystem::path& shotFile, const std::string& name) {
  std::string error;
  const auto shot = engine::Texture::FromFile(shotFile.string(), &error);
  ASSERT_TRUE(shot) << "no picture " << shotFile << ": " << error;
  BlankBanners(*shot);
  daifugo::testing::ExpectLikeGolden(*shot, daifugo::testing::GoldenScreensDir(), name,
                                     daifugo::testing::SnapshotsDir());
}

}  // namespace e2e
