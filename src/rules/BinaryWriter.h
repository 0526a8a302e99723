// Little-endian binary writer over a growable in-memory buffer. Texts are written as a 7-bit
// group length prefix (UTF-8 byte count) followed by their UTF-8 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "rules/PushBack.h"

namespace daifugo {

class BinaryWriter {
 public:
  void WriteInt32(int32_t value) { WriteLittleEndian(static_cast<uint32_t>(value), 4); }
  void WriteString(std::string_view text);
  void WriteBool(bool value) { Put(value ? 1 : 0); }
  void WriteFloat(float value);
  void WriteByte(uint8_t value) { Put(value); }
  void WriteInt64(int64_t value) { WriteLittleEndian(static_cast<uint64_t>(value), 8); }
  void WriteUInt32(uint32_t value) { WriteLittleEndian(value, 4); }
  void WriteDouble(double value);
  void WriteUInt64(uint64_t value) { WriteLittleEndian(value, 8); }
  void WriteSByte(int8_t value) { Put(static_cast<uint8_t>(value)); }
  void WriteInt16(int16_t value) { WriteLittleEndian(static_cast<uint16_t>(value), 2); }
  void WriteUInt16(uint16_t value) { WriteLittleEndian(value, 2); }
  // Raw bytes with no length; an owner that needs the length writes it first.
  void WriteBytes(std::span<const uint8_t> bytes);
  // The length prefix of a text: 7-bit groups, lowest first, high bit on all but the last.
  void Write7BitEncodedInt(uint32_t value);

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // Empties the buffer and keeps its storage, so a writer used again allocates nothing.
  void Clear() { bytes_.clear(); }
  std::vector<uint8_t> TakeBytes() { return std::move(bytes_); }

 private:
  void WriteLittleEndian(uint64_t value, int byteCount);
  void Put(uint8_t value) { PushBack(bytes_, value); }

  std::vector<uint8_t> bytes_;
};

}  // namespace daifugo
