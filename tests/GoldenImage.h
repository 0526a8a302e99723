// Compares a headless frame with a committed picture under a small tolerance (other font
// rasterisers draw text a little differently): at most 0.5 % of the pixels may differ by more
// than 24 in a colour channel. The frame is also saved in the build folder for a look, and
// DAIFUGO_UPDATE_GOLDEN=1 writes the committed picture anew (look at it before committing).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Texture.h"

namespace daifugo::testing {

inline void ExpectLikeGolden(const engine::Texture& frame, const std::string& goldenDir,
                             const std::string& name) {
  const std::string golden = goldenDir + name;
  const std::string look = std::string(DAIFUGO_BINARY_DIR) + "/" + name;
  frame.SavePng(look);
  const char* update = std::getenv("DAIFUGO_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(goldenDir);
    ASSERT_TRUE(frame.SavePng(golden));
    GTEST_SKIP() << "wrote " << golden;
  }
  std::string error;
  auto expected = engine::Texture::FromFile(golden, &error);
  ASSERT_TRUE(expected) << error;
  ASSERT_EQ(expected->width(), frame.width());
  ASSERT_EQ(expected->height(), frame.height());
  int differing = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const std::uint32_t a = frame.At(x, y), b = expected->At(x, y);
      int worst = 0;
      for (int shift : {0, 8, 16}) {
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                         static_cast<int>((b >> shift) & 0xFF)));
      }
      differing += worst > 24;
    }
  }
  EXPECT_LE(differing, 0.005 * frame.width() * frame.height()) << "see " << look;
}

}  // namespace daifugo::testing
