// A coverage map (0..1 per pixel) that shapes and text are drawn through.
#pragma once

#include <cstddef>
#include <vector>

namespace daifugo::art {

class Mask {
 public:
  Mask() = default;
  Mask(int width, int height) : w_(width), h_(height), v_(static_cast<size_t>(width) * height) {}

  int width() const { return w_; }
  int height() const { return h_; }
  float At(int x, int y) const {
    return (x < 0 || y < 0 || x >= w_ || y >= h_) ? 0.0f : v_[static_cast<size_t>(y) * w_ + x];
  }
  float& operator()(int x, int y) { return v_[static_cast<size_t>(y) * w_ + x]; }

  // Approximate Gaussian blur (three box passes) of the given radius in pixels.
  Mask Blurred(int radius) const;
  // Grows the covered area by `radius` pixels (round brush), for outlines.
  Mask Dilated(int radius) const;
  // Pixel-wise max(0, this - other): cuts `other` out of this mask.
  Mask Minus(const Mask& other, int dx = 0, int dy = 0) const;
  Mask Scaled(float k) const;

 private:
  int w_ = 0;
  int h_ = 0;
  std::vector<float> v_;
};

}  // namespace daifugo::art
