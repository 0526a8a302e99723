/*
 * Reads a MessagePack body in one forward pass, with at_ as the shared position that each read
 * advances. Decode starts Value at level 1; Value consumes a tag byte and hands on to Map, Array
 * or ScalarText, and the first two call Value again one level deeper. Any false return ends the
 * whole decode, so half-filled outputs are never handed out. Scalars other than nil all become
 * text, whatever their type was on the wire.
 */
#include "RequestDecoder.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace daifugo::gameserver {
namespace {

bool IsMapTag(unsigned char tag) {
  return (tag >= 0x80 && tag <= 0x8f) || tag == 0xde || tag == 0xdf;
}

bool IsArrayTag(unsigned char tag) {
  return (tag >= 0x90 && tag <= 0x9f) || tag == 0xdc || tag == 0xdd;
}

}  // namespace

// The message must end exactly at the last byte; anything left over refuses the body. The decoder
// only refers to bytes and limits, but texts are copied out of it, so the returned value does not
// depend on the input buffer.
std::optional<RequestDecoder::ProtocolValue> RequestDecoder::Decode(std::string_view bytes,
                                                                    const DecodeLimits& limits) {
  if (bytes.empty() || bytes.size() > limits.maxBytes) return std::nullopt;
  RequestDecoder decoder(bytes, limits);
  ProtocolValue value;
  if (!decoder.Value(1, value) || decoder.at_ != bytes.size()) return std::nullopt;
  return value;
}

// Reads a big-endian number: the bytes 01 2c give 0x012c, which is 300. It is used with unsigned
// types, and callers cast to the signed type of the same width where the tag asks for it.
template <class Number>
bool RequestDecoder::Read(Number& value) {
  using Unsigned = std::make_unsigned_t<Number>;
  // at_ never passes the end, so this subtraction cannot wrap. Writing it as at_ + size instead
  // could overflow for large counts in Bytes.
  if (bytes_.size() - at_ < sizeof(Number)) return false;
  Unsigned bits = 0;
  for (std::size_t i = 0; i < sizeof(Number); ++i) {
    bits = static_cast<Unsigned>((bits << 8) | static_cast<unsigned char>(bytes_[at_ + i]));
  }
  at_ += sizeof(Number);
  value = static_cast<Number>(bits);
  return true;
}

bool RequestDecoder::Bytes(std::size_t count, std::string& text) {
  if (bytes_.size() - at_ < count) return false;
  text.assign(bytes_.data() + at_, count);
  at_ += count;
  return true;
}

// The caller has already consumed the tag, so at_ stands at the payload. Map uses this for keys as
// well, which makes the integer key 1 and the text key "1" the same key.
bool RequestDecoder::ScalarText(unsigned char tag, std::string& text) {
  if (tag <= 0x7f) return text = std::to_string(tag), true;
  // The top tags are the small negative numbers themselves: 0xff read as a signed byte is -1, 0xe0
  // is -32.
  if (tag >= 0xe0) return text = std::to_string(static_cast<std::int8_t>(tag)), true;
  // The low five bits are the length, so 0xa3 is followed by three bytes of text.
  if (tag >= 0xa0 && tag <= 0xbf) return Bytes(tag & 0x1f, text);
  std::uint8_t u8 = 0;
  std::uint16_t u16 = 0;
  std::uint32_t u32 = 0;
  std::uint64_t u64 = 0;
  switch (tag) {
    case 0xc2:
      return text.assign(1, '0'), true;
    case 0xc3:
      return text.assign(1, '1'), true;
    // Binary and string forms with the same length width are read alike; the difference is not
    // kept.
    case 0xc4:
    case 0xd9:
      return Read(u8) && Bytes(u8, text);
    case 0xc5:
    case 0xda:
      return Read(u16) && Bytes(u16, text);
    case 0xc6:
    case 0xdb:
      return Read(u32) && Bytes(u32, text);
    case 0xca:
      if (!Read(u32)) return false;
      // std::to_string writes six decimals, so 1.5 becomes "1.500000".
      return text = std::to_string(static_cast<double>(std::bit_cast<float>(u32))), true;
    case 0xcb:
      if (!Read(u64)) return false;
      return text = std::to_string(std::bit_cast<double>(u64)), true;
    case 0xcc:
      return Read(u8) && (text = std::to_string(u8), true);
    case 0xcd:
      return Read(u16) && (text = std::to_string(u16), true);
    case 0xce:
      return Read(u32) && (text = std::to_string(u32), true);
    case 0xcf:
      return Read(u64) && (text = std::to_string(u64), true);
    case 0xd0:
      return Read(u8) && (text = std::to_string(static_cast<std::int8_t>(u8)), true);
    case 0xd1:
      return Read(u16) && (text = std::to_string(static_cast<std::int16_t>(u16)), true);
    case 0xd2:
      return Read(u32) && (text = std::to_string(static_cast<std::int32_t>(u32)), true);
    case 0xd3:
      return Read(u64) && (text = std::to_string(static_cast<std::int64_t>(u64)), true);
    default:
      return false;  // nil, containers, extensions and the unused tag are no scalars
  }
}

