#pragma once
// The ad layer's weighted draw over priorities: no entries give -1, one entry is always
// drawn, a zero total draws uniformly, and otherwise an entry is drawn with a chance in
// proportion to its priority. A negative priority counts as 0.

#include <cstdint>
#include <random>
#include <span>

namespace kestrel::ad {

class WeightedDraw {
 public:
  explicit WeightedDraw(std::uint32_t seed) : generator_(seed) {}

  // The drawn index, or -1 for an empty list.
  int ChoiceRandomIndex(std::span<const int> priorities);

 private:
  // Uniform in [0, bound).
  std::int64_t Below(std::int64_t bound);

  std::mt19937 generator_;
};

}  // namespace kestrel::ad
