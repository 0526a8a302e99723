/*
 * Checks the sprite list parser, loading an atlas from a PNG with its text file, and decoding
 * images from memory. Each line of the list gives a name and a rectangle, optionally followed by a
 * border of four numbers. Failures return false or an empty result and put the reason into the
 * error string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Atlas.h"

namespace engine {
namespace {

TEST(RenderAtlas, ParsesSpritesInOrderWithBorders) {
  Atlas atlas("cards");
  std::string error;
  // The input mixes a Windows line end with an empty line; neither may add a sprite or spoil the
  // last number.
  ASSERT_TRUE(atlas.ParseSpriteList("S01 0 0 10 20\r\n\nframe 10 0 30 30 border 4 5 6 7\n", &error))
      << error;
  EXPECT_EQ(atlas.spriteNames(), (std::vector<std::string>{"S01", "frame"}));
  const AtlasSprite* frame = atlas.Find("frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->rect, (RectI{10, 0, 30, 30}));
  EXPECT_EQ(frame->border, (SpriteBorder{4, 5, 6, 7}));
  EXPECT_EQ(atlas.Find("nope"), nullptr);
}

TEST(RenderAtlas, RejectsBadLines) {
  // In order: a number missing, a word for a number, a negative position, an unknown keyword, a
  // border one value short and a size too large.
  for (const char* bad : {"a 1 2 3", "a 1 2 3 x", "a -1 0 1 1", "a 0 0 1 1 edge 1 1 1 1",
                          "a 0 0 1 1 border 1 1 1", "a 0 0 99999999 1"}) {
    Atlas atlas("x");
    std::string error;
    EXPECT_FALSE(atlas.ParseSpriteList(bad, &error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos);
  }
}

TEST(RenderAtlas, LoadsPngAndTextAndTakesANewTexture) {
  auto dir = std::filesystem::temp_directory_path() / "render_atlas_test";
  std::filesystem::create_directories(dir);
  Texture tex(4, 2, 0xFF00FF00);
  ASSERT_TRUE(tex.SavePng((dir / "t.png").string()));
  std::ofstream((dir / "t.atlas").string()) << "a 0 0 2 2\nb 2 0 2 2\n";
  std::string error;
  auto atlas = Atlas::Load(dir.string(), "t", &error);
  ASSERT_TRUE(atlas) << error;
  EXPECT_EQ(atlas->texture()->width(), 4);
  // (3, 1) is the last texel of the 4 by 2 picture, so a wrong width or row order would read
  // outside it.
  EXPECT_EQ(atlas->texture()->At(3, 1), 0xFF00FF00u);
  atlas->SetTexture(std::make_shared<Texture>(8, 8));
  EXPECT_EQ(atlas->texture()->width(), 8);
  EXPECT_FALSE(Atlas::Load(dir.string(), "missing", &error));
  std::filesystem::remove_all(dir);
}

TEST(RenderTexture, RejectsGarbageImageBytes) {
  std::vector<std::uint8_t> junk(64, 0x42);
  std::string error;
  EXPECT_FALSE(Texture::FromImageBytes(junk, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Texture::FromImageBytes({}, &error));
  // A PNG header that claims a picture of 100000 × 100000 is refused before any decoding.
  std::vector<std::uint8_t> forged = {0x89, 'P', 'N',  'G',  '\r', '\n', 0x1A, '\n',
                                      0,    0,   0,    13,   'I',  'H',  'D',  'R',
                                      0,    1,   0x86, 0xA0, 0,    1,    0x86, 0xA0};
  EXPECT_FALSE(Texture::FromImageBytes(forged, &error));
  // The bytes end right after the size, so decoding would fail anyway; the message proves that the
  // size check refused them.
  EXPECT_NE(error.find("acceptable size"), std::string::npos);
  // A real small PNG decodes.
  std::string path = ::testing::TempDir() + "/tiny.png";
  ASSERT_TRUE(Texture(3, 2, 0xFF112233).SavePng(path));
  // Binary mode keeps line-end bytes in the PNG from being translated on some platforms.
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), {});
  auto tiny = Texture::FromImageBytes(png, &error);
  ASSERT_TRUE(tiny) << error;
  EXPECT_EQ(tiny->At(2, 1), 0xFF112233u);
}

}  // namespace
}  // namespace engine
