/*
 * Turns a preference map into bytes and back. Encode writes through PutU32 and PutBytes, and
 * Decode walks the same order with a Reader whose calls report whether enough bytes were left.
 * Decoding is all or nothing: the first short read or unknown kind discards the entries read so
 * far.
 */
#include "engine/PreferenceFile.h"

#include <bit>
#include <cstring>
#include <string_view>

namespace engine {
namespace {

constexpr std::string_view kMagic = "DFPREFS1";
// These numbers are written into files, so renumbering them would make existing files decode
// wrongly or fail.
enum Kind : std::uint8_t { kInt = 0, kFloat = 1, kText = 2 };

// Shifting makes the result independent of the machine's byte order: 0x01020304 goes out as 04 03
// 02 01.
void PutU32(std::vector<std::byte>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xff));
}
void PutBytes(std::vector<std::byte>& out, std::string_view s) {
  PutU32(out, static_cast<std::uint32_t>(s.size()));
  for (char c : s) out.push_back(static_cast<std::byte>(c));
}

// Reads from a span, refusing to go past its end.
class Reader {
 public:
  explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}
  bool U8(std::uint8_t& v) {
    if (left() < 1) return false;
    v = static_cast<std::uint8_t>(bytes_[at_++]);
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (left() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[at_++]) << (8 * i);
    return true;
  }
  bool Text(std::string& s) {
    std::uint32_t n = 0;
    // U32 has already moved at_ past the length, so n is compared with the text bytes alone.
    // Comparing with left() instead of adding n to at_ also rules out overflow.
    if (!U32(n) || n > left()) return false;
    s.assign(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    at_ += n;
    return true;
  }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  std::span<const std::byte> bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::vector<std::byte> PreferenceFile::Encode(const Map& entries) {
  std::vector<std::byte> out;
  for (char c : kMagic) out.push_back(static_cast<std::byte>(c));
  PutU32(out, static_cast<std::uint32_t>(entries.size()));
  for (const auto& [key, value] : entries) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      out.push_back(static_cast<std::byte>(kInt));
      PutBytes(out, key);
      // Negative values survive the round trip: -1 is stored as FF FF FF FF, and the cast in
      // Decode restores it.
      PutU32(out, static_cast<std::uint32_t>(*i));
    } else if (const auto* f = std::get_if<float>(&value)) {
      out.push_back(static_cast<std::byte>(kFloat));
      PutBytes(out, key);
      // Stores the bit pattern, not a rounded text form, so 1.0f becomes 0x3F800000 and reads back
      // exactly.
      PutU32(out, std::bit_cast<std::uint32_t>(*f));
    } else {
      out.push_back(static_cast<std::byte>(kText));
      PutBytes(out, key);
      PutBytes(out, std::get<std::string>(value));
    }
  }
  return out;
}

std::optional<PreferenceFile::Map> PreferenceFile::Decode(std::span<const std::byte> bytes) {
  if (bytes.size() < kMagic.size() ||
      std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
    return std::nullopt;
  }
  Reader in(bytes.subspan(kMagic.size()));
  // The 9 below is one kind byte, four for the key length and four for the value, as with an empty
  // key and an int.
  std::uint32_t count = 0;
  // Every entry takes at least 9 bytes, which bounds a count from a damaged file.
  if (!in.U32(count) || count > in.left() / 9) return std::nullopt;
  Map out;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t kind = 0;
    std::string key;
    if (!in.U8(kind) || !in.Text(key)) return std::nullopt;
    std::uint32_t raw = 0;
    std::string text;
    switch (kind) {
      case kInt:
        if (!in.U32(raw)) return std::nullopt;
        // Assignment through the key means that a key repeated in the file keeps its last value.
        out[key] = static_cast<std::int32_t>(raw);
        break;
      case kFloat:
        if (!in.U32(raw)) return std::nullopt;
        out[key] = std::bit_cast<float>(raw);
        break;
      case kText:
        if (!in.Text(text)) return std::nullopt;
        out[key] = std::move(text);
        break;
      default:
        return std::nullopt;
    }
  }
  if (in.left() != 0) return std::nullopt;
  return out;
}

}  // namespace engine
