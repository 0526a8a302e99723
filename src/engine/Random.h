#pragma once

#include <cstdint>
#include <functional>
#include <random>

#include "engine/Vec2.h"

namespace engine {

// The general random source for presentation (pile scatter, card tilts, shuffled views);
// never for anything that must agree between clients. Tests inject a source or a seed.
class Random {
 public:
  using Source = std::function<double()>;  // uniform in [0, 1)

  // Uniform in [0, 1].
  static float value();
  // Uniform in [min, max] for floats, [min, max) for integers (max <= min gives min).
  static float Range(float min, float max);
  static int Range(int min, int max);
  // A uniform point in the unit disc.
  static Vec2 insideUnitCircle();

  static void Seed(std::uint32_t seed);
  // Replaces the generator; nullptr goes back to the seeded one.
  static void SetSource(Source source);
};

}  // namespace engine
