/*
 * Packs small integers into a bit sequence and converts that sequence to and from bytes. Widths
 * are not stored, so a reader must ask for the same widths in the same order as they were added.
 */
#include "rules/BitPacking.h"

#include "rules/DataError.h"

namespace daifugo {

void BitPacking::AddToBools(std::vector<bool>& bools, int n, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < n && i < 32; ++i) bools.push_back(((bits >> i) & 1u) != 0);
}

int32_t BitPacking::ReadBitArray(const std::vector<bool>& bits, int n, int& position) {
  // The sign tests come first because the casts would turn negatives into huge sizes. A width of
  // at most 31 keeps the result from going negative.
  if (position < 0 || n < 0 || n > 31 ||
      static_cast<size_t>(position) + static_cast<size_t>(n) > bits.size()) {
    throw DataError(DataError::Kind::Index, "Index was outside the bounds of the array. (bit " +
                                                std::to_string(position) + ", width " +
                                                std::to_string(n) + ")");
  }
  uint32_t value = 0;
  for (int i = 0; i < n; ++i) {
    if (bits[static_cast<size_t>(position + i)]) value |= 1u << i;
  }
  position += n;
  return static_cast<int32_t>(value);
}

std::vector<bool> BitPacking::FromBytes(const std::vector<uint8_t>& bytes) {
  std::vector<bool> bits;
  bits.reserve(bytes.size() * 8);
  for (uint8_t byte : bytes) {
    for (int i = 0; i < 8; ++i) bits.push_back(((byte >> i) & 1) != 0);
  }
  return bits;
}

std::vector<uint8_t> BitPacking::ToBytes(const std::vector<bool>& bits) {
  // 8 bits give 2 bytes, the second zero, and no bits give one zero byte, so FromBytes can return
  // more bits than went in.
  std::vector<uint8_t> bytes(bits.size() / 8 + 1, 0);
  for (size_t i = 0; i < bits.size(); ++i) {
    if (bits[i]) bytes[i / 8] = static_cast<uint8_t>(bytes[i / 8] | (1u << (i % 8)));
  }
  return bytes;
}

}  // namespace daifugo
