#include "UiArt.h"

#include <algorithm>
#include <cmath>

#include "Emblems.h"
#include "Suits.h"

namespace daifugo::art {
namespace {

Sprite Make(const ArtEntry& e, Image img, std::optional<Border> border = std::nullopt) {
  return Sprite{e.name, std::move(img), border};
}

Colour Main(const ArtEntry& e, uint32_t fallback) {
  return e.GetColour("colour", Colour::Hex(fallback));
}

TextStyle WhiteText(int size, Colour outline, int maxWidth) {
  TextStyle st;
  st.face = Face::kSansBold;
  st.size = size;
  st.fill = Colour::Hex(0xFFFFFF);
  st.outline = std::max(1, size / 9);
  st.outlineColour = outline;
  st.maxWidth = maxWidth;
  return st;
}

// A glossy rounded body: darker rim, vertical gradient, light band on the upper half.
void GlossyBody(Image& img, double x, double y, double w, double h, double r, Colour c) {
  img.Shadow(Path().RoundRect(x, y, w, h, r), 0, 2, 3, Colour{0, 0, 0, 0.35f});
  img.Fill(Path().RoundRect(x, y, w, h, r), c.Shade(-0.45f));
  img.Fill(Path().RoundRect(x + 1.5, y + 1.5, w - 3, h - 3, r - 1.5),
           Paint::Vertical(y, y + h, c.Shade(0.25f), c.Shade(-0.15f)));
  img.Fill(Path().RoundRect(x + 3, y + 2.5, w - 6, (h - 5) * 0.45, std::max(1.0, r - 3)),
           Colour{1, 1, 1, 0.22f});
}

}  // namespace

std::optional<Sprite> DrawSign(const ArtContext& ctx, const ArtEntry& e) {
  const int w = e.GetInt("w", 112), h = e.GetInt("h", 44);
  const Colour c = Main(e, 0x3D7BD9);
  Image img(w + 8, h + 8);
  GlossyBody(img, 4, 3, w, h, h / 2.0, c);
  ctx.text.Draw(img, {(w + 8) / 2.0, 3 + h / 2.0}, e.Get("text", e.name),
                WhiteText(h * 52 / 100, c.Shade(-0.55f), w - h / 2));
  return Make(e, std::move(img));
}

std::optional<Sprite> DrawMark(const ArtContext& ctx, const ArtEntry& e) {
  const int w = e.GetInt("w", 128), h = e.GetInt("h", 38);
  const Colour c = Main(e, 0xC62828);
  Image img(w + 6, h + 6);
  img.Shadow(Path().RoundRect(3, 3, w, h, 7), 0, 1.5, 2, Colour{0, 0, 0, 0.4f});
  img.Fill(Path().RoundRect(3, 3, w, h, 7), Colour::Hex(0xFFFFFF));
  img.Fill(Path().RoundRect(5, 5, w - 4, h - 4, 5.5),
           Paint::Vertical(5, h + 1, c.Shade(0.2f), c.Shade(-0.25f)));
  img.Fill(Path().RoundRect(7, 6.5, w - 8, (h - 6) * 0.42, 4), Colour{1, 1, 1, 0.2f});
  ctx.text.Draw(img, {(w + 6) / 2.0, 3 + h / 2.0}, e.Get("text", e.name),
                WhiteText(h * 56 / 100, c.Shade(-0.6f), w - 14));
  return Make(e, std::move(img));
}

std::optional<Sprite> DrawSuitIcon(const ArtContext&, const ArtEntry& e) {
  Suit suit;
  if (e.Get("suit").empty() || !SuitFromLetter(e.Get("suit")[0], suit)) return std::nullopt;
  const int s = e.GetInt("size", 36);
  Image img(s, s);
  img.Fill(Path().Circle({s / 2.0, s / 2.0}, s / 2.0 - 0.5), Colour::Hex(0x30343C));
  img.Fill(Path().Circle({s / 2.0, s / 2.0}, s / 2.0 - 2),
           Paint::Vertical(0, s, Colour::Hex(0xFFFFFF), Colour::Hex(0xE4E6EA)));
  img.Fill(SuitPath(suit, {s / 2.0, s / 2.0 + 0.5}, s * 0.56), SuitColour(suit));
  return Make(e, std::move(img));
}

std::optional<Sprite> DrawMedal(const ArtContext&, const ArtEntry& e) {
  const int s = e.GetInt("size", 64);
  const std::string metal = e.Get("metal", "gold");
  Colour rim, light, dark;
  if (metal == "gold")
    rim = Colour::Hex(0x8A5608), light = Colour::Hex(0xFFF1A6), dark = Colour::Hex(0xD79A1C);
  else if (metal == "silver")
    rim = Colour::Hex(0x5D6470), light = Colour::Hex(0xFFFFFF), dark = Colour::Hex(0xA9B1BE);
  else if (metal == "bronze")
    rim = Colour::Hex(0x5A2E12), light = Colour::Hex(0xF4C59A), dark = Colour::Hex(0xB06A34);
  else if (metal == "iron")
    rim = Colour::Hex(0x2F343B), light = Colour::Hex(0xC4CAD2), dark = Colour::Hex(0x6C747F);
  else
    rim = Colour::Hex(0x3B2F4A), light = Colour::Hex(0xC9B8DA),
    dark = Colour::Hex(0x7A6692);  // lower ranks
  const double c = s / 2.0, r = s / 2.0 - 2;
  Image img(s, s);
  img.Shadow(Path().Circle({c, c}, r), 0, 1.5, 2, Colour{0, 0, 0, 0.4f});
  img.Fill(Path().Circle({c, c}, r), rim);
  img.Fill(Path().Circle({c, c}, r - 1.5),
           Paint::Linear({c - r, c - r}, {c + r, c + r},
                         {{0, light}, {0.5, dark}, {1, dark.Shade(-0.3f)}}));
  img.Fill(Path().Circle({c, c}, r * 0.74), rim.WithAlpha(0.55f));
  img.Fill(Path().Circle({c, c}, r * 0.74 - 1.2),
           Paint::Linear({c + r, c + r}, {c - r, c - r},
                         {{0, light}, {0.55, dark}, {1, dark.Shade(-0.2f)}}));
  if (metal == "gold" || metal == "silver") {
    // The top two ranks carry a crown on the medal; the others show a number over it.
    DrawCrown(img, {c, c + r * 0.32}, r * 0.8, r * 0.6, metal == "silver");
  }
  img.Fill(SparklePath({c - r * 0.45, c - r * 0.45}, r * 0.2), Colour{1, 1, 1, 0.8f});
  return Make(e, std::move(img));
}

std::optional<Sprite> DrawMedalBadge(const ArtContext&, const ArtEntry& e) {
  // A prize rosette with two ribbon tails, in the medal's metal.
  const std::string metal = e.Get("metal", "gold");
  const Paint fill = metal == "silver" ? SilverPaint(2, 34)
                     : metal == "bronze"
                         ? Paint::Vertical(2, 34, Colour::Hex(0xF4C59A), Colour::Hex(0x9C5A2A))
                         : GoldPaint(2, 34);
  const Colour rim = metal == "silver"   ? Colour::Hex(0x5D6470)
                     : metal == "bronze" ? Colour::Hex(0x5A2E12)
                                         : Colour::Hex(0x8A5608);
  const Colour tail = metal == "silver"   ? Colour::Hex(0x3D7BD9)
                      : metal == "bronze" ? Colour::Hex(0x3FA34D)
                                          : Colour::Hex(0xD9463B);
  Image img(40, 52);
  for (int side : {-1, 1}) {
    Path t;
    t.Polygon({{20 + side * 3.0, 26},
               {20 + side * 14.0, 48},
               {20 + side * 9.0, 45},
               {20 + side * 7.0, 51},
               {20 - side * 4.0, 30}});
    img.Fill(t, tail.Shade(-0.1f));
  }
  img.Fill(Path().Star({20, 19}, 12, 18, 14.5), rim);
  img.Fill(Path().Star({20, 19}, 12, 16.5, 13.2), fill);
  img.Fill(Path().Circle({20, 19}, 10), rim.WithAlpha(0.7f));
  img.Fill(Path().Circle({20, 19}, 8.8), fill);
  img.Fill(Path().Star({20, 19.5}, 5, 6.5, 2.8), Colour{1, 1, 1, 0.9f});
  return Make(e, std::move(img));
}

std::optional<Sprite> DrawRankLogo(const ArtContext& ctx, const ArtEntry& e) {
  const int w = e.GetInt("w", 200), h = e.GetInt("h", 64);
  const Colour c = Main(e, 0xD79A1C);
  Image img(w, h);
  TextStyle st;
  st.face = Face::kSerifBold;
  st.size = h * 66 / 100;
  st.fill = Paint::Linear({0, h * 0.15}, {0, h * 0.85},
                          {{0, c.Shade(0.7f)}, {0.5, c.Shade(0.1f)}, {1, c.Shade(-0.35f)}});
  st.outline = 2;
  st.outlineColour = Colour::Hex(0xFFFFFF);
  st.outline2 = 3;
  st.outline2Colour = c.Shade(-0.7f);
  st.shadowBlur = 3;
  st.shadowOffset = {0, 2};
  st.maxWidth = w - 16;
  ctx.text.Draw(img, {w / 2.0, h / 2.0}, e.Get("text", e.name), st);
  return Make(e, std::move(img));
}

std::optional<Sprite> DrawIconFrame(const ArtContext&, const ArtEntry& e) {
  const int s = e.GetInt("size", 112), hole = e.GetInt("hole", 96);
  const Colour c = Main(e, 0xD79A1C);
  const bool gold = e.Get("style") == "gold";
  Image img(s, s);
  const double o = (s - hole) / 2.0;
  Path ring = Path().RoundRect(1, 1, s - 2, s - 2, 18).RoundRect(o, o, hole, hole, 12, true);
  img.Fill(ring, gold ? GoldPaint(0, s) : Paint::Vertical(0, s, c.Shade(0.35f), c.Shade(-0.3f)));
  img.Fill(Path().RoundRect(1, 1, s - 2, s - 2, 18).RoundRect(2.5, 2.5, s - 5, s - 5, 16.5, true),
           c.Shade(-0.6f));
  img.Fill(Path()
               .RoundRect(o - 1.2, o - 1.2, hole + 2.4, hole + 2.4, 13)
               .RoundRect(o, o, hole, hole, 12, true),
           c.Shade(-0.5f));
  return Make(e, std::move(img),
              Border{static_cast<int>(o) + 6, static_cast<int>(o) + 6, static_cast<int>(o) + 6,
                     static_cast<int>(o) + 6});
}

std::optional<Sprite> DrawRing(const ArtContext&, const ArtEntry& e) {
  const int s = e.GetInt("size", 100);
  const double t = e.GetDouble("thickness", 12);
  const Colour c = Main(e, 0x43C463);
  const double ctr = s / 2.0, r = s / 2.0 - 1;
  Image img(s, s);
  img.Fill(Path().Circle({ctr, ctr}, r).Circle({ctr, ctr}, r - t, true),
           Paint::Linear({0, 0}, {0, static_cast<double>(s)},
                         {{0, c.Shade(0.35f)}, {0.5, c}, {1, c.Shade(-0.3f)}}));
  img.Fill(Path().Circle({ctr, ctr}, r).Circle({ctr, ctr}, r - 1.2, true),
           c.Shade(-0.5f).WithAlpha(0.8f));
  img.Fill(Path().Circle({ctr, ctr}, r - t + 1.2).Circle({ctr, ctr}, r - t, true),
           c.Shade(-0.5f).WithAlpha(0.8f));
  return Make(e, std::move(img));
}

std::optional<Sprite> DrawDot(const ArtContext&, const ArtEntry& e) {
  const int s = e.GetInt("size", 18);
  const Colour c = Main(e, 0xE53935);
  const double ctr = s / 2.0;
  Image img(s, s);
  img.Fill(Path().Circle({ctr, ctr}, ctr - 0.5), c.Shade(-0.5f));
  img.Fill(Path().Circle({ctr, ctr}, ctr - 1.8),
           Paint::Radial({ctr * 0.7, ctr * 0.6}, s * 0.7,
                         {{0, c.Shade(0.55f)}, {0.5, c}, {1, c.Shade(-0.3f)}}));
  return Make(e, std::move(img));
}

std::optional<Sprite> DrawCursor(const ArtContext&, const ArtEntry& e) {
  const int w = e.GetInt("w", 44), h = e.GetInt("h", 38);
  Image img(w + 6, h + 6);
  Path arrow;
  arrow.MoveTo({3, 3 + h * 0.1})
      .QuadTo({3 + w / 2.0, 3}, {3.0 + w, 3 + h * 0.1})
      .LineTo({3 + w / 2.0, 3.0 + h})
      .Close();
  img.Shadow(arrow, 0, 2, 3, Colour{0, 0, 0, 0.45f});
  img.Fill(arrow.Transformed(Affine::Translate(0, 0)), Colour::Hex(0x8A5608));
  Path inner =
      arrow.Transformed(Affine::Translate(3 + w / 2.0, 3 + h * 0.4) * Affine::Scale(0.82, 0.82) *
                        Affine::Translate(-(3 + w / 2.0), -(3 + h * 0.4)));
  img.Fill(inner, GoldPaint(3, 3 + h));
  return Make(e, std::move(img));
}

std::optional<Sprite> DrawGlow(const ArtContext&, const ArtEntry& e) {
  const int w = e.GetInt("w", 200), h = e.GetInt("h", 120);
  const Colour c = Main(e, 0xFFF2B0);
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
      const double d = std::sqrt(dx * dx + dy * dy);
      const float a =
          d >= 1 ? 0.0f : static_cast<float>(std::pow(1 - d, 1.6) * e.GetDouble("alpha", 0.85));
      img(x, y) = {c.r * a, c.g * a, c.b * a, a};
    }
  }
  return Make(e, std::move(img));
}

