/*
 * Draws one outlined image for each character of a font entry and names the sprite after that
 * character.
 */
#include "FontArt.h"

#include <algorithm>

#include "Emblems.h"

namespace daifugo::art {

std::vector<Sprite> DrawDigitFont(const ArtContext& ctx, const ArtEntry& font) {
  const std::string chars = font.Get("chars", "0123456789");
  const int size = font.GetInt("size", 26);
  const std::string style = font.Get("style", "bronze");
  std::vector<Sprite> out;
  // Goes through the setting byte by byte, so it suits single-byte characters only.
  for (char c : chars) {
    const std::string s(1, c);
    const int w = ctx.text.InkWidth(s, Face::kSansBold, size);
    // One cell width for all digits keeps numbers from jittering; '1' is centred in it.
    const int cellW = std::max(w, size * 62 / 100) + 6;
    const int cellH = size + 6;
    Image img(cellW, cellH);
    TextStyle st;
    st.face = Face::kSansBold;
    st.size = size;
    st.outline = 2;
    if (style == "gray") {
      st.fill = Paint::Vertical(3, cellH - 3, Colour::Hex(0xF4F6F8), Colour::Hex(0xA9B0BA));
      st.outlineColour = Colour::Hex(0x3E444D);
    } else if (style == "white") {
      st.fill = Colour::Hex(0xFFFFFF);
      st.outlineColour = Colour::Hex(0x1B2A3A);
    } else {
      // Any style other than "gray" or "white" gets the bronze look.
      st.fill = Paint::Vertical(3, cellH - 3, Colour::Hex(0xFFE0B8), Colour::Hex(0xC07A3A));
      st.outlineColour = Colour::Hex(0x4E2A12);
    }
    ctx.text.Draw(img, {cellW / 2.0, cellH / 2.0}, s, st);
    out.push_back({s, std::move(img), std::nullopt});
  }
  return out;
}

}  // namespace daifugo::art
