#include "foundation/storage/SerializeUtil.h"

#include <stdexcept>

#include "rules/Base64.h"
#include "rules/BitPacking.h"

namespace daifugo {

std::string SerializeUtil::Serialize(const WriterCallback& write, bool compress) {
  return Base64::Encode(ToByteArray(write, compress));
}

void SerializeUtil::Deserialize(std::string_view text, const ReaderCallback& read, bool extract) {
  const std::vector<uint8_t> bytes = Base64::Decode(text);
  FromByteArray(bytes, read, extract);
}

std::vector<uint8_t> SerializeUtil::ToByteArray(const WriterCallback& write, bool compress) {
  BinaryWriter writer;
  write(writer);
  std::vector<uint8_t> bytes = writer.TakeBytes();
  return compress ? Compress(bytes) : bytes;
}

void SerializeUtil::FromByteArray(std::span<const uint8_t> bytes, const ReaderCallback& read,
                                  bool extract) {
  if (extract) {
    const std::vector<uint8_t> plain = Extract(bytes);
    BinaryReader reader(plain);
    read(reader);
    return;
  }
  BinaryReader reader(bytes);
  read(reader);
}

std::vector<uint8_t> SerializeUtil::Compress(std::span<const uint8_t>) {
  throw std::logic_error("SerializeUtil: gzip layer not available");
}

std::vector<uint8_t> SerializeUtil::Extract(std::span<const uint8_t>) {
  throw std::logic_error("SerializeUtil: gzip layer not available");
}

void SerializeUtil::AddToBools(std::vector<bool>& bools, int n, int32_t value) {
  BitPacking::AddToBools(bools, n, value);
}

int32_t SerializeUtil::ReadBitArray(const std::vector<bool>& bits, int n, int& position) {
  return BitPacking::ReadBitArray(bits, n, position);
}

}  // namespace daifugo
