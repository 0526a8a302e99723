// daifugo-contact-sheet OUT.png PICTURE.png...: lays the pictures out as labelled thumbnails
// (file name under each), eight to a row, for a person to look over every screen at once.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "engine/render/Color.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Texture.h"

namespace {

// The grid is fixed at eight columns, and both the sheet size and each thumbnail's position in
// main are worked out from these numbers, so a change here moves everything together.
constexpr int kColumns = 8;
constexpr int kThumbWidth = 180;
constexpr int kThumbHeight = 320;
constexpr int kLabelHeight = 22;
constexpr int kGap = 8;
constexpr std::uint32_t kBackground = 0xFF202428;

// The average of the source pixels under one thumbnail pixel, per channel.
std::uint32_t BoxAverage(const engine::Texture& source, int x0, int y0, int x1, int y1) {
  // The sums are 64-bit and the four channels are kept apart, so a large source box can't carry
  // from one channel into the next.
  std::uint64_t sum[4] = {0, 0, 0, 0};
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = source.At(x, y);
      // Channel c is the byte at bit 8 * c, so 0xFF202428 adds 0x28, 0x24, 0x20 and 0xFF to sums 0
      // to 3.
      for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
      ++count;
    }
  }
  // The divisor is at least 1, so an empty box yields zero colour instead of a division by zero.
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c)
    out |= static_cast<std::uint32_t>(sum[c] / std::max(count, 1)) << (8 * c);
  // The averaged top byte is overridden with 0xFF, so every thumbnail pixel is written opaque and
  // a see-through source isn't blended with the sheet background.
  return out | 0xFF000000u;
}

// Scales source to fit kThumbWidth × kThumbHeight, keeping its shape, at (left, top).
void DrawThumbnail(engine::Texture& sheet, const engine::Texture& source, int left, int top) {
  // The smaller ratio wins so that both sides fit. A 1280 × 720 picture gives min(0.140625,
  // 0.444), hence 180 × 101 pixels, and the spare 219 rows put it 109 below top. Width and height
  // must not be zero; LoadPictures drops empty textures first.
  const double scale = std::min(static_cast<double>(kThumbWidth) / source.width(),
                                static_cast<double>(kThumbHeight) / source.height());
  // A very long, thin picture could truncate to zero on its short side; it still gets one pixel.
  const int w = std::max(1, static_cast<int>(source.width() * scale));
  const int h = std::max(1, static_cast<int>(source.height() * scale));
  const int offsetX = left + (kThumbWidth - w) / 2;
  const int offsetY = top + (kThumbHeight - h) / 2;
  for (int y = 0; y < h; ++y) {
    // Thumbnail row y covers source rows sy0 up to but not including sy1: at scale 0.25, row 1
    // averages rows 4 to 7. When enlarging, the span would be empty, so sy0 + 1 forces one row and
    // source pixels repeat. The min stops the box at the picture's edge.
    const int sy0 = static_cast<int>(y / scale);
    const int sy1 = std::min(source.height(), std::max(sy0 + 1, static_cast<int>((y + 1) / scale)));
    for (int x = 0; x < w; ++x) {
      const int sx0 = static_cast<int>(x / scale);
      const int sx1 =
          std::min(source.width(), std::max(sx0 + 1, static_cast<int>((x + 1) / scale)));
      sheet.Set(offsetX + x, offsetY + y, BoxAverage(source, sx0, sy0, sx1, sy1));
    }
  }
}

struct Picture {
  std::string label;
  std::shared_ptr<engine::Texture> texture;
};

std::vector<Picture> LoadPictures(const std::vector<std::string>& files) {
  std::vector<Picture> pictures;
  for (const std::string& file : files) {
    std::string error;
    // An unreadable or empty picture is reported and left out, so one bad file doesn't cost the
    // whole sheet.
    auto texture = engine::Texture::FromFile(file, &error);
    if (!texture || texture->empty()) {
      std::cerr << "daifugo-contact-sheet: skipping " << file << ": " << error << "\n";
      continue;
    }
    // The label is the file name without folder or extension, so shots/title.png becomes "title".
    pictures.push_back({std::filesystem::path(file).stem().string(), std::move(texture)});
  }
  // The sheet follows label order, not command-line order. Pictures with equal labels, such as
  // same-named files from two folders, have no guaranteed order between them.
  std::sort(pictures.begin(), pictures.end(),
            [](const Picture& a, const Picture& b) { return a.label < b.label; });
  return pictures;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Lays pictures out as labelled thumbnails on one PNG sheet.",
               "daifugo-contact-sheet");
  cli::CommandLine::Prepare(app);
  std::string target;
  std::vector<std::string> files;
  app.add_option("SHEET", target, "the PNG file written")->required();
  app.add_option("PICTURES", files, "the pictures (PNG) laid out")->required();
  if (const std::optional<int> exit = cli::CommandLine::Parse(app, argc, argv)) return *exit;
  const std::vector<Picture> pictures = LoadPictures(files);
  if (pictures.empty()) {
    std::cerr << "daifugo-contact-sheet: no picture could be read\n";
    return 1;
  }
  // Division rounded up, so a part-filled last row still gets its space: 9 pictures give (9 + 7) /
  // 8 = 2 rows.
  const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
  const int cellW = kThumbWidth + kGap;
  const int cellH = kThumbHeight + kLabelHeight + kGap;
  // Each cell carries its own right and bottom gap, and the extra kGap supplies the left and top
  // margins. Two rows make 1512 × 708; the width stays 1512 even for a single picture.
  engine::Texture sheet(kColumns * cellW + kGap, rows * cellH + kGap, kBackground);
  const engine::TrueTypeFont* font = engine::FontLibrary::Shared().Get(13);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    // Cells fill left to right, then down: picture 9 is in column 1 of row 1, at left 196 and top
    // 358.
    const int left = kGap + static_cast<int>(i % kColumns) * cellW;
    const int top = kGap + static_cast<int>(i / kColumns) * cellH;
    DrawThumbnail(sheet, *pictures[i].texture, left, top);
    // Without a font the sheet is still drawn and saved, just without labels.
    if (font)
      font->RenderInto(sheet, left, top + kThumbHeight + 3, pictures[i].label,
                       engine::Color::White());
  }
  std::string error;
  if (!sheet.SavePng(target, &error)) {
    std::cerr << "daifugo-contact-sheet: " << error << "\n";
    return 1;
  }
  std::cout << "wrote " << target << " (" << pictures.size() << " pictures)\n";
  return 0;
}
