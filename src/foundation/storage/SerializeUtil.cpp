/*
 * Turns what a writer callback produces into bytes or Base64 text and feeds it back to a reader
 * callback. Text passes through the byte form in both directions, with an optional gzip layer
 * between the two. Compress and Extract share one loop, Pump, and differ only in the zlib call
 * they hand it. The flags must match: a payload written with compress has to be read with extract,
 * as nothing here detects gzip.
 */
#include "foundation/storage/SerializeUtil.h"

#include <zlib.h>

#include <array>
#include <string>

#include "rules/Base64.h"
#include "rules/BitPacking.h"
#include "rules/DataError.h"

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
    // Held in a local so that the extracted bytes outlive the reader and the callback.
    const std::vector<uint8_t> plain = Extract(bytes);
    BinaryReader reader(plain);
    read(reader);
    return;
  }
  BinaryReader reader(bytes);
  read(reader);
}

namespace {

// zlib's window bits plus 16 select the gzip wrapper (RFC 1952).
constexpr int kGzipWindowBits = 15 + 16;
// Payloads are small; a decompressed size beyond this is a damaged or hostile input.
constexpr size_t kMaxExtractedBytes = 16u * 1024u * 1024u;
// One copy buffer, as every payload is handled on the main thread.
constexpr size_t kCopyBufferSize = 1024;

DataError GzipError(const char* what) {
  return DataError(DataError::Kind::Format, std::string("gzip: ") + what);
}

// Runs a zlib stream over the input through the copy buffer until it reports the end.
template <typename Step>
std::vector<uint8_t> Pump(z_stream& stream, std::span<const uint8_t> input, Step step) {
  // Shared by all calls with the same step type, so a step must not start another Pump of its own
  // kind.
  static std::array<uint8_t, kCopyBufferSize> buffer;
  std::vector<uint8_t> out;
  // zlib declares its input pointer non-const by default, but it only reads through it.
  stream.next_in = const_cast<Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  for (;;) {
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(buffer.size());
    const int rc = step(stream);
    // Appends just the filled part of the buffer. An output of 2500 bytes takes three rounds:
    // 1024, 1024 and 452.
    out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
    // Tested every round, before the end check, so output can pass the limit by at most one buffer
    // before this throws. The limit holds for compression too.
    if (out.size() > kMaxExtractedBytes) throw GzipError("data too large");
    if (rc == Z_STREAM_END) return out;
    if (rc != Z_OK && rc != Z_BUF_ERROR) throw GzipError(stream.msg ? stream.msg : "stream error");
    // Z_BUF_ERROR alone means no progress was possible and is not fatal. With the input used up
    // and room left in the buffer, another round could not help, so the data was cut short;
    // without this check the loop would never end.
    if (rc == Z_BUF_ERROR && stream.avail_in == 0 && stream.avail_out != 0) {
      throw GzipError("unexpected end of data");
    }
  }
}

}  // namespace

std::vector<uint8_t> SerializeUtil::Compress(std::span<const uint8_t> bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw GzipError("cannot start compression");
  }
  try {
    // Z_FINISH is right from the first call because the whole input is already present; deflate is
    // called again until it has emitted everything.
    auto out = Pump(stream, bytes, [](z_stream& s) { return deflate(&s, Z_FINISH); });
    deflateEnd(&stream);
    return out;
  } catch (...) {
    // The stream's memory belongs to zlib and has no destructor, so the error path must release it
    // too.
    deflateEnd(&stream);
    throw;
  }
}

std::vector<uint8_t> SerializeUtil::Extract(std::span<const uint8_t> bytes) {
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) throw GzipError("cannot start extraction");
  try {
    auto out = Pump(stream, bytes, [](z_stream& s) { return inflate(&s, Z_NO_FLUSH); });
    inflateEnd(&stream);
    return out;
  } catch (...) {
    inflateEnd(&stream);
    throw;
  }
}

void SerializeUtil::AddToBools(std::vector<bool>& bools, int n, int32_t value) {
  BitPacking::AddToBools(bools, n, value);
}

int32_t SerializeUtil::ReadBitArray(const std::vector<bool>& bits, int n, int& position) {
  return BitPacking::ReadBitArray(bits, n, position);
}

}  // namespace daifugo
