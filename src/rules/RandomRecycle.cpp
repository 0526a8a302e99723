/*
 * Produces a repeatable sequence of numbers from a seed and can restore its place in that
 * sequence. Seeding fills a table of 55 working elements, and each draw replaces one of them with
 * the difference of two. Only the seed and the number of draws are saved, so reading back reseeds
 * and draws again until the table is in the same state.
 */
#include "rules/RandomRecycle.h"

#include <limits>
#include <stdexcept>

#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"

namespace daifugo {

namespace {

constexpr int32_t kModulus = 2147483647;
constexpr int32_t kSeedConstant = 161803398;

// 32-bit two's-complement arithmetic that wraps instead of overflowing.
int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

RandomRecycle::RandomRecycle(int32_t seed) {
  Seed(seed);
}

void RandomRecycle::Seed(int32_t seed) {
  seed_ = seed;
  // The minimum has no positive counterpart in 32 bits, so negating it would overflow.
  const int32_t a =
      seed == std::numeric_limits<int32_t>::min() ? kModulus : (seed < 0 ? -seed : seed);
  int32_t x = kSeedConstant - a;
  state_.fill(0);
  state_[55] = x;
  int32_t y = 1;
  int k = 0;  // (21 * i) % 55, stepped instead of divided
  for (int i = 1; i < 55; ++i) {
    // 21 and 55 share no factor, so k runs 21, 42, 8, 29 and so on through 1..54 without repeats.
    // Element 55 keeps its start value and element 0 stays unused.
    k += 21;
    if (k >= 55) k -= 55;
    state_[static_cast<size_t>(k)] = y;
    y = WrapSub(x, y);
    if (y < 0) y = WrapAdd(y, kModulus);
    x = state_[static_cast<size_t>(k)];
  }
  const auto reduce = [this](size_t i, size_t j) {
    int32_t& element = state_[i];
    // Element 55 can start as low as -1985680249, so taking it off a large element may leave the
    // 32-bit range; hence the wrapping helpers.
    element = WrapSub(element, state_[j]);
    if (element < 0) element = WrapAdd(element, kModulus);
  };
  for (int pass = 0; pass < 4; ++pass) {
    // Element i takes off element 1 + (i + 30) % 55, in order of i: i + 31 up to i = 24,
    // then i - 24 (two loops instead of a test per element).
    for (size_t i = 1; i < 25; ++i) reduce(i, i + 31);
    // Works in place: element 25 takes off element 1 as this pass has already changed it.
    for (size_t i = 25; i < 56; ++i) reduce(i, i - 24);
  }
  inext_ = 0;
  inextp_ = 21;
}

int32_t RandomRecycle::Draw() {
  if (++inext_ >= 56) inext_ = 1;
  if (++inextp_ >= 56) inextp_ = 1;
  int32_t r = WrapSub(state_[static_cast<size_t>(inext_)], state_[static_cast<size_t>(inextp_)]);
  if (r == kModulus) {
    r = kModulus - 1;
  } else if (r < 0) {
    r = WrapAdd(r, kModulus);
  }
  state_[static_cast<size_t>(inext_)] = r;
  return r;
}

int32_t RandomRecycle::NextRaw() {
  ++count;
  return Draw();
}

int32_t RandomRecycle::Next(int32_t maxValue) {
  // Checked before drawing, so a refused bound neither advances the sequence nor the count.
  if (maxValue <= 0) throw std::invalid_argument("RandomRecycle::Next needs a positive bound");
  return NextRaw() % maxValue;
}

void RandomRecycle::write(BinaryWriter& w) const {
  w.WriteInt32(seed_);
  w.WriteInt32(count);
}

void RandomRecycle::read(BinaryReader& r) {
  const int32_t seed = r.ReadInt32();
  const int32_t drawn = r.ReadInt32();
  if (drawn < 0 || drawn > kMaxReplayCount) {
    throw DataError(DataError::Kind::OutOfRange, "random count=" + std::to_string(drawn));
  }
  Seed(seed);
  // Uses Draw, not NextRaw, since count is set as a whole afterwards.
  for (int32_t i = 0; i < drawn; ++i) Draw();
  count = drawn;
}

std::vector<std::pair<std::string, std::string>> RandomRecycle::ToJson() const {
  return {{"seed", std::to_string(seed_)}, {"count", std::to_string(count)}};
}

}  // namespace daifugo
