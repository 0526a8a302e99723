/*
 * Appends values to one growing buffer, lowest byte first whatever the machine's byte order.
 * Floating-point values go through the integer writes as their raw bits.
 */
#include "rules/BinaryWriter.h"

#include <bit>

namespace daifugo {

void BinaryWriter::WriteString(std::string_view text) {
  Write7BitEncodedInt(static_cast<uint32_t>(text.size()));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void BinaryWriter::WriteFloat(float value) {
  WriteUInt32(std::bit_cast<uint32_t>(value));
}

void BinaryWriter::WriteDouble(double value) {
  WriteUInt64(std::bit_cast<uint64_t>(value));
}

void BinaryWriter::WriteBytes(std::span<const uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void BinaryWriter::Write7BitEncodedInt(uint32_t value) {
  while (value >= 0x80) {
    // The cast keeps the low eight bits: 300 writes 0xAC, then 300 >> 7 = 2 ends the loop and is
    // written as 0x02. Zero still takes one byte.
    Put(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  Put(static_cast<uint8_t>(value));
}

void BinaryWriter::WriteLittleEndian(uint64_t value, int byteCount) {
  for (int i = 0; i < byteCount; ++i) {
    Put(static_cast<uint8_t>(value >> (8 * i)));
  }
}

}  // namespace daifugo
