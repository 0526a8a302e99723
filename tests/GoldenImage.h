// Compares a headless frame with a committed picture under a small tolerance (other font
// rasterisers draw text a little differently): at most 0.5 % of the pixels may differ by more
// than 24 in a colour channel. The frame is also saved in the build folder for a look (or in
// the folder given), and DAIFUGO_UPDATE_GOLDEN=1 writes the committed picture anew (look at it
// before committing). A frame unlike its picture leaves a difference image beside the look:
// the differing pixels red over a faded copy of the frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Texture.h"

namespace daifugo::testing {

// The largest difference of a colour channel between two pixels.
inline int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift : {0, 8, 16}) {
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                     static_cast<int>((b >> shift) & 0xFF)));
  }
  return worst;
}

inline bool UpdatingGoldens() {
  const char* update = std::getenv("DAIFUGO_UPDATE_GOLDEN");
  return update && std::string(update) == "1";
}

inline void ExpectLikeGolden(const engine::Texture& frame, const std::string& goldenDir,
                             const std::string& name,
                             const std::string& lookDir = std::string(DAIFUGO_BINARY_DIR) + "/") {
  const std::string golden = goldenDir + name;
  const std::string look = lookDir + name;
  std::filesystem::create_directories(lookDir);
  frame.SavePng(look);
  if (UpdatingGoldens()) {
    std::filesystem::create_directories(goldenDir);
    ASSERT_TRUE(frame.SavePng(golden));
    GTEST_SKIP() << "wrote " << golden;
  }
  std::string error;
  auto expected = engine::Texture::FromFile(golden, &error);
  ASSERT_TRUE(expected) << error << " (DAIFUGO_UPDATE_GOLDEN=1 writes it)";
  ASSERT_EQ(expected->width(), frame.width());
  ASSERT_EQ(expected->height(), frame.height());
  engine::Texture difference(frame.width(), frame.height(), 0xFF000000u);
  int differing = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const std::uint32_t a = frame.At(x, y);
      const bool differs = ChannelDistance(a, expected->At(x, y)) > 24;
      differing += differs;
      difference.Set(x, y, differs ? 0xFFFF0000u : 0xFF000000u | ((a >> 2) & 0x003F3F3Fu));
    }
  }
  const bool alike = differing <= 0.005 * frame.width() * frame.height();
  const std::string diff = lookDir + "diff-" + name;
  if (!alike) difference.SavePng(diff);
  EXPECT_TRUE(alike) << differing << " pixels differ; see " << look << " and " << diff;
}

}  // namespace daifugo::testing