bool RequestDecoder::Value(std::size_t level, ProtocolValue& out) {
  if (at_ >= bytes_.size()) return false;
  const auto tag = static_cast<unsigned char>(bytes_[at_++]);
  if (tag == 0xc0) return out = ProtocolValue(), true;
  std::uint16_t u16 = 0;
  std::uint32_t u32 = 0;
  if (IsMapTag(tag)) {
    // A short map or array carries its count in the low four bits of the tag: 0x82 is a map of two
    // entries. The longer forms read a 16- or 32-bit count first.
    if (tag <= 0x8f) return Map(tag & 0x0f, level, out);
    return tag == 0xde ? Read(u16) && Map(u16, level, out) : Read(u32) && Map(u32, level, out);
  }
  if (IsArrayTag(tag)) {
    if (tag <= 0x9f) return Array(tag & 0x0f, level, out);
    return tag == 0xdc ? Read(u16) && Array(u16, level, out) : Read(u32) && Array(u32, level, out);
  }
  std::string text;
  if (!ScalarText(tag, text)) return false;
  out = ProtocolValue::Raw(std::move(text));
  return true;
}

bool RequestDecoder::Map(std::size_t count, std::size_t level, ProtocolValue& out) {
  // Both limits are tested before any memory is reserved, and the depth limit also bounds the
  // recursion through Value. Scalars are not tested for depth, so they may sit one level below the
  // deepest container.
  if (count > limits_.maxContainer || level > limits_.maxDepth) return false;
  // Each entry takes two bytes at least: a count beyond the bytes left is a truncated body.
  if (count > (bytes_.size() - at_) / 2) return false;
  out = ProtocolValue::MakeMap();
  out.map()->reserve(count);
  std::string key;
  for (std::size_t i = 0; i < count; ++i) {
    if (at_ >= bytes_.size()) return false;
    if (!ScalarText(static_cast<unsigned char>(bytes_[at_++]), key)) return false;
    ProtocolValue value;
    if (!Value(level + 1, value)) return false;
    out.Set(key, std::move(value));
  }
  return true;
}

bool RequestDecoder::Array(std::size_t count, std::size_t level, ProtocolValue& out) {
  if (count > limits_.maxContainer || level > limits_.maxDepth) return false;
  // Each item takes at least one byte. Without this test a header of five bytes could claim a huge
  // count and have that many items allocated below.
  if (count > bytes_.size() - at_) return false;
  ProtocolValue::Array items(count);
  for (ProtocolValue& item : items) {
    if (!Value(level + 1, item)) return false;
  }
  out = ProtocolValue::MakeArray(std::move(items));
  return true;
}

}  // namespace daifugo::gameserver
