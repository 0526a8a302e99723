// A premultiplied RGBA picture in floats that sprites are painted into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Mask.h"
#include "Paint.h"
#include "Path.h"

namespace daifugo::art {

struct Pixel {
  float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class Image {
 public:
  Image() = default;
  Image(int width, int height) : w_(width), h_(height), px_(static_cast<size_t>(width) * height) {}

  int width() const { return w_; }
  int height() const { return h_; }
  bool empty() const { return w_ == 0 || h_ == 0; }
  const Pixel& At(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
  Pixel& operator()(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }

  // Paints `paint` through the mask placed with its top-left corner at (ox, oy).
  void Fill(const Mask& mask, int ox, int oy, const Paint& paint, float opacity = 1.0f);
  void Fill(const Path& path, const Paint& paint, float opacity = 1.0f);
  // Soft shadow of a path: blurred, offset and tinted.
  void Shadow(const Path& path, double dx, double dy, int blur, Colour colour);
  // Source-over of another picture at (x, y).
  void Draw(const Image& src, int x, int y, float opacity = 1.0f);
  // Draws `src` scaled about its centre so that its centre lands on (cx, cy).
  void DrawScaled(const Image& src, double cx, double cy, double sx, double sy,
                  float opacity = 1.0f);
  // Draws `src` scaled and turned by `radians` about its centre, landing on (cx, cy).
  void DrawRotated(const Image& src, double cx, double cy, double scale, double radians,
                   float opacity = 1.0f);
  // Every colour multiplied by `tint` (a multiply-tinted copy, as a widget colour does).
  Image Tinted(Colour tint) const;
  // Keeps the picture only where the mask covers it (alpha multiplied by the mask).
  void ClipTo(const Mask& mask);

  Image Cropped(PixelRect r) const;
  Image Rotated180() const;
  // Every pixel's alpha multiplied by `k` (fades whole frames).
  Image Faded(float k) const;
  // Smallest rectangle holding every visibly covered pixel (empty when none).
  PixelRect InkBounds() const;
  uint64_t Hash() const;
  // 8-bit straight-alpha RGBA, row by row.
  // With `bits` < 8 every channel keeps only that many bits, which PNG packs far smaller.
  std::vector<uint8_t> ToRgba8(int bits = 8) const;

 private:
  int w_ = 0;
  int h_ = 0;
  std::vector<Pixel> px_;
};

// Writes 8-bit RGBA pixels as a PNG file through SDL_image; false on failure.
bool SavePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);
bool SavePng(const std::string& file, const Image& image, int bits = 8);

}  // namespace daifugo::art