std::optional<Sprite> DrawPanel(const ArtContext&, const ArtEntry& e) {
  const int w = e.GetInt("w", 96), h = e.GetInt("h", 96), r = e.GetInt("radius", 16);
  const Colour fill = Main(e, 0xFFFFFF), edge = e.GetColour("edge", fill.Shade(-0.5f));
  const float alpha = static_cast<float>(e.GetDouble("alpha", 1));
  Image img(w, h);
  const bool tail = e.Get("tail") == "yes";
  const double bh = tail ? h - 12 : h - 4;
  Path body = Path().RoundRect(2, 1, w - 4, bh, r);
  if (tail)
    body.Polygon(
        {{w / 2.0 - 9, bh - 1}, {w / 2.0 + 9, bh - 1}, {w / 2.0, static_cast<double>(h - 2)}});
  img.Shadow(body, 0, 1.5, 2, Colour{0, 0, 0, 0.3f * alpha});
  img.Fill(body, edge.WithAlpha(alpha));
  Path inner = Path().RoundRect(4, 3, w - 8, bh - 4, r - 2);
  if (tail)
    inner.Polygon(
        {{w / 2.0 - 6.5, bh - 3}, {w / 2.0 + 6.5, bh - 3}, {w / 2.0, static_cast<double>(h - 5)}});
  img.Fill(inner, Paint::Vertical(3, bh, fill.Shade(0.1f).WithAlpha(alpha),
                                  fill.Shade(-0.06f).WithAlpha(alpha)));
  const int b = r + 4;
  return Make(e, std::move(img), Border{b, b, b, tail ? b + 10 : b});
}

