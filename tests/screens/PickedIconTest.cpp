/*
 * Checks how the bytes of a picked picture become icon bytes. Pictures of one colour are made in
 * memory, encoded as PNG, put through Normalize and decoded again to compare size and colour;
 * bytes that cannot be decoded must give no result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "screens/PickedIcon.h"

namespace daifugo {
namespace {

std::vector<std::uint8_t> Png(int width, int height, std::uint32_t fill) {
  return engine::Texture(width, height, fill).EncodePng();
}

TEST(PickedIconTest, PicturesAreScaledToFitTheIconAndEncodedAgain) {
  // The longer side is brought down to 256 and the other follows in proportion: 600x300 gives 300
  // * 256 / 600 = 128. Smaller pictures keep their size, and 4000x1 keeps a height of 1 where the
  // proportion would round to 0.
  const struct {
    int width;
    int height;
    int fittedWidth;
    int fittedHeight;
  } cases[] = {{64, 64, 64, 64},
               {256, 256, 256, 256},
               {600, 300, 256, 128},
               {300, 1200, 64, 256},
               {4000, 1, 256, 1}};
  for (const auto& c : cases) {
    const std::optional<std::vector<std::uint8_t>> fitted =
        PickedIcon::Normalize(Png(c.width, c.height, 0xFF336699));
    ASSERT_TRUE(fitted) << c.width << "x" << c.height;
    const auto picture = engine::Texture::FromImageBytes(*fitted);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), c.fittedWidth);
    EXPECT_EQ(picture->height(), c.fittedHeight);
    EXPECT_EQ(picture->At(0, 0), 0xFF336699u);
  }
}

TEST(PickedIconTest, BytesThatAreNoPictureLeaveNothing) {
  std::vector<std::uint8_t> cut = Png(32, 32, 0xFFFFFFFF);
  // Half of a real PNG still starts like a picture, so this fails in the data and not at the
  // signature.
  cut.resize(cut.size() / 2);
  for (const std::vector<std::uint8_t>& bytes :
       {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{'n', 'o', 't'}, cut}) {
    EXPECT_FALSE(PickedIcon::Normalize(bytes)) << bytes.size();
  }
}

}  // namespace
}  // namespace daifugo
