// Little-endian binary reader over a byte buffer it does not own. Every read checks the
// remaining length first; reading past the end raises DataError::EndOfData.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace daifugo {

class BinaryReader {
 public:
  explicit BinaryReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  int32_t ReadInt32() { return static_cast<int32_t>(ReadLittleEndian(4)); }
  // Texts longer than the remaining input fail before anything is allocated; bytes that are
  // not valid UTF-8 are a format error.
  std::string ReadString();
  bool ReadBool() { return ReadByte() != 0; }
  float ReadFloat();
  uint8_t ReadByte();
  int64_t ReadInt64() { return static_cast<int64_t>(ReadLittleEndian(8)); }
  uint32_t ReadUInt32() { return static_cast<uint32_t>(ReadLittleEndian(4)); }
  double ReadDouble();
  uint64_t ReadUInt64() { return ReadLittleEndian(8); }
  int8_t ReadSByte() { return static_cast<int8_t>(ReadByte()); }
  int16_t ReadInt16() { return static_cast<int16_t>(ReadLittleEndian(2)); }
  uint16_t ReadUInt16() { return static_cast<uint16_t>(ReadLittleEndian(2)); }
  // Up to count bytes: fewer when the input ends first (the rule form reads so).
  std::vector<uint8_t> ReadBytesUpTo(size_t count);
  int32_t Read7BitEncodedInt();

  size_t position() const { return position_; }
  size_t remaining() const { return bytes_.size() - position_; }

 private:
  void Require(size_t count) const;
  uint64_t ReadLittleEndian(int byteCount);

  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace daifugo
