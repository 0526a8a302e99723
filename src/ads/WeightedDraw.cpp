/*
 * Picks an index at random, weighted by priority, from a seeded generator whose state advances
 * between draws.
 */
#include "ads/WeightedDraw.h"

#include <algorithm>

namespace kestrel::ad {

int WeightedDraw::ChoiceRandomIndex(std::span<const int> priorities) {
  if (priorities.empty()) return -1;
  if (priorities.size() == 1) return 0;
  std::int64_t sum = 0;
  for (int priority : priorities) sum += std::max(priority, 0);
  if (sum == 0) return static_cast<int>(Below(static_cast<std::int64_t>(priorities.size())));
  const std::int64_t r = Below(sum);
  std::int64_t running = 0;
  // For priorities 2, 0, 3 the sum is 5: r of 0 or 1 picks index 0, and 2 to 4 pick index 2.
  for (std::size_t i = 0; i < priorities.size(); ++i) {
    running += std::max(priorities[i], 0);
    if (running > r) return static_cast<int>(i);
  }
  return static_cast<int>(priorities.size()) - 1;  // not reached: running ends at sum > r
}

std::int64_t WeightedDraw::Below(std::int64_t bound) {
  // Both ends are inclusive, so bound must be at least 1.
  std::uniform_int_distribution<std::int64_t> uniform(0, bound - 1);
  return uniform(generator_);
}

}  // namespace kestrel::ad
