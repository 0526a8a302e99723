/*
 * Draws the frames of a banner animation, and the extra pieces some banners carry, as sprites
 * ready for packing. DrawBanner takes the names from the list and fills them in order: an animated
 * still or the sparkle ring for the frames, then BomberExtra for the names after them. For a
 * still, Still paints the enlarged banner once, Timeline gives the scale and opacity per frame,
 * and Frame scales and crops it. The order of the sprites must follow the names, as the atlas is
 * checked by position.
 */
#include "BannerArt.h"

#include <algorithm>
#include <cmath>

#include "CardArt.h"
#include "Emblems.h"

namespace daifugo::art {
namespace {

// Banners are drawn once at this multiple of their shown size, then each frame is scaled
// down from that still, so the pop-in overshoot stays sharp.
constexpr double kOver = 1.25;

// How one frame shows the still: its scale, its opacity and where the light sweep is.
struct FrameStep {
  double scale = 1;
  float alpha = 1;
  double shine = -1;  // 0..1 across the banner, or none
};

// Pop in over three frames, stay, then shrink and fade over the last six (three frames per
// step). Only distinct frames take room in the atlas, so the still part is free.
std::vector<FrameStep> Timeline(int frames) {
  // Steps start at full size and opacity, and the loop changes just the opening and closing
  // frames. With 30 frames, 0 and 1 pop in, 2 to 23 stand still and 24 to 29 leave.
  std::vector<FrameStep> steps(static_cast<size_t>(frames));
  // Short animations get a shorter exit: 20 frames give 5 and 8 give 2. Below 4 frames there is
  // none.
  const int exitLen = std::min(6, frames / 4);
  for (int f = 0; f < frames; ++f) {
    FrameStep& s = steps[f];
    if (f == 0) s = {0.45, 0.7f, -1};
    if (f == 1) s = {0.8, 1.0f, -1};
    if (f >= frames - exitLen) {
      // Integer halving leaves the odd frame to the smaller, fainter step. An exit of 5 is split
      // into 2 and 3, and an exit of 1 goes straight to scale 0.4.
      const bool first = f - (frames - exitLen) < exitLen / 2;
      s = first ? FrameStep{0.75, 0.65f, -1} : FrameStep{0.4, 0.3f, -1};
    }
  }
  return steps;
}

TextStyle BannerText(int size, Paint fill, Colour inner, Colour outer, int maxWidth) {
  TextStyle st;
  st.face = Face::kSansBold;
  st.size = size;
  st.fill = std::move(fill);
  // Outlines grow with the letters but never drop below 2 pixels. At size 90 the inner one is 90 /
  // 14 = 6 and the outer one 90 / 18 = 5.
  st.outline = std::max(2, size / 14);
  st.outlineColour = inner;
  st.outline2 = std::max(2, size / 18);
  st.outline2Colour = outer;
  st.shadowBlur = 4;
  st.shadowOffset = {0, 3};
  st.shadowColour = {0, 0, 0, 0.45f};
  st.maxWidth = maxWidth;
  return st;
}

// The gradient runs between absolute heights in the image, so callers pass the top and bottom of
// their own line of text.
Paint HotFill(double top, double bottom) {
  return Paint::Linear(
      {0, top}, {0, bottom},
      {{0, Colour::Hex(0xFFFFFF)}, {0.45, Colour::Hex(0xFFF1A0)}, {1, Colour::Hex(0xFFB300)}});
}

void Ribbon(Image& img, double cx, double cy, double w, double h, Colour c) {
  const double fold = h * 0.45;
  Path tails;
  // The tails reach 10 pixels under the body so that no gap shows, and the fifth point cuts the
  // notch into the outer end. They are filled before the body, which must cover their inner ends.
  tails.Polygon({{cx - w / 2 - fold, cy - h * 0.3},
                 {cx - w / 2 + 10, cy - h * 0.3},
                 {cx - w / 2 + 10, cy + h * 0.62},
                 {cx - w / 2 - fold, cy + h * 0.62},
                 {cx - w / 2 - fold * 0.5, cy + h * 0.16}});
  tails.Polygon({{cx + w / 2 + fold, cy - h * 0.3},
                 {cx + w / 2 - 10, cy - h * 0.3},
                 {cx + w / 2 - 10, cy + h * 0.62},
                 {cx + w / 2 + fold, cy + h * 0.62},
                 {cx + w / 2 + fold * 0.5, cy + h * 0.16}});
  img.Fill(tails, c.Shade(-0.45f));
  Path body = Path().RoundRect(cx - w / 2, cy - h / 2, w, h, h * 0.18);
  img.Shadow(body, 0, 4, 6, Colour{0, 0, 0, 0.4f});
  img.Fill(body, Colour::Hex(0xFFFFFF));
  // Set in by 4 pixels, which leaves the white shape below visible as a rim.
  img.Fill(Path().RoundRect(cx - w / 2 + 4, cy - h / 2 + 4, w - 8, h - 8, h * 0.15),
           Paint::Vertical(cy - h / 2, cy + h / 2, c.Shade(0.3f), c.Shade(-0.3f)));
  img.Fill(Path().RoundRect(cx - w / 2 + 8, cy - h / 2 + 7, w - 16, h * 0.36, h * 0.12),
           Colour{1, 1, 1, 0.18f});
}

void Burst(Image& img, double cx, double cy, double r, Colour a, Colour b, int points) {
  Path star;
  std::vector<Vec2> pts;
  // Outer and inner corners alternate, so 14 points make 28 corners. The factors 1.45 and 0.8
  // stretch the star sideways to suit a wide banner.
  for (int i = 0; i < points * 2; ++i) {
    const double rr = (i % 2 == 0) ? r : r * 0.72;
    const double ang = kPi * i / points;
    pts.push_back({cx + rr * std::cos(ang) * 1.45, cy + rr * std::sin(ang) * 0.8});
  }
  star.Polygon(pts);
  img.Shadow(star, 0, 4, 8, Colour{0, 0, 0, 0.5f});
  img.Fill(star, Paint::Radial({cx, cy}, r * 1.4, {{0, a}, {1, b}}));
}

// The still of a banner at kOver times its shown size.
Image Still(const ArtContext& ctx, const ArtEntry& b) {
  const std::string style = b.Get("style", "framed");
  const double k = kOver;
  // Sizes in the list are shown sizes. The default 420 x 150 becomes 525 x 187 here, the half
  // pixel being cut off. Fixed lengths below are multiplied by `k` where they should scale along.
  const int w = static_cast<int>(b.GetInt("w", 420) * k),
            h = static_cast<int>(b.GetInt("h", 150) * k);
  const double cx = w / 2.0, cy = h / 2.0;
  const Colour c = b.GetColour("colour", Colour::Hex(0xD9463B));
  const std::string text = b.Get("text", b.name), sub = b.Get("sub");
  const int size = static_cast<int>(b.GetInt("size", 72) * k);
  Image img(w, h);
  // Styles that put the text on a ribbon move this line; the others keep the middle of the image.
  // A style without a branch below, such as the default "framed", gets no backdrop and shows just
  // its text.
  double textY = cy;
  if (style == "match" || style == "plain" || style == "sekigae") {
    // The shape and the text are both set slightly below the middle, by 6 and 4 shown pixels.
    Ribbon(img, cx, cy + 6 * k, w * 0.74, h * 0.52, c);
    textY = cy + 4 * k;
  } else if (style == "revolution") {
    Burst(img, cx, cy, h * 0.56, c.Shade(0.2f), c.Shade(-0.55f), 14);
  } else if (style == "rank") {
    // A halo where the player's icon shows, with the title on a ribbon below it.
    const double ry = cy - h * 0.08, rr = h * 0.24;
    img.Fill(Path().Circle({cx, ry}, rr), Paint::Radial({cx, ry - rr * 0.3}, rr * 1.2,
                                                        {{0, c.Shade(0.7f)}, {1, c.Shade(0.2f)}}));
    img.Fill(Path().Circle({cx, ry}, rr).Circle({cx, ry}, rr - 6 * k, true),
             GoldPaint(ry - rr, ry + rr));
    if (b.Get("crown") == "yes") DrawCrown(img, {cx, ry - rr + 4 * k}, rr * 0.9, rr * 0.6);
    Ribbon(img, cx, cy + h * 0.3, w * 0.62, h * 0.28, c);
    textY = cy + h * 0.3;
  } else if (style == "heart") {
    Path heart;
    heart.MoveTo({cx, cy + h * 0.36})
        .CubicTo({cx - h * 0.1, cy + h * 0.24}, {cx - h * 0.42, cy + h * 0.04},
                 {cx - h * 0.42, cy - h * 0.14})
        .CubicTo({cx - h * 0.42, cy - h * 0.36}, {cx - h * 0.12, cy - h * 0.44}, {cx, cy - h * 0.2})
        .CubicTo({cx + h * 0.12, cy - h * 0.44}, {cx + h * 0.42, cy - h * 0.36},
                 {cx + h * 0.42, cy - h * 0.14})
        .CubicTo({cx + h * 0.42, cy + h * 0.04}, {cx + h * 0.1, cy + h * 0.24}, {cx, cy + h * 0.36})
        .Close();
    img.Shadow(heart, 0, 3, 5, Colour{0, 0, 0, 0.4f});
    img.Fill(heart, Colour::Hex(0xFFFFFF));
    // Moving the centre to the origin, scaling by 0.88 and moving back shrinks the heart about the
    // banner's centre, so the white heart beneath stays visible around it.
    img.Fill(
        heart.Transformed(Affine::Translate(cx, cy) * Affine::Scale(0.88, 0.88) *
                          Affine::Translate(-cx, -cy)),
        Paint::Vertical(cy - h * 0.4, cy + h * 0.36, Colour::Hex(0xFF8FA3), Colour::Hex(0xE0284F)));
  } else if (style == "plate") {
    // The decorative plate behind framed banners (the frame animation).
    Path plate = Path().RoundRect(cx - w * 0.45, cy - h * 0.36, w * 0.9, h * 0.72, h * 0.2);
    img.Shadow(plate, 0, 4, 8, Colour{0, 0, 0, 0.45f});
    img.Fill(plate, GoldPaint(cy - h * 0.36, cy + h * 0.36));
    img.Fill(Path().RoundRect(cx - w * 0.45 + 5 * k, cy - h * 0.36 + 5 * k, w * 0.9 - 10 * k,
                              h * 0.72 - 10 * k, h * 0.17),
             Paint::Vertical(cy - h * 0.36, cy + h * 0.36, Colour::Hex(0x2A3F6B),
                             Colour::Hex(0x121C33)));
    for (int i = 0; i < 2; ++i) {
      const double sx = i == 0 ? cx - w * 0.45 : cx + w * 0.45;
      img.Fill(SparklePath({sx, cy - h * 0.36}, 16 * k), GoldPaint(cy - h * 0.5, cy - h * 0.2));
      img.Fill(SparklePath({sx, cy + h * 0.36}, 12 * k), GoldPaint(cy + h * 0.2, cy + h * 0.5));
    }
  }
  const double textX = cx + b.GetInt("textx", 0) * k;
  // A missing `text` falls back to the entry's name, so "-" is the way to ask for a banner without
  // words. The subtitle is skipped along with it, but a suffix is still drawn.
  if (!text.empty() && text != "-") {
    const Colour inner = style == "revolution" ? Colour::Hex(0x3A0508) : c.Shade(-0.65f);
    const int maxW = static_cast<int>((style == "rank" ? w * 0.56 : w * 0.86));
    // With a subtitle the main line moves up to make room. At size 90 it rises by 7.2 pixels and
    // the subtitle sits 55.8 below it, at size 22.
    const double ty = sub.empty() ? textY : textY - size * 0.08;
    ctx.text.Draw(img, {textX, ty}, text,
                  BannerText(size, HotFill(ty - size * 0.5, ty + size * 0.5), inner,
                             Colour::Hex(0xFFFFFF), maxW));
    if (!sub.empty()) {
      TextStyle st = BannerText(size / 4, Colour::Hex(0xFFFFFF), inner, inner, maxW);
      // The subtitle is a quarter of the main size, so it keeps just the inner outline.
      st.outline2 = 0;
      ctx.text.Draw(img, {textX, ty + size * 0.62}, sub, st);
    }
  }
  const std::string suffix = b.Get("suffix");
  if (!suffix.empty()) {
    ctx.text.Draw(img, {cx + b.GetInt("suffixx", 0) * k, textY}, suffix,
                  BannerText(size * 2 / 3, HotFill(textY - size * 0.3, textY + size * 0.3),
                             c.Shade(-0.65f), Colour::Hex(0xFFFFFF), w));
  }
  return img;
}

// The still with a diagonal light band over everything drawn, `at` 0..1 across it.
Image Shine(const Image& still, double at) {
  const int w = still.width(), h = still.height();
  Image band(w, h);
  const double x = -w * 0.2 + at * w * 1.4, bw = h * 0.22;
  band.Fill(Path().Polygon({{x, 0},
                            {x + bw, 0},
                            {x + bw - h * 0.5, static_cast<double>(h)},
                            {x - h * 0.5, static_cast<double>(h)}}),
            Colour{1, 1, 1, 0.5f});
  Mask alpha(w, h);
  for (int y = 0; y < h; ++y) {
    for (int xx = 0; xx < w; ++xx) alpha(xx, y) = still.At(xx, y).a;
  }
  band.ClipTo(alpha);
  Image out = still;
  out.Draw(band, 0, 0);
  return out;
}

// The still scaled for one frame and cropped symmetrically, so its centre stays the pivot.
Image Frame(const Image& still, const FrameStep& step) {
  // Undoes the enlargement: a step of scale 1 draws the still at 1 / 1.25 = 0.8. A 525-wide still
  // then needs 420 pixels, plus 4 spare ones so that soft edges are not cut off.
  const double s = step.scale / kOver;
  const int w = static_cast<int>(std::ceil(still.width() * s)) + 4;
  const int h = static_cast<int>(std::ceil(still.height() * s)) + 4;
  Image canvas(w, h);
  canvas.DrawScaled(still, w / 2.0, h / 2.0, s, s, step.alpha);
  const PixelRect ink = canvas.InkBounds();
  // A frame with nothing visible still yields a small blank picture, so the atlas never gets a
  // sprite of zero size from here.
  if (ink.w == 0) return Image(2, 2);
  // The smaller margin is cut from both sides. With 10 blank pixels on the left and 30 on the
  // right, 10 go from each; trimming all 30 would shift the centre and make the banner jump
  // between frames.
  const int mx = std::min(ink.x, w - (ink.x + ink.w)), my = std::min(ink.y, h - (ink.y + ink.h));
  return canvas.Cropped({mx, my, w - 2 * mx, h - 2 * my});
}

// `names` must hold at least `frames` entries, since each frame takes the name at its own index.
std::vector<Sprite> AnimatedStill(const ArtContext& ctx, const ArtEntry& b,
                                  const std::vector<std::string>& names, int frames) {
  const Image still = Still(ctx, b);
  const std::vector<FrameStep> steps = Timeline(frames);
  std::vector<Sprite> out;
  Image steady;
  for (int f = 0; f < frames; ++f) {
    const FrameStep& st = steps[f];
    Image img;
    if (st.shine >= 0) {
      img = Frame(Shine(still, st.shine), st);
    } else if (st.scale == 1.0 && st.alpha == 1.0f) {
      // The resting frame is made once and copied. The copies have identical pixels, so the packer
      // gives them one cell; at 30 frames, 22 sprites share it.
      if (steady.empty()) steady = Frame(still, st);
      img = steady;
    } else {
      img = Frame(still, st);
    }
    out.push_back({names[f], std::move(img), std::nullopt});
  }
  return out;
}

// The round overlay: a ring of sparkles bursting outwards over its frames.
std::vector<Sprite> Burstring(const std::vector<std::string>& names, int frames) {
  std::vector<Sprite> out;
  const int s = 180;
  for (int f = 0; f < frames; ++f) {
    // Runs from 1 / frames up to exactly 1 on the last frame.
    const double t = (f + 1.0) / frames;
    Image img(s, s);
    // The square root makes the ring spread fast and then slow down, up to a radius of 82. The
    // image keeps its 180 pixels in all frames, so the centre at 90 stays put.
    const double r = 20 + 62 * std::sqrt(t);
    // The cap holds full opacity until t passes 0.375, then it falls to 0 at the end. With 30
    // frames, the first 11 are opaque and the twelfth has 0.96.
    const float a = static_cast<float>(std::min(1.0, 1.6 * (1 - t)));
    img.Fill(
        Path().Circle({s / 2.0, s / 2.0}, r).Circle({s / 2.0, s / 2.0}, r - 5 * (1 - t) - 1, true),
        Colour::Hex(0xFFE082, a));
    for (int i = 0; i < 8; ++i) {
      // Eight sparkles stand 45 degrees apart, and the added term turns them by up to 0.6 radians
      // as the ring grows.
      const double ang = kPi * 2 * i / 8 + t * 0.6;
      const Vec2 p{s / 2.0 + (r + 6) * std::cos(ang), s / 2.0 + (r + 6) * std::sin(ang)};
      img.Fill(SparklePath(p, 9 * (1 - t) + 3), Colour::Hex(0xFFFFFF, a));
    }
    out.push_back({names[f], std::move(img), std::nullopt});
  }
  return out;
}

std::string BomberFace(const std::string& name) {
  const std::string prefix = "Q_bomber_number_L_";
  // Searching backwards from position 0 matches at the start of the name alone.
  // "Q_bomber_number_L_10" gives "10", and a name without the prefix gives an empty string.
  return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : "";
}

// The queen-bomber display's pieces: the card the number sits on and each number.
Sprite BomberExtra(const ArtContext& ctx, const std::string& name) {
  if (name == "Q_bomber_card") {
    Image card(kCardWidth, kCardHeight);
    card.Fill(Path().RoundRect(0, 0, kCardWidth, kCardHeight, 10), Colour::Hex(0x8A5608));
    card.Fill(Path().RoundRect(2, 2, kCardWidth - 4, kCardHeight - 4, 8.5),
              Paint::Vertical(0, kCardHeight, Colour::Hex(0xFFFFFF), Colour::Hex(0xF5EBD0)));
    card.Fill(Path()
                  .RoundRect(8, 8, kCardWidth - 16, kCardHeight - 16, 6)
                  .RoundRect(10, 10, kCardWidth - 20, kCardHeight - 20, 5, true),
              GoldPaint(8, kCardHeight - 8));
    return {name, std::move(card), std::nullopt};
  }
  const std::string face = BomberFace(name);
  // Labels longer than two characters are set smaller so that they fit the 112-wide image. These
  // pieces are drawn directly at their shown size, because they do not pass through Frame.
  const int size = face.size() > 2 ? 40 : 72;
  Image img(112, 96);
  TextStyle st = BannerText(size,
                            Paint::Vertical(48 - size / 2.0, 48 + size / 2.0, Colour::Hex(0xFF6B6B),
                                            Colour::Hex(0xB71C1C)),
                            Colour::Hex(0xFFFFFF), Colour::Hex(0x4A0A0A), 104);
  ctx.text.Draw(img, {56, 48}, face, st);
  // The crop follows the ink on all sides, unlike Frame, so number pictures differ in size and
  // their centre is not kept.
  return {name, img.Cropped(img.InkBounds()), std::nullopt};
}

}  // namespace

std::vector<Sprite> DrawBanner(const ArtContext& ctx, const ArtEntry& banner) {
  const std::vector<std::string> names = BannerSpriteNames(banner);
  const int frames = banner.GetInt("frames", 30);
  // The sparkle ring needs no still, so it ignores the entry's text, colour and size settings.
  std::vector<Sprite> out = banner.Get("style") == "burstring"
                                ? Burstring(names, frames)
                                : AnimatedStill(ctx, banner, names, frames);
  // Names beyond the frame count are the extra pieces. Appending them last keeps the sprites in
  // step with BannerSpriteNames, which lists the frames first.
  for (size_t i = static_cast<size_t>(frames); i < names.size(); ++i)
    out.push_back(BomberExtra(ctx, names[i]));
  return out;
}

}  // namespace daifugo::art
