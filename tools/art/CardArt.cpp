/*
 * Draws the card faces, the joker and the back as 120 by 168 images built from vector shapes and
 * text. DrawCardFace parses the sprite name, starts from BlankCard, adds the corner index and then
 * picks one of three centre designs: ace, court or pips. Corner marks and court figures are drawn
 * once on a transparent card-sized layer, which is composited as it is and again turned by 180
 * degrees. Later fills cover earlier ones, so the order of calls is also the stacking order.
 * Nothing is kept between calls.
 */
#include "CardArt.h"

#include <vector>

#include "Emblems.h"
#include "Suits.h"

namespace daifugo::art {
namespace {

constexpr double kRadius = 10;
// The centre is (60, 84). Rotated180 turns a card-sized layer about this same point, so a shape
// placed relative to it lands mirrored through the centre.
constexpr double kCx = kCardWidth / 2.0;
constexpr double kCy = kCardHeight / 2.0;

Path CardOutline(double inset = 0) {
  return Path().RoundRect(inset, inset, kCardWidth - 2 * inset, kCardHeight - 2 * inset,
                          kRadius - inset * 0.6);
}

Image BlankCard() {
  Image img(kCardWidth, kCardHeight);
  // The grey goes over the whole outline first, and the paper fill that follows leaves 1.2 pixels
  // of it showing as the card's border.
  img.Fill(CardOutline(0), Colour::Hex(0x8E9098));
  img.Fill(CardOutline(1.2),
           Paint::Vertical(0, kCardHeight, Colour::Hex(0xFFFFFF), Colour::Hex(0xF2F0EA)));
  return img;
}

// Of the faces DrawCardFace accepts, 10 is the only one that gives two characters, and DrawIndex
// has to fit it into its maxWidth of 20.
std::string FaceText(int face) {
  switch (face) {
    case 1:
      return "A";
    case 11:
      return "J";
    case 12:
      return "Q";
    case 13:
      return "K";
    default:
      return std::to_string(face);
  }
}

// Rank and suit in the top-left corner, and the same turned round in the bottom-right.
void DrawIndex(const ArtContext& ctx, Image& card, int face, Suit suit) {
  // The index needs a layer of its own: turning the card itself would move everything already
  // drawn on it.
  Image corner(kCardWidth, kCardHeight);
  TextStyle st;
  st.face = Face::kSansBold;
  st.size = 22;
  st.fill = SuitColour(suit);
  st.maxWidth = 20;
  ctx.text.Draw(corner, {13, 18}, FaceText(face), st);
  corner.Fill(SuitPath(suit, {13, 37}, 14), SuitColour(suit));
  card.Draw(corner, 0, 0);
  // The turned copy puts the rank centred at (13, 18) at (107, 150), and the suit at (13, 37) at
  // (107, 131).
  card.Draw(corner.Rotated180(), 0, 0);
}

// Positions are relative to the card's centre, in units that DrawPips turns into pixels.
struct Pip {
  double col, row;  // column -1..1, row -1..1 (top to bottom)
};

// Builds the odd and larger layouts from the two side columns plus pips in the middle column.
// Faces without a pip layout, such as 1 or 11, give an empty list, so DrawPips would draw nothing
// for them.
std::vector<Pip> PipLayout(int face) {
  const std::vector<Pip> sides4 = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  const std::vector<Pip> sides6 = {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
  const std::vector<Pip> sides8 = {{-1, -1},      {1, -1},      {-1, -1.0 / 3}, {1, -1.0 / 3},
                                   {-1, 1.0 / 3}, {1, 1.0 / 3}, {-1, 1},        {1, 1}};
  // Takes the base by value, so the shared column lists stay unchanged.
  auto with = [](std::vector<Pip> base, std::initializer_list<Pip> extra) {
    base.insert(base.end(), extra);
    return base;
  };
  switch (face) {
    case 2:
      return {{0, -1}, {0, 1}};
    case 3:
      return {{0, -1}, {0, 0}, {0, 1}};
    case 4:
      return sides4;
    case 5:
      return with(sides4, {{0, 0}});
    case 6:
      return sides6;
    case 7:
      // The seventh pip sits halfway between the top and middle rows, at y 84 - 0.5 * 50 = 59. The
      // layout is therefore not symmetric, unlike that of 8, which adds the matching pip below.
      return with(sides6, {{0, -0.5}});
    case 8:
      return with(sides6, {{0, -0.5}, {0, 0.5}});
    case 9:
      return with(sides8, {{0, 0}});
    case 10:
      return with(sides8, {{0, -2.0 / 3}, {0, 2.0 / 3}});
    default:
      return {};
  }
}

void DrawPips(Image& card, int face, Suit suit) {
  const double colStep = 21, rowStep = 50, size = 22;
  const Paint paint = SuitColour(suit);
  for (const Pip& p : PipLayout(face)) {
    // The last argument is true only for rows below the centre. The 0.01 margin keeps a pip in the
    // middle row, at 0, on the upper side. For face 10 the extra pips land at about y 50.7 and
    // 117.3, and only the second gets true.
    card.Fill(SuitPath(suit, {kCx + p.col * colStep, kCy + p.row * rowStep}, size, p.row > 0.01),
              paint);
  }
}

void DrawAce(Image& card, Suit suit) {
  // The spade is larger than the other aces, and the highlight below scales with this size, so it
  // keeps its place on the pip.
  const double size = suit == Suit::kSpade ? 62 : 52;
  if (suit == Suit::kSpade) {
    // The ace of spades carries the deck's ornament: a ring behind the big pip.
    card.Fill(Path().Circle({kCx, kCy}, 40).Circle({kCx, kCy}, 37, true), Colour::Hex(0xC9A13A));
    card.Fill(Path().Circle({kCx, kCy}, 34).Circle({kCx, kCy}, 33, true),
              Colour::Hex(0xC9A13A, 0.6f));
  }
  card.Fill(SuitPath(suit, {kCx, kCy + 2}, size), SuitColour(suit));
  // A small translucent copy of the suit, up and to the left of the centre, serves as a highlight.
  // With size 52 it is centred at about (53.8, 76.7) and is 11.4 in size.
  card.Fill(SuitPath(suit, {kCx - size * 0.12, kCy - size * 0.14}, size * 0.22),
            Colour{1, 1, 1, 0.28f});
}

Colour RobeColour(Suit suit) {
  return (suit == Suit::kHeart || suit == Suit::kDiamond) ? Colour::Hex(0xC62835)
                                                          : Colour::Hex(0x26356B);
}

// One half of a court card's double-headed figure, drawn above the card's centre line.
void DrawCourtHalf(Image& img, int face, Suit suit) {
  // Must match fy in DrawCourt: the figure hangs from this y, and the frame and clip start at the
  // same one.
  const double top = 22;
  const Colour skin = Colour::Hex(0xF7D5B5), ink = Colour::Hex(0x4A2F22);
  const Colour robe = RobeColour(suit);
  // Hair behind the head (the queen's is long).
  if (face == 12) img.Fill(Path().Ellipse({kCx, top + 28}, 14.5, 16), Colour::Hex(0xB5651D));
  // Robe with a gold trimmed V collar.
  Path body;
  // The body ends exactly on the centre line, where the turned copy's body begins, so the two
  // halves join without a gap.
  body.MoveTo({kCx - 27, kCy})
      .LineTo({kCx - 25, top + 48})
      .CubicTo({kCx - 20, top + 40}, {kCx - 8, top + 38}, {kCx, top + 38})
      .CubicTo({kCx + 8, top + 38}, {kCx + 20, top + 40}, {kCx + 25, top + 48})
      .LineTo({kCx + 27, kCy})
      .Close();
  img.Fill(body, Paint::Vertical(top + 38, kCy, robe.Shade(0.15f), robe.Shade(-0.25f)));
  img.Fill(Path().Polygon({{kCx - 9, top + 38}, {kCx, top + 58}, {kCx + 9, top + 38}}),
           GoldPaint(top + 38, top + 58));
  // The white triangle lies inside the gold one and leaves gold showing only along the V.
  img.Fill(Path().Polygon({{kCx - 5, top + 38}, {kCx, top + 50}, {kCx + 5, top + 38}}),
           Colour::Hex(0xFFFFFF));
  img.Fill(Path().Stroke({{kCx - 25, top + 49}, {kCx - 27, kCy}}, 2.2), GoldPaint(top + 40, kCy));
  img.Fill(Path().Stroke({{kCx + 25, top + 49}, {kCx + 27, kCy}}, 2.2), GoldPaint(top + 40, kCy));
  img.Fill(SuitPath(suit, {kCx + 15, top + 53}, 11), Colour::Hex(0xFFFFFF));
  // Neck and head.
  img.Fill(Path().Rect(kCx - 3.5, top + 30, 7, 9), skin.Shade(-0.08f));
  // A dark ellipse one pixel larger than the skin on all sides makes the outline of the head. The
  // same trick outlines the joker's face.
  img.Fill(Path().Ellipse({kCx, top + 25}, 10.5, 12), ink);
  img.Fill(Path().Ellipse({kCx, top + 25}, 9.5, 11), skin);
  img.Fill(Path().Circle({kCx - 3.6, top + 25}, 1.2), ink);
  img.Fill(Path().Circle({kCx + 3.6, top + 25}, 1.2), ink);
  img.Fill(Path().Circle({kCx - 5.5, top + 29}, 2), Colour::Hex(0xF08080, 0.45f));
  img.Fill(Path().Circle({kCx + 5.5, top + 29}, 2), Colour::Hex(0xF08080, 0.45f));
  if (face == 13) {
    // The king's beard and moustache.
    Path beard;
    // The last curve returns to the starting point in an arc below the cheeks, so the beard leaves
    // the eyes and upper face free.
    beard.MoveTo({kCx - 9.5, top + 27})
        .CubicTo({kCx - 9, top + 40}, {kCx - 3, top + 44}, {kCx, top + 45})
        .CubicTo({kCx + 3, top + 44}, {kCx + 9, top + 40}, {kCx + 9.5, top + 27})
        .CubicTo({kCx + 6, top + 33}, {kCx - 6, top + 33}, {kCx - 9.5, top + 27})
        .Close();
    img.Fill(beard,
             Paint::Vertical(top + 27, top + 45, Colour::Hex(0xF2F2F2), Colour::Hex(0xBDBDBD)));
    img.Fill(Path().Stroke({{kCx - 5, top + 31.5}, {kCx, top + 30.5}, {kCx + 5, top + 31.5}}, 1.8),
             Colour::Hex(0x9E9E9E));
    // Drawn after the beard and head so that the band covers the forehead. The base is at y 38 and
    // the top gem reaches about 21.5, just above the frame's top at 22, where DrawCourt's clip
    // trims it.
    DrawCrown(img, {kCx, top + 16}, 20, 15);
  } else if (face == 12) {
    img.Fill(Path().Stroke({{kCx - 2.5, top + 31}, {kCx, top + 32}, {kCx + 2.5, top + 31}}, 1.3),
             Colour::Hex(0xC2185B));
    // Hair over the top of the head goes on before the crown, which then sits in it.
    img.Fill(Path().Ellipse({kCx, top + 15}, 10, 4.5), Colour::Hex(0xB5651D));
    DrawCrown(img, {kCx, top + 14}, 14, 9);
  } else {
    // Any face other than 12 or 13 ends up here, and DrawCardFace calls DrawCourt only for 11 to
    // 13.
    img.Fill(Path().Stroke({{kCx - 2.5, top + 31}, {kCx + 2.5, top + 31}}, 1.2), ink);
    // The jack's beret with a feather.
    img.Fill(Path().Ellipse({kCx, top + 15}, 13, 5.5), robe.Shade(-0.1f));
    img.Fill(Path().Ellipse({kCx, top + 13}, 10, 5), robe.Shade(0.1f));
    Path feather;
    feather.MoveTo({kCx + 6, top + 12})
        .CubicTo({kCx + 14, top + 2}, {kCx + 22, top + 2}, {kCx + 25, top + 6})
        .CubicTo({kCx + 18, top + 6}, {kCx + 12, top + 10}, {kCx + 6, top + 12})
        .Close();
    img.Fill(feather, GoldPaint(top + 2, top + 12));
  }
}

// Paints the frame, then one clipped half figure twice, then the centre line and the rank letters,
// which must come last to lie over the figures.
void DrawCourt(const ArtContext& ctx, Image& card, int face, Suit suit) {
  // The panel runs from (25, 22) to (95, 146), centred on the card, so that a half turn maps it
  // onto itself.
  const double fx = 25, fy = 22, fw = kCardWidth - 50, fh = kCardHeight - 44;
  const Colour edge = SuitColour(suit);
  card.Fill(Path().RoundRect(fx - 1.5, fy - 1.5, fw + 3, fh + 3, 5), edge);
  card.Fill(Path().RoundRect(fx, fy, fw, fh, 4),
            Paint::Vertical(fy, fy + fh, Colour::Hex(0xFFF7DF), Colour::Hex(0xF4E2B0)));
  Image half(kCardWidth, kCardHeight);
  DrawCourtHalf(half, face, suit);
  // Keep each half inside its own part of the frame.
  const Mask clip = Path().RoundRect(fx, fy, fw, kCy - fy, 4).Rasterize(kCardWidth, kCardHeight);
  // Clipping has to come before both draws, as the turned copy is made from the same layer.
  half.ClipTo(clip);
  card.Draw(half, 0, 0);
  card.Draw(half.Rotated180(), 0, 0);
  // Covers the seam where the halves meet, from y 83.3 to 84.7.
  card.Fill(Path().Rect(fx, kCy - 0.7, fw, 1.4), edge);
  // The rank letter in the frame's free corners, as a printed court card has.
  TextStyle st;
  st.face = Face::kSerifBold;
  st.size = 15;
  st.fill = edge;
  Image letter(kCardWidth, kCardHeight);
  ctx.text.Draw(letter, {fx + 8, fy + 11}, FaceText(face), st);
  letter.Fill(SuitPath(suit, {fx + 8, fy + 25}, 10), edge);
  card.Draw(letter, 0, 0);
  card.Draw(letter.Rotated180(), 0, 0);
}

Image DrawJoker(const ArtContext& ctx) {
  Image card = BlankCard();
  const Colour purple = Colour::Hex(0x6A2C91);
  TextStyle st;
  st.face = Face::kSansBold;
  st.size = 12;
  st.fill = purple;
  Image corner(kCardWidth, kCardHeight);
  const char* letters[] = {"J", "O", "K", "E", "R"};
  // The letters run down the edge at y 15, 28, 41, 54 and 67, which leaves room for the star at
  // 86.
  for (int i = 0; i < 5; ++i) ctx.text.Draw(corner, {13, 15.0 + i * 13}, letters[i], st);
  corner.Fill(Path().Star({13, 86}, 5, 6, 2.6), GoldPaint(80, 92));
  card.Draw(corner, 0, 0);
  card.Draw(corner.Rotated180(), 0, 0);
  // Jester's hat with three bells over a grinning face.
  const Colour cones[3] = {Colour::Hex(0xE53935), Colour::Hex(0x1E88E5), Colour::Hex(0xFBC02D)};
  const Vec2 tips[3] = {{kCx - 30, kCy - 34}, {kCx, kCy - 50}, {kCx + 30, kCy - 34}};
  const double baseY = kCy - 6;
  const double baseX[3] = {kCx - 24, kCx - 8, kCx + 8};
  // The middle cone is drawn last so that it overlaps both side cones and their shadows.
  for (int i : {0, 2, 1}) {
    Path cone;
    // Each cone is 16 wide at its base, and the control points push its sides outwards by 6. For
    // the left cone the base runs from x 36 to 52, the tip is (30, 50) and the controls are (27,
    // 64) and (47, 64).
    cone.MoveTo({baseX[i], baseY})
        .QuadTo({(baseX[i] + tips[i].x) / 2 - 6, (baseY + tips[i].y) / 2}, tips[i])
        .QuadTo({(baseX[i] + 16 + tips[i].x) / 2 + 6, (baseY + tips[i].y) / 2},
                {baseX[i] + 16, baseY})
        .Close();
    card.Fill(cone.Transformed(Affine::Translate(0, 1.5)), Colour{0, 0, 0, 0.25f});
    card.Fill(cone, Paint::Vertical(tips[i].y, baseY, cones[i].Shade(0.2f), cones[i].Shade(-0.2f)));
    card.Fill(Path().Circle(tips[i], 5), GoldPaint(tips[i].y - 5, tips[i].y + 5));
  }
  // The band runs from x 33 to 87 and hides the lower ends of the cones, which together span 36 to
  // 84.
  card.Fill(Path().RoundRect(kCx - 27, baseY - 4, 54, 9, 4.5), GoldPaint(baseY - 4, baseY + 5));
  card.Fill(Path().Circle({kCx, kCy + 18}, 17), Colour::Hex(0x4A2F22));
  card.Fill(Path().Circle({kCx, kCy + 18}, 16), Colour::Hex(0xFFFFFF));
  card.Fill(Path().Circle({kCx - 6, kCy + 14}, 2.2), Colour::Hex(0x222222));
  card.Fill(Path().Circle({kCx + 6, kCy + 14}, 2.2), Colour::Hex(0x222222));
  card.Fill(Path().Circle({kCx - 11, kCy + 21}, 3), Colour::Hex(0xF06292, 0.7f));
  card.Fill(Path().Circle({kCx + 11, kCy + 21}, 3), Colour::Hex(0xF06292, 0.7f));
  Path smile;
  smile.MoveTo({kCx - 8, kCy + 21})
      .QuadTo({kCx, kCy + 31}, {kCx + 8, kCy + 21})
      .QuadTo({kCx, kCy + 26}, {kCx - 8, kCy + 21})
      .Close();
  card.Fill(smile, Colour::Hex(0xD32F2F));
  // Reuses the corner letters' style, so the bold face carries over and only size and fill change.
  st.size = 20;
  st.fill = Paint::Vertical(kCy + 40, kCy + 60, Colour::Hex(0x9C4DCC), purple.Shade(-0.2f));
  ctx.text.Draw(card, {kCx, kCy + 52}, "JOKER", st);
  card.Fill(SparklePath({kCx - 36, kCy + 10}, 6), GoldPaint(kCy + 4, kCy + 16));
  card.Fill(SparklePath({kCx + 36, kCy + 4}, 5), GoldPaint(kCy, kCy + 10));
  return card;
}

}  // namespace

// Checks the name step by step and returns nothing at the first mismatch, before any drawing
// starts.
std::optional<Image> DrawCardFace(const ArtContext& ctx, const std::string& name) {
  if (name == "JK") return DrawJoker(ctx);
  Suit suit;
  // The length test comes first, so name[0] to name[2] exist in the checks that follow. The suit
  // is read only after SuitFromLetter has succeeded.
  if (name.size() != 3 || !SuitFromLetter(name[0], suit)) return std::nullopt;
  // The two digits can give 0 to 19 here, and the range check below narrows that to 1 to 13. "D13"
  // gives 10 + 3 = 13, while "S00" and "H14" are refused.
  if (name[1] < '0' || name[1] > '1' || name[2] < '0' || name[2] > '9') return std::nullopt;
  const int face = (name[1] - '0') * 10 + (name[2] - '0');
  if (face < 1 || face > 13) return std::nullopt;
  Image card = BlankCard();
  DrawIndex(ctx, card, face, suit);
  if (face == 1) {
    DrawAce(card, suit);
  } else if (face >= 11) {
    DrawCourt(ctx, card, face, suit);
  } else {
    DrawPips(card, face, suit);
  }
  return card;
}

Image DrawCardBack(const ArtContext& ctx) {
  (void)ctx;
  Image card(kCardWidth, kCardHeight);
  card.Fill(CardOutline(0), Colour::Hex(0x8E9098));
  card.Fill(CardOutline(1.2), Colour::Hex(0xFBFAF6));
  const double m = 7;
  // The same path is used to fill the panel and to clip the lattice, so their edges agree.
  const Path inner = Path().RoundRect(m, m, kCardWidth - 2 * m, kCardHeight - 2 * m, 6);
  card.Fill(inner, Paint::Radial({kCx, kCy}, 100,
                                 {{0, Colour::Hex(0xB81F35)}, {1, Colour::Hex(0x6A0C1C)}}));
  // A lattice of fine gold lines, clipped to the inner panel.
  Image lattice(kCardWidth, kCardHeight);
  Path lines;
  for (double d = -kCardHeight; d < kCardWidth + kCardHeight; d += 12) {
    lines.Stroke({{d, 0}, {d + kCardHeight, kCardHeight}}, 1.1);
    lines.Stroke({{d, kCardHeight}, {d + kCardHeight, 0}}, 1.1);
  }
  lattice.Fill(lines, Colour::Hex(0xF3C969, 0.35f));
  // The lines cross the whole card, so without this clip they would run over the pale border.
  lattice.ClipTo(inner.Rasterize(kCardWidth, kCardHeight));
  card.Draw(lattice, 0, 0);
  // The edges of the two rectangles are at 10 and 11.2 from the card's side, for a frame 1.2 wide.
  card.Fill(Path()
                .RoundRect(m + 3, m + 3, kCardWidth - 2 * m - 6, kCardHeight - 2 * m - 6, 4)
                .RoundRect(m + 4.2, m + 4.2, kCardWidth - 2 * m - 8.4, kCardHeight - 2 * m - 8.4, 3,
                           true),
            Colour::Hex(0xF3C969, 0.9f));
  // Central medallion with the crown.
  card.Fill(Path().Ellipse({kCx, kCy}, 29, 37), GoldPaint(kCy - 37, kCy + 37));
  // Smaller than the gold ellipse by 3.5 on all sides, which leaves a gold rim.
  card.Fill(
      Path().Ellipse({kCx, kCy}, 25.5, 33.5),
      Paint::Radial({kCx, kCy - 8}, 40, {{0, Colour::Hex(0x9E1B30)}, {1, Colour::Hex(0x5A0816)}}));
  DrawCrown(card, {kCx, kCy - 2}, 30, 20);
  card.Fill(SuitPath(Suit::kSpade, {kCx, kCy + 16}, 16), GoldPaint(kCy + 8, kCy + 24));
  return card;
}

}  // namespace daifugo::art
