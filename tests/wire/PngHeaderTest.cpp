/*
 * Checks that ReadWhole takes an intact PNG and refuses one that is cut, damaged or followed by
 * other bytes, while ReadSize still accepts each of those. The bad files are all derived from one
 * good 20 by 20 picture.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "PngBytes.h"
#include "wire/PngHeader.h"

namespace engine::net::wire {
namespace {

std::string Png(int side) {
  std::vector<png_byte> pixels(static_cast<std::size_t>(side) * side * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<png_byte>(i * 7);
  return daifugo::testing::PngBytes(side, pixels);
}

TEST(PngHeader, OnlyAWholePictureIsTakenWhereTheHeaderAloneWould) {
  const std::string good = Png(20);
  std::uint32_t width = 0, height = 0;
  ASSERT_TRUE(PngHeader::ReadWhole(good, &width, &height));
  EXPECT_EQ(width, 20u);
  EXPECT_EQ(height, 20u);

  std::string badPixels = good;
  // PNG chunks carry a CRC, so a single flipped bit is enough to be noticed.
  badPixels[good.size() / 2] = static_cast<char>(badPixels[good.size() / 2] ^ 0x40);
  std::string hugeChunk = good;
  // Offset 33 follows the 8-byte signature and the 25-byte IHDR chunk. Chunk lengths are
  // big-endian, so 0x7f in the top byte declares about 2 GB.
  hugeChunk[33] = '\x7f';  // the length of the chunk after IHDR
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a byte after IEND", good + "x"},
      {"a page after IEND", good + "<html><body>login</body></html>"},
      {"cut before IEND", good.substr(0, good.size() - 12)},
      {"cut in the pixels", good.substr(0, good.size() / 2)},
      {"the header only", good.substr(0, 33)},
      {"damaged pixels", badPixels},
      {"a chunk longer than the file", hugeChunk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(PngHeader::ReadSize(c.bytes, &width, &height));
    EXPECT_FALSE(PngHeader::ReadWhole(c.bytes, &width, &height));
  }
}

}  // namespace
}  // namespace engine::net::wire
