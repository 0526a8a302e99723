/*
 * Paints a banner back to front, so later layers cover earlier ones: gradient panel, outlined
 * title, button, button text.
 */
#include "PromoArt.h"

namespace daifugo::art {

Image DrawPromo(const ArtContext& ctx, const ArtEntry& promo) {
  constexpr int kWidth = 640;
  constexpr int kHeight = 100;
  Image image(kWidth, kHeight);
  const Colour top = promo.GetColour("top", Colour::Hex(0x2B5BD7));
  const Colour bottom = promo.GetColour("bottom", Colour::Hex(0x13307A));
  image.Fill(Path().RoundRect(2, 2, kWidth - 4, kHeight - 4, 14),
             Paint::Vertical(2, kHeight - 2, top, bottom));
  TextStyle title;
  title.size = 38;
  title.outline = 3;
  title.outlineColour = Colour::Hex(0x0A1A40);
  title.maxWidth = 430;
  ctx.text.Draw(image, {250, 50}, promo.Get("title", promo.name), title);
  // The radius is half the height, which makes the ends full semicircles. The text below is placed
  // at the button's centre, (482 + 70, 22 + 28), so move both together.
  image.Fill(Path().RoundRect(482, 22, 140, 56, 28), Colour::Hex(0xF6C343));
  TextStyle action;
  action.size = 26;
  action.fill = Colour::Hex(0x3A2A00);
  ctx.text.Draw(image, {552, 50}, promo.Get("action", "PLAY"), action);
  return image;
}

}  // namespace daifugo::art
