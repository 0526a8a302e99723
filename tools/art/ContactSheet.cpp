/*
 * Collects the distinct cells of the atlases, flows them into rows to learn the sheet's height,
 * and only then creates the sheet and copies the cells onto it.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <set>

namespace daifugo::art {

Image ContactSheet(const std::vector<const PackedAtlas*>& atlases, int width) {
  struct Item {
    const PackedAtlas* atlas;
    PixelRect rect;
  };
  std::vector<Item> items;
  for (const PackedAtlas* a : atlases) {
    std::set<std::pair<int, int>> seen;
    for (const Placement& p : a->placements) {
      // Placements that share a cell have the same corner, so only the first is kept.
      if (seen.insert({p.rect.x, p.rect.y}).second) items.push_back({a, p.rect});
    }
  }
  const int gap = 6;
  int x = gap, y = gap, row = 0;
  std::vector<std::pair<int, int>> pos;
  for (const Item& it : items) {
    // A sprite wider than the sheet still gets a row, and Draw cuts off the excess.
    if (x + it.rect.w + gap > width) {
      x = gap;
      y += row + gap;
      row = 0;
    }
    pos.emplace_back(x, y);
    x += it.rect.w + gap;
    row = std::max(row, it.rect.h);
  }
  Image sheet(width, y + row + gap);
  sheet.Fill(Path().Rect(0, 0, width, sheet.height()),
             Paint::Vertical(0, sheet.height(), Colour::Hex(0x2E6B4F), Colour::Hex(0x1D4A36)));
  for (size_t i = 0; i < items.size(); ++i) {
    sheet.Draw(items[i].atlas->sheet.Cropped(items[i].rect), pos[i].first, pos[i].second);
  }
  return sheet;
}

}  // namespace daifugo::art
