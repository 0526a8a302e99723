#include "Suits.h"

namespace daifugo::art {
namespace {

// Shapes in a unit box centred on the origin, y down.
Path UnitHeart() {
  Path p;
  p.MoveTo({0, 0.46})
      .CubicTo({-0.12, 0.32}, {-0.5, 0.08}, {-0.5, -0.17})
      .CubicTo({-0.5, -0.42}, {-0.16, -0.54}, {0, -0.27})
      .CubicTo({0.16, -0.54}, {0.5, -0.42}, {0.5, -0.17})
      .CubicTo({0.5, 0.08}, {0.12, 0.32}, {0, 0.46})
      .Close();
  return p;
}

Path UnitSpade() {
  Path p;
  p.MoveTo({0, -0.5})
      .CubicTo({0.1, -0.34}, {0.47, -0.14}, {0.47, 0.1})
      .CubicTo({0.47, 0.34}, {0.17, 0.4}, {0.05, 0.23})
      .QuadTo({0.07, 0.42}, {0.2, 0.5})
      .LineTo({-0.2, 0.5})
      .QuadTo({-0.07, 0.42}, {-0.05, 0.23})
      .CubicTo({-0.17, 0.4}, {-0.47, 0.34}, {-0.47, 0.1})
      .CubicTo({-0.47, -0.14}, {-0.1, -0.34}, {0, -0.5})
      .Close();
  return p;
}

Path UnitDiamond() {
  Path p;
  p.MoveTo({0, -0.5})
      .QuadTo({0.14, -0.2}, {0.38, 0})
      .QuadTo({0.14, 0.2}, {0, 0.5})
      .QuadTo({-0.14, 0.2}, {-0.38, 0})
      .QuadTo({-0.14, -0.2}, {0, -0.5})
      .Close();
  return p;
}

Path UnitClub() {
  Path p;
  p.Circle({0, -0.24}, 0.22).Circle({-0.25, 0.08}, 0.22).Circle({0.25, 0.08}, 0.22);
  p.Polygon({{0, -0.15}, {0.2, 0.1}, {0, 0.2}, {-0.2, 0.1}});
  Path stem;
  stem.MoveTo({0.05, 0.1})
      .QuadTo({0.07, 0.4}, {0.2, 0.5})
      .LineTo({-0.2, 0.5})
      .QuadTo({-0.07, 0.4}, {-0.05, 0.1})
      .Close();
  p.Polygon(stem.contours().front());
  return p;
}

}  // namespace

Path SuitPath(Suit suit, Vec2 centre, double size, bool flipped) {
  Path unit;
  switch (suit) {
    case Suit::kSpade:
      unit = UnitSpade();
      break;
    case Suit::kClub:
      unit = UnitClub();
      break;
    case Suit::kHeart:
      unit = UnitHeart();
      break;
    case Suit::kDiamond:
      unit = UnitDiamond();
      break;
  }
  const double s = flipped ? -size : size;
  return unit.Transformed(Affine::Translate(centre.x, centre.y) * Affine::Scale(s, s));
}

Colour SuitColour(Suit suit) {
  return (suit == Suit::kHeart || suit == Suit::kDiamond) ? Colour::Hex(0xD0232F)
                                                          : Colour::Hex(0x1B1D24);
}

bool SuitFromLetter(char letter, Suit& out) {
  switch (letter) {
    case 'S':
      out = Suit::kSpade;
      return true;
    case 'C':
      out = Suit::kClub;
      return true;
    case 'H':
      out = Suit::kHeart;
      return true;
    case 'D':
      out = Suit::kDiamond;
      return true;
    default:
      return false;
  }
}

}  // namespace daifugo::art