std::optional<Sprite> DrawButton(const ArtContext&, const ArtEntry& e) {
  const int w = e.GetInt("w", 96), h = e.GetInt("h", 64), r = e.GetInt("radius", 18);
  Image img(w, h);
  GlossyBody(img, 3, 2, w - 6, h - 7, r, Main(e, 0x3FA34D));
  const int b = r + 5;
  return Make(e, std::move(img), Border{b, b, b, b});
}

std::optional<Sprite> DrawTextButton(const ArtContext& ctx, const ArtEntry& e) {
  const int w = e.GetInt("w", 220), h = e.GetInt("h", 72);
  const Colour c = Main(e, 0x3FA34D);
  Image img(w, h);
  GlossyBody(img, 3, 2, w - 6, h - 7, (h - 7) / 2.0, c);
  ctx.text.Draw(img, {w / 2.0, 2 + (h - 7) / 2.0}, e.Get("text", e.name),
                WhiteText(h * 40 / 100, c.Shade(-0.6f), w - h));
  return Make(e, std::move(img));
}

std::optional<Sprite> DrawLabel(const ArtContext& ctx, const ArtEntry& e) {
  const std::string text = e.Get("text", e.name);
  const int size = e.GetInt("size", 30);
  TextStyle st = WhiteText(size, Main(e, 0x203040), 0);
  st.fill = e.GetColour("fill", Colour::Hex(0xFFFFFF));
  const int w = ctx.text.InkWidth(text, st.face, size) + 2 * st.outline + 8;
  const int h = size + 2 * st.outline + 10;
  Image img(w, h);
  ctx.text.Draw(img, {w / 2.0, h / 2.0}, text, st);
  return Make(e, std::move(img));
}

