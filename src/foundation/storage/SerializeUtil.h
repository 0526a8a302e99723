// Binary payloads as text: whatever an owner writes with the binary writer becomes one Base64
// text, and back. Room properties, remote calls and several records carry payloads this way.
// Also the bit packing of the rule form.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"

namespace daifugo {

class SerializeUtil {
 public:
  using WriterCallback = std::function<void(BinaryWriter&)>;
  using ReaderCallback = std::function<void(BinaryReader&)>;

  // Base64 of ToByteArray.
  static std::string Serialize(const WriterCallback& write, bool compress = false);
  // Decodes the Base64 (a bad text is a DataError::Format before the callback runs), then
  // FromByteArray. Errors of the callback reach the caller.
  static void Deserialize(std::string_view text, const ReaderCallback& read, bool extract = false);
  static std::vector<uint8_t> ToByteArray(const WriterCallback& write, bool compress = false);
  // Bytes the callback does not consume are ignored.
  static void FromByteArray(std::span<const uint8_t> bytes, const ReaderCallback& read,
                            bool extract = false);
  // The optional gzip layer (RFC 1952); no payload of the system turns it on. A damaged or
  // oversized gzip input is a DataError::Format.
  static std::vector<uint8_t> Compress(std::span<const uint8_t> bytes);
  static std::vector<uint8_t> Extract(std::span<const uint8_t> bytes);

  // Appends bit 0 .. bit n-1 of value, lowest first.
  static void AddToBools(std::vector<bool>& bools, int n, int32_t value);
  // Reads n bits from position on, the first as bit 0, and advances position.
  static int32_t ReadBitArray(const std::vector<bool>& bits, int n, int& position);
};

}  // namespace daifugo
