/*
 * Turns a list of sprites into one sheet and the text that says where each sprite lies. Pack first
 * folds equal pictures into shared cells, sorts the cells by height, picks a sheet width and lets
 * ShelfPack set the positions, then draws each cell once and lists a placement per sprite.
 * WriteAtlas saves the sheet and the AtlasText of the same PackedAtlas, so picture and description
 * agree.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <unordered_map>

namespace daifugo::art {
namespace {

constexpr int kGutter = 2;

struct Cell {
  size_t sprite;  // first sprite with this picture
  PixelRect rect;
};

// Places cells on shelves `width` wide; returns the height used.
int ShelfPack(std::vector<Cell>& cells, const std::vector<Sprite>& sprites, int width) {
  int x = kGutter, y = kGutter, shelf = 0;
  for (Cell& c : cells) {
    const Image& img = sprites[c.sprite].image;
    // Starts a new shelf when the picture and its right gutter no longer fit. At width 64, a
    // second 30-wide picture would need 34 + 30 + 2 = 66, so it moves down.
    if (x + img.width() + kGutter > width) {
      x = kGutter;
      y += shelf + kGutter;
      shelf = 0;
    }
    c.rect = {x, y, img.width(), img.height()};
    x += img.width() + kGutter;
    shelf = std::max(shelf, img.height());
  }
  return y + shelf + kGutter;
}

}  // namespace

PackedAtlas Pack(const std::vector<Sprite>& sprites) {
  std::unordered_map<uint64_t, size_t> byHash;  // picture hash -> cell index
  std::vector<Cell> cells;
  std::vector<size_t> cellOf(sprites.size());
  for (size_t i = 0; i < sprites.size(); ++i) {
    const uint64_t h = sprites[i].image.Hash();
    auto it = byHash.find(h);
    if (it == byHash.end()) {
      it = byHash.emplace(h, cells.size()).first;
      cells.push_back({i, {}});
    }
    // Sprites refer to cells by index, so several can point at the same one.
    cellOf[i] = it->second;
  }
  std::vector<size_t> order(cells.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return sprites[cells[a].sprite].image.height() > sprites[cells[b].sprite].image.height();
  });
  std::vector<Cell> sorted;
  double area = 0;
  int widest = 0;
  for (size_t k : order) {
    sorted.push_back(cells[k]);
    const Image& img = sprites[cells[k].sprite].image;
    area += static_cast<double>(img.width() + kGutter) * (img.height() + kGutter);
    // Counting both gutters guarantees that even the widest picture fits on an empty shelf.
    widest = std::max(widest, img.width() + 2 * kGutter);
  }
  int width = std::max({widest, 64, static_cast<int>(std::ceil(std::sqrt(area * 1.15)))});
  // Rounds up to a multiple of four: 65 becomes 68 and 64 stays.
  width = (width + 3) / 4 * 4;
  const int height = ShelfPack(sorted, sprites, width);
  // Copies the positions back to the unsorted cells, because `cellOf` holds indices into that
  // order.
  for (size_t k = 0; k < order.size(); ++k) cells[order[k]] = sorted[k];

  PackedAtlas out;
  out.sheet = Image(width, height);
  for (const Cell& c : cells) out.sheet.Draw(sprites[c.sprite].image, c.rect.x, c.rect.y);
  for (size_t i = 0; i < sprites.size(); ++i) {
    out.placements.push_back({sprites[i].name, cells[cellOf[i]].rect, sprites[i].border});
  }
  return out;
}

std::string AtlasText(const PackedAtlas& atlas) {
  std::string text;
  for (const Placement& p : atlas.placements) {
    text += p.name + " " + std::to_string(p.rect.x) + " " + std::to_string(p.rect.y) + " " +
            std::to_string(p.rect.w) + " " + std::to_string(p.rect.h);
    if (p.border) {
      text += " border " + std::to_string(p.border->left) + " " + std::to_string(p.border->top) +
              " " + std::to_string(p.border->right) + " " + std::to_string(p.border->bottom);
    }
    text += "\n";
  }
  return text;
}

bool WriteAtlas(const std::string& dir, const std::string& name, const PackedAtlas& atlas,
                int bits) {
  if (!SavePng(dir + "/" + name + ".png", atlas.sheet, bits)) return false;
  std::ofstream out(dir + "/" + name + ".atlas", std::ios::binary);
  out << AtlasText(atlas);
  return static_cast<bool>(out);
}

}  // namespace daifugo::art
