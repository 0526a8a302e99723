#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/BilinearSampler.h"

namespace engine::bilinear {
namespace {

// What a texture is made of: the share of clear and of half-transparent texels, and how many
// texels in a row share a colour (so that four neighbours are often the same).
struct TextureKind {
  std::string name;
  double clear, translucent;
  int runLength;
};

// How the rows of a quad walk the texture: the largest scale (texels per pixel), whether the
// quad is turned, and how far outside the source rectangle it starts (texels).
struct QuadKind {
  std::string name;
  float maxScale;
  bool turned;
  float overhang;
};

Texture RandomTexture(const TextureKind& kind, std::mt19937& rng) {
  std::uniform_int_distribution<int> side(1, 40);
  Texture t(side(rng), side(rng));
  std::uniform_real_distribution<double> unit(0, 1);
  std::uint32_t color = 0;
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) {
      if ((y * t.width() + x) % kind.runLength == 0) {
        const double pick = unit(rng);
        const std::uint32_t alpha = pick < kind.clear                      ? 0
                                    : pick < kind.clear + kind.translucent ? rng() & 0xFF
                                                                           : 0xFF;
        color = (alpha << 24) | (rng() & 0xFFFFFF);
      }
      t.Set(x, y, color);
    }
  }
  return t;
}

// A source rectangle inside the texture, as a grid.
TexelGrid RandomGrid(const Texture& t, std::mt19937& rng) {
  auto within = [&rng](int size) {
    std::uniform_int_distribution<int> at(0, size - 1);
    int a = at(rng), b = at(rng);
    return std::pair{std::min(a, b), std::max(a, b)};
  };
  const auto [x0, x1] = within(t.width());
  const auto [y0, y1] = within(t.height());
  return GridOf(t, x0, y0, x1, y1);
}

// A row of a random quad over the grid: a start near the grid and a step per pixel.
RowWalk RandomWalk(const TexelGrid& grid, const QuadKind& kind, std::mt19937& rng) {
  std::uniform_real_distribution<float> unit(0, 1);
  const float scale = kind.maxScale * (0.05f + unit(rng));
  const float angle = kind.turned ? unit(rng) * 6.2832f : (rng() % 2) * 3.14159f;
  auto fixed = [](float texels) { return static_cast<std::int64_t>(texels * 65536.0f); };
  auto start = [&](int lo, int hi) {
    return fixed(lo - kind.overhang + unit(rng) * (hi - lo + 1 + 2 * kind.overhang));
  };
  return {start(grid.x0, grid.x1), start(grid.y0, grid.y1), fixed(std::cos(angle) * scale),
          kind.turned ? fixed(std::sin(angle) * scale) : 0};
}

Tint RandomTint(std::mt19937& rng) {
  if (rng() % 2) return ToTint(Color::White());
  std::uniform_real_distribution<float> unit(0, 1);
  return ToTint({unit(rng), unit(rng), unit(rng), unit(rng)});
}

TEST(RenderBilinearSampler, RowsOfRandomQuadsGiveTheColoursOfOnePixelAtATime) {
  const std::vector<TextureKind> textures = {
      {"opaque", 0, 0, 1},
      {"opaque with runs of one colour", 0, 0, 3},
      {"clear corners and soft edges", 0.1, 0.1, 2},
      {"mostly translucent", 0.2, 0.6, 1},
  };
  const std::vector<QuadKind> quads = {
      {"upright, resized", 3, false, 0},
      {"turned", 2, true, 0},
      {"turned and shrunk far", 12, true, 0},
      {"starting outside the source", 2, true, 6},
  };
  std::mt19937 rng(20261219);
  for (const TextureKind& texture : textures) {
    for (const QuadKind& quad : quads) {
      SCOPED_TRACE(texture.name + ", " + quad.name);
      for (int round = 0; round < 2000; ++round) {
        const Texture tex = RandomTexture(texture, rng);
        const TexelGrid grid = RandomGrid(tex, rng);
        const RowWalk walk = RandomWalk(grid, quad, rng);
        const Tint tint = RandomTint(rng);
        const int n = static_cast<int>(rng() % 64);
        std::vector<std::uint32_t> fast(n), one(n);
        SampleRow(grid, walk, tint, n, fast.data());
        SampleRowOneByOne(grid, walk, tint, n, one.data());
        ASSERT_EQ(fast, one) << "round " << round << ", " << n << " pixels";
      }
    }
  }
}

}  // namespace
}  // namespace engine::bilinear
