/*
 * Turns a ProtocolValue tree into MessagePack bytes and back. Encoding walks the tree recursively
 * through one packer, which writes either to a buffer of its own or straight onto the caller's
 * string, so a message can also be built from a map head followed by separately encoded keys and
 * values. Decoding unpacks the bytes under the given limits, then copies the result into a
 * ProtocolValue that no longer points into the unpacker's memory; input it refuses comes back as a
 * reason text.
 */
#include "wire/ProtocolCodec.h"

#include <msgpack.hpp>
#include <stdexcept>

namespace engine::net::wire {
namespace {

// A packer's stream that appends to a string.
struct StringStream {
  // Held by reference, so the string must outlive the packer that writes here.
  std::string& out;
  void write(const char* data, std::size_t size) { out.append(data, size); }
};

// A container's head carries its entry count and there is no closing mark, so exactly that many
// items, or key and value pairs, must follow it.
template <class Packer>
void EncodeInto(Packer& packer, const ProtocolValue& value) {
  switch (value.kind()) {
    case ProtocolValue::Kind::Nil:
      packer.pack_nil();
      break;
    case ProtocolValue::Kind::Raw: {
      const std::string& bytes = *value.raw();
      // The v4 calls pick the head by length: 5 bytes get a one-byte head, 40 bytes raw16 and
      // 70000 bytes raw32.
      packer.pack_v4raw(static_cast<std::uint32_t>(bytes.size()));
      packer.pack_v4raw_body(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
      break;
    }
    case ProtocolValue::Kind::Int:
      packer.pack_int64(*value.integer());
      break;
    case ProtocolValue::Kind::Array:
      packer.pack_array(static_cast<std::uint32_t>(value.array()->size()));
      for (const ProtocolValue& item : *value.array()) EncodeInto(packer, item);
      break;
    case ProtocolValue::Kind::Map:
      packer.pack_map(static_cast<std::uint32_t>(value.map()->size()));
      for (const ProtocolValue::Entry& entry : *value.map()) {
        packer.pack_v4raw(static_cast<std::uint32_t>(entry.first.size()));
        packer.pack_v4raw_body(entry.first.data(), static_cast<std::uint32_t>(entry.first.size()));
        EncodeInto(packer, entry.second);
      }
      break;
  }
}

// to_string prints six decimals, so 1.5 becomes 1.500000.
std::string FloatText(double value) {
  std::string text = std::to_string(value);
  return text;
}

// Scalars as the raw text the game server would have sent for them.
std::optional<std::string> ScalarText(const msgpack::object& object) {
  switch (object.type) {
    case msgpack::type::STR:
      return std::string(object.via.str.ptr, object.via.str.size);
    case msgpack::type::BIN:
      return std::string(object.via.bin.ptr, object.via.bin.size);
    case msgpack::type::POSITIVE_INTEGER:
      return std::to_string(object.via.u64);
    case msgpack::type::NEGATIVE_INTEGER:
      return std::to_string(object.via.i64);
    case msgpack::type::BOOLEAN:
      return std::string(object.via.boolean ? "1" : "0");
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
      // msgpack keeps both float widths in f64, so one read serves the two types.
      return FloatText(object.via.f64);
    // Nil, arrays, maps and extension types have no text form. Convert handles the first three as
    // values but refuses them as map keys.
    default:
      return std::nullopt;
  }
}

ProtocolValue Convert(const msgpack::object& object) {
  switch (object.type) {
    case msgpack::type::NIL:
      return ProtocolValue();
    case msgpack::type::ARRAY: {
      ProtocolValue::Array items;
      // The count was already held to maxContainer during unpacking, so this reserve is bounded.
      items.reserve(object.via.array.size);
      for (std::uint32_t i = 0; i < object.via.array.size; ++i) {
        items.push_back(Convert(object.via.array.ptr[i]));
      }
      return ProtocolValue::MakeArray(std::move(items));
    }
    case msgpack::type::MAP: {
      ProtocolValue result = ProtocolValue::MakeMap();
      result.map()->reserve(object.via.map.size);
      for (std::uint32_t i = 0; i < object.via.map.size; ++i) {
        const msgpack::object_kv& kv = object.via.map.ptr[i];
        std::optional<std::string> key = ScalarText(kv.key);
        if (!key) throw std::runtime_error("map key is not a scalar");
        // Set replaces the value of an equal key, so keys that become the same text merge and the
        // last value wins: the integer 1, true and the text 1 all end up as one entry.
        result.Set(*key, Convert(kv.val));
      }
      return result;
    }
    default: {
      std::optional<std::string> text = ScalarText(object);
      if (!text) throw std::runtime_error("unsupported MessagePack type");
      return ProtocolValue::Raw(std::move(*text));
    }
  }
}

}  // namespace

std::string ProtocolCodec::Encode(const ProtocolValue& value) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> packer(buffer);
  EncodeInto(packer, value);
  return std::string(buffer.data(), buffer.size());
}

void ProtocolCodec::EncodeTo(const ProtocolValue& value, std::string& out) {
  StringStream stream{out};
  msgpack::packer<StringStream> packer(stream);
  EncodeInto(packer, value);
}

// Writes only the head; the caller then appends exactly that many pairs, each a raw key followed
// by its value.
void ProtocolCodec::EncodeMapHead(std::size_t entries, std::string& out) {
  StringStream stream{out};
  msgpack::packer<StringStream>(stream).pack_map(static_cast<std::uint32_t>(entries));
}

void ProtocolCodec::EncodeRaw(std::string_view bytes, std::string& out) {
  StringStream stream{out};
  msgpack::packer<StringStream> packer(stream);
  packer.pack_v4raw(static_cast<std::uint32_t>(bytes.size()));
  packer.pack_v4raw_body(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

std::optional<ProtocolValue> ProtocolCodec::Decode(std::span<const std::uint8_t> bytes,
                                                   const DecodeLimits& limits, std::string* error) {
  return Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), limits,
                error);
}

std::optional<ProtocolValue> ProtocolCodec::Decode(std::string_view bytes,
                                                   const DecodeLimits& limits, std::string* error) {
  auto fail = [error](std::string reason) -> std::optional<ProtocolValue> {
    if (error != nullptr) *error = std::move(reason);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("empty body");
  if (bytes.size() > limits.maxBytes) return fail("body too large");
  try {
    // The order is array, map, str, bin, ext, depth. Extension types get a size of 0, as Convert
    // has no use for them.
    const msgpack::unpack_limit limit(limits.maxContainer, limits.maxContainer, limits.maxBytes,
                                      limits.maxBytes, 0, limits.maxDepth);
    std::size_t offset = 0;
    msgpack::object_handle handle =
        msgpack::unpack(bytes.data(), bytes.size(), offset, nullptr, nullptr, limit);
    // unpack stops after the first complete value and leaves its end in offset. Truncated input
    // throws instead and is reported below.
    if (offset != bytes.size()) return fail("trailing bytes after the message");
    return Convert(handle.get());
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

}  // namespace engine::net::wire
