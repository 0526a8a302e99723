/*
 * Decodes numbers, texts and raw bytes from a borrowed buffer, moving one shared position forward
 * as values are consumed. Fixed-width values are assembled byte by byte, so the result does not
 * depend on the machine's byte order, and floating-point values reuse the integer reads and
 * reinterpret their bits. Calls must follow the order in which the values were written, since the
 * data carries no type marks.
 */
#include "rules/BinaryReader.h"

#include <bit>

#include "rules/DataError.h"
#include "rules/Utf8.h"

namespace daifugo {

std::string BinaryReader::ReadString() {
  const int32_t length = Read7BitEncodedInt();
  if (length < 0) {
    throw DataError(DataError::Kind::Format, "negative text length");
  }
  Require(static_cast<size_t>(length));
  std::string text(reinterpret_cast<const char*>(bytes_.data() + position_),
                   static_cast<size_t>(length));
  if (!Utf8::IsValid(text)) {
    throw DataError(DataError::Kind::Format, "text is not valid UTF-8");
  }
  // Moves on only after the check, so a rejected text leaves the position just behind its length
  // prefix.
  position_ += static_cast<size_t>(length);
  return text;
}

float BinaryReader::ReadFloat() {
  return std::bit_cast<float>(ReadUInt32());
}

uint8_t BinaryReader::ReadByte() {
  Require(1);
  return bytes_[position_++];
}

double BinaryReader::ReadDouble() {
  return std::bit_cast<double>(ReadUInt64());
}

std::vector<uint8_t> BinaryReader::ReadBytesUpTo(size_t count) {
  // Clamping first keeps position_ + taken within the buffer for every count; at the end of the
  // input the result is empty.
  const size_t taken = count < remaining() ? count : remaining();
  std::vector<uint8_t> result(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                              bytes_.begin() + static_cast<std::ptrdiff_t>(position_ + taken));
  position_ += taken;
  return result;
}

int32_t BinaryReader::Read7BitEncodedInt() {
  uint32_t value = 0;
  for (int shift = 0; shift < 35; shift += 7) {
    const uint8_t part = ReadByte();
    // The fifth group may carry only the top four bits of a 32-bit value.
    if (shift == 28 && (part & 0xF0) != 0) {
      throw DataError(DataError::Kind::Format, "bad 7-bit encoded length");
    }
    // Groups come lowest first: 0xAC 0x02 gives 0x2C | (2 << 7) = 300.
    value |= static_cast<uint32_t>(part & 0x7F) << shift;
    if ((part & 0x80) == 0) {
      return static_cast<int32_t>(value);
    }
  }
  throw DataError(DataError::Kind::Format, "bad 7-bit encoded length");
}

void BinaryReader::Require(size_t count) const {
  // Compares with what is left instead of adding count to the position, which could wrap for a
  // huge count.
  if (count > remaining()) {
    throw DataError::EndOfData();
  }
}

uint64_t BinaryReader::ReadLittleEndian(int byteCount) {
  Require(static_cast<size_t>(byteCount));
  uint64_t value = 0;
  for (int i = 0; i < byteCount; ++i) {
    value |= static_cast<uint64_t>(bytes_[position_ + static_cast<size_t>(i)]) << (8 * i);
  }
  position_ += static_cast<size_t>(byteCount);
  return value;
}

}  // namespace daifugo
