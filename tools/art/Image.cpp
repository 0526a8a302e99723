/*
 * Implements the raster image the art is drawn on, from filling and compositing to PNG output.
 * Pixels hold colour already multiplied by alpha, which lets compositing, sampling and fading
 * treat all four channels alike. Colours from paints are straight, so Blend multiplies them on the
 * way in, and ToRgba8 divides alpha out again on the way to a file or hash.
 */
#include "Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace daifugo::art {
namespace {

// Lays the colour over the pixel, with coverage scaling its alpha. Opaque white at coverage 0.5 on
// an empty pixel leaves 0.5 in all four channels.
void Blend(Pixel& d, Colour c, float coverage) {
  const float a = c.a * coverage;
  if (a <= 0) return;
  const float k = 1.0f - a;
  d.r = c.r * a + d.r * k;
  d.g = c.g * a + d.g * k;
  d.b = c.b * a + d.b * k;
  d.a = a + d.a * k;
}

Pixel Sample(const Image& img, double x, double y) {
  // Bilinear sample with transparent outside; (x, y) in pixel-centre coordinates.
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = static_cast<float>(x - x0), fy = static_cast<float>(y - y0);
  Pixel out;
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      const int xx = x0 + i, yy = y0 + j;
      // A neighbour outside the image adds nothing, so edges fade out smoothly when scaled or
      // rotated.
      if (xx < 0 || yy < 0 || xx >= img.width() || yy >= img.height()) continue;
      const float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
      const Pixel& p = img.At(xx, yy);
      out.r += p.r * w;
      out.g += p.g * w;
      out.b += p.b * w;
      out.a += p.a * w;
    }
  }
  return out;
}

}  // namespace

void Image::Fill(const Mask& mask, int ox, int oy, const Paint& paint, float opacity) {
  // Limits the loop to the overlap of mask and image, so a mask may lie partly or wholly outside.
  const int x0 = std::max(0, ox), y0 = std::max(0, oy);
  const int x1 = std::min(w_, ox + mask.width()), y1 = std::min(h_, oy + mask.height());
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float m = mask.At(x - ox, y - oy) * opacity;
      // The paint is sampled at the pixel's centre in image coordinates, so moving the mask does
      // not move the gradient.
      if (m > 0) Blend((*this)(x, y), paint.At(x + 0.5, y + 0.5), m);
    }
  }
}

void Image::Fill(const Path& path, const Paint& paint, float opacity) {
  Fill(path.Rasterize(w_, h_), 0, 0, paint, opacity);
}

void Image::Shadow(const Path& path, double dx, double dy, int blur, Colour colour) {
  // Rasterized at the image's size before blurring, so parts of the shape beyond the edge add
  // nothing to the blur.
  const Mask m = path.Transformed(Affine::Translate(dx, dy)).Rasterize(w_, h_).Blurred(blur);
  Fill(m, 0, 0, colour);
}

void Image::Draw(const Image& src, int x, int y, float opacity) {
  for (int j = 0; j < src.h_; ++j) {
    const int yy = y + j;
    if (yy < 0 || yy >= h_) continue;
    for (int i = 0; i < src.w_; ++i) {
      const int xx = x + i;
      if (xx < 0 || xx >= w_) continue;
      const Pixel& s = src.At(i, j);
      Pixel& d = (*this)(xx, yy);
      // The source is already multiplied by its alpha, so opacity scales its colour and alpha
      // alike.
      const float k = 1.0f - s.a * opacity;
      d.r = s.r * opacity + d.r * k;
      d.g = s.g * opacity + d.g * k;
      d.b = s.b * opacity + d.b * k;
      d.a = s.a * opacity + d.a * k;
    }
  }
}

// Centres the scaled source on (cx, cy) and works backwards, from each output pixel to a place in
// the source, so enlarging leaves no holes. A scale of zero or less draws nothing.
void Image::DrawScaled(const Image& src, double cx, double cy, double sx, double sy,
                       float opacity) {
  if (sx <= 0 || sy <= 0) return;
  const double hw = src.w_ * sx / 2, hh = src.h_ * sy / 2;
  const int x0 = std::max(0, static_cast<int>(std::floor(cx - hw)));
  const int x1 = std::min(w_, static_cast<int>(std::ceil(cx + hw)));
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - hh)));
  const int y1 = std::min(h_, static_cast<int>(std::ceil(cy + hh)));
  // Several bilinear taps per output pixel when shrinking, so small frames stay smooth.
  const int nx = std::clamp(static_cast<int>(std::ceil(1.0 / sx)), 1, 8);
  const int ny = std::clamp(static_cast<int>(std::ceil(1.0 / sy)), 1, 8);
  const float tapWeight = opacity / static_cast<float>(nx * ny);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Pixel acc;
      for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
          const double px = x + (i + 0.5) / nx, py = y + (j + 0.5) / ny;
          // The final 0.5 converts to Sample's pixel-centre coordinates. For a source 10 wide at
          // scale 1 with cx 5, output pixel 0 has px 0.5, and -4.5 + 5 - 0.5 = 0 hits source pixel
          // 0 exactly.
          const Pixel s =
              Sample(src, (px - cx) / sx + src.w_ / 2.0 - 0.5, (py - cy) / sy + src.h_ / 2.0 - 0.5);
          acc.r += s.r;
          acc.g += s.g;
          acc.b += s.b;
          acc.a += s.a;
        }
      }
      Pixel& d = (*this)(x, y);
      const float k = 1.0f - acc.a * tapWeight;
      d.r = acc.r * tapWeight + d.r * k;
      d.g = acc.g * tapWeight + d.g * k;
      d.b = acc.b * tapWeight + d.b * k;
      d.a = acc.a * tapWeight + d.a * k;
    }
  }
}