std::optional<Sprite> DrawSubtitle(const ArtContext& ctx, const ArtEntry& e) {
  const int w = e.GetInt("w", 360), h = e.GetInt("h", 64);
  const Colour c = Main(e, 0x1E5FA8);
  Image img(w, h);
  Path ribbon;
  ribbon.Polygon({{18, 6},
                  {w - 18.0, 6},
                  {w - 4.0, h / 2.0},
                  {w - 18.0, h - 6.0},
                  {18, h - 6.0},
                  {4, h / 2.0}});
  img.Shadow(ribbon, 0, 2, 3, Colour{0, 0, 0, 0.4f});
  img.Fill(ribbon, Colour::Hex(0xFFFFFF));
  img.Fill(ribbon.Transformed(Affine::Translate(w / 2.0, h / 2.0) *
                              Affine::Scale((w - 10.0) / w, (h - 8.0) / h) *
                              Affine::Translate(-w / 2.0, -h / 2.0)),
           Paint::Vertical(8, h - 8, c.Shade(0.25f), c.Shade(-0.25f)));
  TextStyle st = WhiteText(h * 48 / 100, c.Shade(-0.6f), w - 60);
  ctx.text.Draw(img, {w / 2.0, h / 2.0}, e.Get("text", e.name), st);
  img.Fill(SparklePath({26, h / 2.0}, 7), GoldPaint(h / 2.0 - 7, h / 2.0 + 7));
  img.Fill(SparklePath({w - 26.0, h / 2.0}, 7), GoldPaint(h / 2.0 - 7, h / 2.0 + 7));
  return Make(e, std::move(img));
}

