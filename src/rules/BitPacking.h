// Values of up to 31 bits stored as consecutive entries of a bit sequence, lowest bit first
// (the rule form's packing).
#pragma once

#include <cstdint>
#include <vector>

namespace daifugo {

class BitPacking {
 public:
  // Appends bit 0 .. bit n-1 of value; higher bits are dropped.
  static void AddToBools(std::vector<bool>& bools, int n, int32_t value);
  // Reads n bits from position on (the first is bit 0 of the result) and advances position.
  // A bit beyond the sequence is a DataError::Index; position then stays where it was.
  static int32_t ReadBitArray(const std::vector<bool>& bits, int n, int& position);
  // Stream bit i is bit i mod 8 of byte i div 8.
  static std::vector<bool> FromBytes(const std::vector<uint8_t>& bytes);
  // (bit count div 8) + 1 bytes: one more than needed when the count is a multiple of 8.
  static std::vector<uint8_t> ToBytes(const std::vector<bool>& bits);
};

}  // namespace daifugo