// Takes one sample per pixel, without the extra taps of DrawScaled. The scale must be above zero,
// because the mapping divides by it.
void Image::DrawRotated(const Image& src, double cx, double cy, double scale, double radians,
                        float opacity) {
  const double c = std::cos(radians), sn = std::sin(radians);
  const double hw = src.w_ * scale / 2, hh = src.h_ * scale / 2;
  // Half the diagonal reaches the corners at any angle, so the box below holds the whole rotated
  // source.
  const double ext = std::hypot(hw, hh);
  const int x0 = std::max(0, static_cast<int>(cx - ext)),
            x1 = std::min(w_, static_cast<int>(cx + ext) + 1);
  const int y0 = std::max(0, static_cast<int>(cy - ext)),
            y1 = std::min(h_, static_cast<int>(cy + ext) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      // Applies the inverse rotation to get from the output back to the source. As y points down,
      // a positive angle turns the picture clockwise.
      const double u = (c * dx + sn * dy) / scale + src.w_ / 2.0 - 0.5;
      const double v = (-sn * dx + c * dy) / scale + src.h_ / 2.0 - 0.5;
      const Pixel p = Sample(src, u, v);
      if (p.a <= 0) continue;
      Pixel& d = (*this)(x, y);
      const float k = 1.0f - p.a * opacity;
      d.r = p.r * opacity + d.r * k;
      d.g = p.g * opacity + d.g * k;
      d.b = p.b * opacity + d.b * k;
      d.a = p.a * opacity + d.a * k;
    }
  }
}

// Multiplies colour only: the tint's alpha is ignored and the image's own alpha stays.
Image Image::Tinted(Colour tint) const {
  Image out = *this;
  for (Pixel& p : out.px_) {
    p.r *= tint.r;
    p.g *= tint.g;
    p.b *= tint.b;
  }
  return out;
}

void Image::ClipTo(const Mask& mask) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      Pixel& p = (*this)(x, y);
      // Reads the mask at the image's own coordinates, so it should be rasterized at the same
      // size, as the callers in CardArt do.
      const float m = mask.At(x, y);
      p.r *= m;
      p.g *= m;
      p.b *= m;
      p.a *= m;
    }
  }
}

Image Image::Cropped(PixelRect r) const {
  Image out(r.w, r.h);
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) {
      const int sx = r.x + x, sy = r.y + y;
      // A rectangle may reach past the image, and pixels there keep their initial value.
      if (sx >= 0 && sy >= 0 && sx < w_ && sy < h_) out(x, y) = At(sx, sy);
    }
  }
  return out;
}

Image Image::Rotated180() const {
  Image out(w_, h_);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) out(x, y) = At(w_ - 1 - x, h_ - 1 - y);
  }
  return out;
}

// Scales alpha together with colour, which keeps the pixels premultiplied.
Image Image::Faded(float k) const {
  Image out = *this;
  for (Pixel& p : out.px_) {
    p.r *= k;
    p.g *= k;
    p.b *= k;
    p.a *= k;
  }
  return out;
}

PixelRect Image::InkBounds() const {
  int x0 = w_, y0 = h_, x1 = -1, y1 = -1;
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      // Alpha below one 8-bit step does not count as ink.
      if (At(x, y).a < 1.0f / 255) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  // x1 is still -1 when no pixel had ink, so a blank image gives a default rectangle.
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::vector<uint8_t> Image::ToRgba8(int bits) const {
  std::vector<uint8_t> out(px_.size() * 4);
  const float levels = static_cast<float>((1 << bits) - 1);
  auto q = [levels](float v) {
    // Rounds to the nearest of 2^bits levels, then spreads them over 0 to 255. With 4 bits, 0.5
    // becomes 8 / 15 and is stored as 136.
    const float stepped = std::round(std::clamp(v, 0.0f, 1.0f) * levels) / levels;
    return static_cast<uint8_t>(std::lround(stepped * 255));
  };
  for (size_t i = 0; i < px_.size(); ++i) {
    const Pixel& p = px_[i];
    // Nearly transparent pixels get black instead of a division by almost zero.
    const float inv = p.a > 1e-6f ? 1.0f / p.a : 0.0f;
    out[i * 4 + 0] = q(p.r * inv);
    out[i * 4 + 1] = q(p.g * inv);
    out[i * 4 + 2] = q(p.b * inv);
    out[i * 4 + 3] = q(p.a);
  }
  return out;
}

uint64_t Image::Hash() const {
  // FNV-1a over the 8-bit form, so identical-looking frames share one atlas cell.
  uint64_t h =
      1469598103934665603ull ^ (static_cast<uint64_t>(w_) << 32 | static_cast<uint32_t>(h_));
  for (uint8_t b : ToRgba8()) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

// Expects width * height * 4 bytes in RGBA order, rows packed without gaps. Returns false if the
// surface can't be created or the file can't be written.
bool SavePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return false;
  for (int y = 0; y < height; ++y) {
    // Copied row by row because the surface's pitch may be larger than width * 4.
    std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                rgba.data() + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
  }
  const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

// Fewer bits reduce the number of levels per channel, while the surface passed on is still 32-bit
// RGBA.
bool SavePng(const std::string& file, const Image& image, int bits) {
  return SavePng(file, image.width(), image.height(), image.ToRgba8(bits));
}

}  // namespace daifugo::art