std::optional<Sprite> DrawFelt(const ArtContext&, const ArtEntry& e) {
  // Light grey felt with a vignette; the scene tints it (green normally, red in revolution).
  const int w = e.GetInt("w", 320), h = e.GetInt("h", 568);
  Image img(w, h);
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const double n = ((seed >> 8) & 0xFF) / 255.0 - 0.5;
      const double dx = (x - w / 2.0) / (w * 0.75), dy = (y - h / 2.0) / (h * 0.75);
      const double v = std::clamp(0.92 - 0.35 * (dx * dx + dy * dy) + n * 0.035, 0.0, 1.0);
      const float f = static_cast<float>(v);
      img(x, y) = {f, f, f, 1};
    }
  }
  return Make(e, std::move(img));
}

std::optional<Sprite> DrawSolid(const ArtContext&, const ArtEntry& e) {
  const int s = e.GetInt("size", 8);
  Image img(s, s);
  img.Fill(Path().Rect(0, 0, s, s), Main(e, 0xFFFFFF));
  return Make(e, std::move(img), Border{s / 2 - 1, s / 2 - 1, s / 2 - 1, s / 2 - 1});
}

std::optional<Sprite> DrawVoice(const ArtContext&, const ArtEntry& e) {
  const int s = e.GetInt("size", 32);
  const Colour c = Main(e, 0x43C463);
  Image img(s, s);
  const double k = s / 32.0;
  img.Fill(Path().Circle({16 * k, 16 * k}, 15.5 * k), c.Shade(-0.5f));
  img.Fill(Path().Circle({16 * k, 16 * k}, 14 * k),
           Paint::Vertical(0, s, c.Shade(0.3f), c.Shade(-0.2f)));
  img.Fill(Path().RoundRect(12.5 * k, 6 * k, 7 * k, 13 * k, 3.5 * k), Colour::Hex(0xFFFFFF));
  img.Fill(
      Path().Stroke(
          {{9 * k, 15 * k}, {10 * k, 20 * k}, {16 * k, 23 * k}, {22 * k, 20 * k}, {23 * k, 15 * k}},
          2 * k),
      Colour::Hex(0xFFFFFF));
  img.Fill(Path().Stroke({{16 * k, 23 * k}, {16 * k, 26.5 * k}}, 2 * k), Colour::Hex(0xFFFFFF));
  if (e.Get("muted") == "yes")
    img.Fill(Path().Stroke({{8 * k, 8 * k}, {24 * k, 24 * k}}, 2.6 * k), Colour::Hex(0xE53935));
  return Make(e, std::move(img));
}

