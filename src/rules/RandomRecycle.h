// The engine's seeded random source: Knuth's subtractive generator in its common reference
// form, with 32-bit two's-complement wrap-around, plus a draw counter so a source can be
// rebuilt from (seed, count). Every client and every replay must draw the same numbers, so
// the arithmetic is fixed bit for bit. Drawing allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace daifugo {

class BinaryReader;
class BinaryWriter;

class RandomRecycle {
 public:
  // A source read back may replay at most this many draws; a real round draws a few hundred.
  static constexpr int32_t kMaxReplayCount = 1 << 20;

  explicit RandomRecycle(int32_t seed = 0);

  int32_t seed() const { return seed_; }
  int32_t count = 0;

  // One draw modulo maxValue (a positive bound; anything else is std::invalid_argument).
  int32_t Next(int32_t maxValue);
  // One raw draw, 0..2147483646, counted like Next.
  int32_t NextRaw();

  void write(BinaryWriter& w) const;
  // Reads seed and count, reseeds and discards count draws. A negative count or one above
  // kMaxReplayCount is a DataError::OutOfRange and leaves the source unchanged.
  void read(BinaryReader& r);
  // Debug map with the keys "seed" and "count".
  std::vector<std::pair<std::string, std::string>> ToJson() const;

 private:
  void Seed(int32_t seed);
  int32_t Draw();

  int32_t seed_ = 0;
  std::array<int32_t, 56> state_{};
  int inext_ = 0;
  int inextp_ = 0;
};

}  // namespace daifugo
