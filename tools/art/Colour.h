// Straight-alpha colours in 0..1 floats.
#pragma once

#include <algorithm>
#include <cstdint>

namespace daifugo::art {

struct Colour {
  float r = 0, g = 0, b = 0, a = 1;

  // Reads 0xRRGGBB, so Hex(0xFF8000) gives r 1, g about 0.5 and b 0.
  static constexpr Colour Hex(uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
            alpha};
  }
  Colour WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Mixes towards white (t > 0) or black (t < 0).
  Colour Shade(float t) const {
    const float target = t > 0 ? 1.0f : 0.0f;
    // Caps the mix at pure white or black. For a channel of 0.4, Shade(0.5f) gives 0.7 and
    // Shade(-0.5f) gives 0.2.
    const float k = std::min(1.0f, t > 0 ? t : -t);
    return {r + (target - r) * k, g + (target - g) * k, b + (target - b) * k, a};
  }
};

// Alpha is mixed too, and t is not clamped.
inline Colour Mix(Colour x, Colour y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

}  // namespace daifugo::art
