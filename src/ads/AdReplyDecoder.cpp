/*
 * Unpacks one MessagePack map under fixed size limits and copies it into a ProtocolValue tree.
 * Decode checks the body's size, the format and the top-level type, then Convert walks the objects
 * recursively and refuses the types it does not accept. Refusals come out as AdReplyError.
 */
#include "ads/AdReplyDecoder.h"

#include <msgpack.hpp>
#include <string>

namespace kestrel::ad {
namespace {

using engine::net::wire::ProtocolValue;

// Serves the error messages only; a type without a case here, such as nil or a container, shows as
// a question mark.
std::string ScalarText(const msgpack::object& object) {
  switch (object.type) {
    case msgpack::type::BOOLEAN:
      return object.via.boolean ? "True" : "False";
    case msgpack::type::POSITIVE_INTEGER:
      return std::to_string(object.via.u64);
    case msgpack::type::NEGATIVE_INTEGER:
      return std::to_string(object.via.i64);
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
      return std::to_string(object.via.f64);
    default:
      return "?";
  }
}

// The caller must have checked for str or bin, as whatever is not str is read as bin.
std::string RawText(const msgpack::object& object) {
  if (object.type == msgpack::type::STR)
    return std::string(object.via.str.ptr, object.via.str.size);
  return std::string(object.via.bin.ptr, object.via.bin.size);
}

bool IsRawBytes(const msgpack::object& object) {
  return object.type == msgpack::type::STR || object.type == msgpack::type::BIN;
}

// The recursion is bounded by the depth limit given to unpack. Text is copied, so it does not
// point into the handle's memory. A map with the integer 1 as a value throws with the text "not
// support responce object=1".
ProtocolValue Convert(const msgpack::object& object) {
  switch (object.type) {
    case msgpack::type::NIL:
      return ProtocolValue::Raw("null");
    case msgpack::type::STR:
    case msgpack::type::BIN:
      return ProtocolValue::Raw(RawText(object));
    case msgpack::type::ARRAY: {
      ProtocolValue::Array items;
      items.reserve(object.via.array.size);
      for (std::uint32_t i = 0; i < object.via.array.size; ++i) {
        items.push_back(Convert(object.via.array.ptr[i]));
      }
      return ProtocolValue::MakeArray(std::move(items));
    }
    case msgpack::type::MAP: {
      ProtocolValue::Map entries;
      entries.reserve(object.via.map.size);
      for (std::uint32_t i = 0; i < object.via.map.size; ++i) {
        const msgpack::object_kv& kv = object.via.map.ptr[i];
        if (!IsRawBytes(kv.key))
          throw AdReplyError("not support responce key=" + ScalarText(kv.key));
        entries.emplace_back(RawText(kv.key), Convert(kv.val));
      }
      return ProtocolValue::MakeMap(std::move(entries));
    }
    default:
      throw AdReplyError("not support responce object=" + ScalarText(object));
  }
}

}  // namespace

ProtocolValue AdReplyDecoder::Decode(std::string_view body) {
  if (body.empty()) throw AdReplyError("empty reply");
  if (body.size() > kMaxBytes) throw AdReplyError("reply too large");
  msgpack::object_handle handle;
  try {
    // The limits stand for array and map counts, str, bin and ext bytes, and nesting, in that
    // order.
    const msgpack::unpack_limit limit(kMaxContainer, kMaxContainer, kMaxBytes, kMaxBytes, 0,
                                      kMaxDepth);
    std::size_t offset = 0;
    handle = msgpack::unpack(body.data(), body.size(), offset, nullptr, nullptr, limit);
    // unpack stops after the first object, so bytes behind it would pass unnoticed without this
    // test.
    if (offset != body.size()) throw AdReplyError("trailing bytes after the reply");
  } catch (const AdReplyError&) {
    // Passed on as it is; the next handler would otherwise label it as not MessagePack.
    throw;
  } catch (const std::exception& e) {
    throw AdReplyError(std::string("not MessagePack: ") + e.what());
  }
  if (handle.get().type != msgpack::type::MAP) throw AdReplyError("reply is not a map");
  return Convert(handle.get());
}

}  // namespace kestrel::ad
