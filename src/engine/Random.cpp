/*
 * Draws random numbers from one shared state. Next01 supplies each draw, from the injected source
 * if one is set and otherwise from the engine, and the public functions scale it.
 */
#include "engine/Random.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

struct RandomState {
  std::mt19937 engine{std::random_device{}()};
  Random::Source source;
};

RandomState& State() {
  static RandomState state;
  return state;
}

double Next01() {
  RandomState& s = State();
  if (s.source) {
    const double v = s.source();
    // Clamps an injected value into [0, 1); 1.0 becomes the largest double below it.
    return v < 0 ? 0 : (v >= 1 ? std::nextafter(1.0, 0.0) : v);
  }
  return std::generate_canonical<double, 32>(s.engine);
}

}  // namespace

float Random::value() {
  return static_cast<float>(Next01());
}

float Random::Range(float min, float max) {
  return min + static_cast<float>(Next01()) * (max - min);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const double span = static_cast<double>(max) - min;
  // Range(2, 5) has span 3, so a draw of 0.5 gives 2 + floor(1.5) = 3.
  const int v = min + static_cast<int>(std::floor(Next01() * span));
  return v >= max ? max - 1 : v;
}

Vec2 Random::insideUnitCircle() {
  // Radius from the square root keeps the points uniform over the area.
  const double r = std::sqrt(Next01());
  const double a = Next01() * 2.0 * std::numbers::pi;
  return {static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))};
}

void Random::Seed(std::uint32_t seed) {
  // Has no effect on draws while an injected source is set, since Next01 asks that first.
  State().engine.seed(seed);
}

void Random::SetSource(Source source) {
  State().source = std::move(source);
}

}  // namespace engine