namespace {

void Person(Image& img, double x, double y, double k, Colour c) {
  img.Fill(Path().Circle({x, y - 18 * k}, 13 * k), c);
  Path body;
  body.MoveTo({x - 24 * k, y + 30 * k})
      .CubicTo({x - 24 * k, y + 5 * k}, {x - 14 * k, y}, {x, y})
      .CubicTo({x + 14 * k, y}, {x + 24 * k, y + 5 * k}, {x + 24 * k, y + 30 * k})
      .Close();
  img.Fill(body, c);
}

}  // namespace

std::optional<Sprite> DrawModePicture(const ArtContext& ctx, const ArtEntry& e) {
  // The game-mode carousel's big picture of a mode, with its caption underneath.
  const int w = e.GetInt("w", 300), h = e.GetInt("h", 300);
  const Colour c = Main(e, 0xD9463B);
  const std::string motif = e.Get("motif", "globe");
  Image img(w, h);
  const double cx = w / 2.0, cy = h * 0.44, r = w * 0.3;
  Path disc = Path().RoundRect(6, 6, w - 12, h - 12, 36);
  img.Shadow(disc, 0, 4, 6, Colour{0, 0, 0, 0.4f});
  img.Fill(disc, Colour::Hex(0xFFFFFF));
  img.Fill(Path().RoundRect(12, 12, w - 24, h - 24, 31),
           Paint::Radial({cx, cy - r * 0.4}, w * 0.8, {{0, c.Shade(0.35f)}, {1, c.Shade(-0.35f)}}));
  if (motif == "globe") {
    img.Fill(Path().Circle({cx, cy}, r),
             Paint::Radial({cx - r * 0.3, cy - r * 0.3}, r * 1.6,
                           {{0, Colour::Hex(0x8FD3FF)}, {1, Colour::Hex(0x1F6FC4)}}));
    Path lines;
    for (double f : {-0.6, 0.0, 0.6})
      lines.Stroke({{cx - r * std::sqrt(1 - f * f), cy + f * r},
                    {cx + r * std::sqrt(1 - f * f), cy + f * r}},
                   3);
    for (double side : {-1.0, 1.0}) {
      std::vector<Vec2> arc;
      for (int i = 0; i <= 24; ++i) {
        const double t = -kPi / 2 + kPi * i / 24;
        arc.push_back({cx + side * r * 0.45 * std::cos(t), cy + r * std::sin(t)});
      }
      lines.Stroke(arc, 3);
    }
    lines.Stroke({{cx, cy - r}, {cx, cy + r}}, 3);
    img.Fill(lines, Colour{1, 1, 1, 0.6f});
    img.Fill(Path().Circle({cx, cy}, r).Circle({cx, cy}, r - 4, true), Colour::Hex(0xFFFFFF));
  } else if (motif == "friends") {
    Person(img, cx - r * 0.5, cy + r * 0.1, r / 40, Colour::Hex(0xFFE0B2));
    Person(img, cx + r * 0.5, cy + r * 0.1, r / 40, Colour::Hex(0xFFFFFF));
    img.Fill(SparklePath({cx, cy - r * 0.7}, r * 0.25), GoldPaint(cy - r, cy - r * 0.4));
  } else {
    // Practice: a hand of three cards.
    for (int i : {-1, 1, 0}) {  // the middle card on top
      Path card = Path().RoundRect(-r * 0.35, -r * 0.5, r * 0.7, r, 8);
      const Affine m = Affine::Translate(cx + i * r * 0.45, cy + std::abs(i) * r * 0.08) *
                       Affine::Rotate(i * 0.25);
      img.Fill(card.Transformed(Affine::Translate(0, 3) * m), Colour{0, 0, 0, 0.3f});
      img.Fill(card.Transformed(m), Colour::Hex(0xFFFFFF));
      const Suit suits[3] = {Suit::kSpade, Suit::kHeart, Suit::kClub};
      img.Fill(SuitPath(suits[i + 1], {0, 0}, r * 0.42).Transformed(m), SuitColour(suits[i + 1]));
    }
  }
  TextStyle st = WhiteText(h / 9, c.Shade(-0.6f), w - 40);
  ctx.text.Draw(img, {cx, h * 0.84}, e.Get("text", e.name), st);
  return Make(e, std::move(img));
}

}  // namespace daifugo::art
