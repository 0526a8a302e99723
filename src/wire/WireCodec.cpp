/*
 * Converts a Message to one MessagePack array and back: element 0 is the message type, the rest
 * are its fields in order. A VisitFields overload names a record's fields once, and three visitors
 * run it: one counts them for the array head, one packs them, one checks and fills them. Decode
 * unpacks into a per-thread zone, finds the variant alternative by type, and copies the fields out
 * before the zone is emptied. Field limits bind on reading, while the writer ignores them. Input
 * that breaks a rule gives no message rather than a partial one.
 */
#include "wire/WireCodec.h"

#include <exception>
#include <limits>
#include <msgpack.hpp>
#include <set>
#include <type_traits>
#include <utility>

#include "wire/WireLimits.h"

namespace engine::net::wire {
namespace {

using L = WireLimits;

// The fields of each record in wire order. One description serves the writer, the reader and
// the field counter, so the two directions cannot drift apart.
template <class V>
void VisitFields(V& v, RoomOptions& m) {
  // The order is the wire format and both ends must share it. A missing or extra field is caught
  // by the element count, but two swapped fields of one type, such as the two flags here, would be
  // read into each other unnoticed.
  v.I32(m.maxPlayers);
  v.Bool(m.isOpen);
  v.Bool(m.isVisible);
  v.Props(m.properties);
  v.StrList(m.lobbyKeys, L::kMaxPropertiesPerTable, L::kMaxPropertyKeyLength);
}
template <class V>
void VisitFields(V& v, RoomListEntry& m) {
  v.Str(m.name, L::kMaxNameLength);
  v.I32(m.playerCount);
  v.I32(m.maxPlayers);
  v.Bool(m.isOpen);
  v.Bool(m.isVisible);
  v.Bool(m.removed);
  v.Props(m.properties);
}
template <class V>
void VisitFields(V& v, MemberInfo& m) {
  v.I32(m.actor);
  v.Str(m.nickname, L::kMaxTextLength);
  v.Props(m.properties);
}
template <class V>
void VisitFields(V& v, RoomInfo& m) {
  v.Str(m.name, L::kMaxNameLength);
  v.I32(m.maxPlayers);
  v.Bool(m.isOpen);
  v.Bool(m.isVisible);
  v.Props(m.properties);
  v.StrList(m.lobbyKeys, L::kMaxPropertiesPerTable, L::kMaxPropertyKeyLength);
  v.Str(m.scene, L::kMaxNameLength);
  v.I32(m.masterActor);
}
template <class V>
void VisitFields(V& v, HelloMsg& m) {
  v.U32(m.version);
  v.Str(m.appId, L::kMaxTextLength);
  v.Str(m.region, L::kMaxTextLength);
  v.Str(m.protocol, L::kMaxTextLength);
  v.Str(m.nickname, L::kMaxTextLength);
  v.Str(m.ticket, L::kMaxTextLength);
  v.Props(m.properties);
}
template <class V>
void VisitFields(V& v, JoinLobbyMsg& m) {
  v.Str(m.name, L::kMaxNameLength);
}
template <class V>
void VisitFields(V& v, CreateRoomMsg& m) {
  v.Str(m.name, L::kMaxNameLength);
  // Travels as an inner array of five elements, so this frame holds four: type, name, options and
  // proof.
  v.Nested(m.options);
  v.Str(m.proof, L::kMaxProofLength);
}
template <class V>
void VisitFields(V& v, JoinRoomMsg& m) {
  v.Str(m.name, L::kMaxNameLength);
  v.Str(m.proof, L::kMaxProofLength);
}
template <class V>
void VisitFields(V& v, JoinRandomMsg& m) {
  v.I32(m.maxPlayers);
  v.Props(m.filter);
}
// With no fields, the frame is a one-element array holding just the type.
template <class V>
void VisitFields(V&, LeaveRoomMsg&) {}
template <class V>
void VisitFields(V& v, SetRoomPropertiesMsg& m) {
  v.Props(m.properties);
}
template <class V>
void VisitFields(V& v, SetMemberPropertiesMsg& m) {
  v.Props(m.properties);
}
template <class V>
void VisitFields(V& v, SetRoomFlagsMsg& m) {
  v.Bool(m.isOpen);
  v.Bool(m.isVisible);
}
template <class V>
void VisitFields(V& v, SendCallMsg& m) {
  // The last argument is the greatest value the reader accepts, so an enumerator added after Actor
  // must be named here or its frames are refused.
  v.Enum(m.target, CallTarget::Actor);
  v.I32(m.actor);
  v.Str(m.method, L::kMaxNameLength);
  v.Args(m.args);
}
template <class V>
void VisitFields(V& v, SetSceneMsg& m) {
  v.Str(m.scene, L::kMaxNameLength);
}
template <class V>
void VisitFields(V& v, CloseMemberMsg& m) {
  v.I32(m.actor);
}
template <class V>
void VisitFields(V&, WelcomeMsg&) {}
template <class V>
void VisitFields(V& v, LobbyJoinedMsg& m) {
  v.Str(m.name, L::kMaxNameLength);
}
template <class V>
void VisitFields(V& v, RoomListMsg& m) {
  v.Bool(m.complete);
  v.Bool(m.more);
  v.List(m.entries, L::kMaxRoomListChunk);
}
template <class V>
void VisitFields(V& v, RequestFailedMsg& m) {
  v.Enum(m.request, static_cast<MessageType>(255));
  v.Enum(m.code, ErrorCode::NotAllowed);
}
template <class V>
void VisitFields(V& v, RoomJoinedMsg& m) {
  v.Bool(m.created);
  v.I32(m.localActor);
  v.Nested(m.room);
  v.List(m.members, L::kMaxMembersPerFrame);
}
template <class V>
void VisitFields(V&, LeftRoomMsg&) {}
template <class V>
void VisitFields(V& v, MemberJoinedMsg& m) {
  v.Nested(m.member);
}
template <class V>
void VisitFields(V& v, MemberLeftMsg& m) {
  v.I32(m.actor);
  v.I32(m.masterActor);
}
template <class V>
void VisitFields(V& v, RoomPropertiesChangedMsg& m) {
  v.I32(m.sender);
  v.Props(m.properties);
}
template <class V>
void VisitFields(V& v, MemberPropertiesChangedMsg& m) {
  v.I32(m.actor);
  v.Props(m.properties);
}
template <class V>
void VisitFields(V& v, RoomFlagsChangedMsg& m) {
  v.Bool(m.isOpen);
  v.Bool(m.isVisible);
}
template <class V>
void VisitFields(V& v, CallDeliveredMsg& m) {
  v.I32(m.sender);
  v.Str(m.method, L::kMaxNameLength);
  v.Args(m.args);
}
template <class V>
void VisitFields(V& v, SceneChangedMsg& m) {
  v.Str(m.scene, L::kMaxNameLength);
}
template <class V>
void VisitFields(V& v, SendVoiceMsg& m) {
  v.U32(m.sequence);
  v.Bin(m.opus, L::kMaxVoiceFrameBytes);
}
template <class V>
void VisitFields(V& v, VoiceDeliveredMsg& m) {
  v.I32(m.sender);
  v.U32(m.sequence);
  v.Bin(m.opus, L::kMaxVoiceFrameBytes);
}
template <class V>
void VisitFields(V& v, MoveToPortMsg& m) {
  v.Str(m.room, L::kMaxNameLength);
  v.U32(m.port);
}

// Counts the fields of a record (the length of its MessagePack array).
struct FieldCounter {
  std::uint32_t count = 0;
  void U32(std::uint32_t&) { ++count; }
  void I32(std::int32_t&) { ++count; }
  void Bool(bool&) { ++count; }
  void Str(std::string&, std::size_t) { ++count; }
  void Props(PropertyTable&) { ++count; }
  void Args(CallArgs&) { ++count; }
  void Bin(Bytes&, std::size_t) { ++count; }
  void StrList(std::vector<std::string>&, std::size_t, std::size_t) { ++count; }
  template <class E>
  void Enum(E&, E) {
    ++count;
  }
  template <class T>
  void Nested(T&) {
    // A nested record is one element of its parent, whatever its own field count.
    ++count;
  }
  template <class T>
  void List(std::vector<T>&, std::size_t) {
    ++count;
  }
};

// Takes a non-const record because the visitors share one signature; the values are not read.
template <class T>
std::uint32_t FieldCount(T& record) {
  FieldCounter counter;
  VisitFields(counter, record);
  return counter.count;
}

// The packer's output, appended straight to the frame's bytes: a frame is mostly far smaller
// than a staging buffer's first allocation.
class ByteSink {
 public:
  explicit ByteSink(Bytes& bytes) : bytes_(bytes) {}
  void write(const char* data, std::size_t size) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }

 private:
  Bytes& bytes_;
};

// Visitor that packs each field as it is visited. The length arguments go unused, so a caller has
// to keep values within the limits: a longer string is still written, and the receiving
// FrameReader refuses the frame.
class FrameWriter {
 public:
  explicit FrameWriter(ByteSink& sink) : packer_(sink) {}

  // The packer picks the shortest integer form, so 5 takes one byte and 300 takes three.
  void U32(std::uint32_t& v) { packer_.pack_uint32(v); }
  void I32(std::int32_t& v) { packer_.pack_int32(v); }
  void Bool(bool& v) { v ? packer_.pack_true() : packer_.pack_false(); }
  void Str(std::string& s, std::size_t) { PackString(s); }
  // std::map iterates in key order, so equal tables give equal bytes.
  void Props(PropertyTable& table) {
    packer_.pack_map(static_cast<std::uint32_t>(table.size()));
    for (auto& [key, value] : table) {
      PackString(key);
      PackValue(value);
    }
  }
  void Args(CallArgs& args) {
    packer_.pack_array(static_cast<std::uint32_t>(args.size()));
    for (auto& value : args) PackValue(value);
  }
  void Bin(Bytes& bytes, std::size_t) { PackBytes(bytes); }
  void StrList(std::vector<std::string>& list, std::size_t, std::size_t) {
    packer_.pack_array(static_cast<std::uint32_t>(list.size()));
    for (auto& s : list) PackString(s);
  }
  template <class E>
  void Enum(E& e, E) {
    packer_.pack_uint32(static_cast<std::uint32_t>(e));
  }
  template <class T>
  void Nested(T& record) {
    // The head must come first and match what VisitFields then writes, or the reader would take
    // the fields that follow for part of this record.
    packer_.pack_array(FieldCount(record));
    VisitFields(*this, record);
  }
  template <class T>
  void List(std::vector<T>& list, std::size_t) {
    packer_.pack_array(static_cast<std::uint32_t>(list.size()));
    for (auto& record : list) Nested(record);
  }

 private:
  void PackString(const std::string& s) {
    packer_.pack_str(static_cast<std::uint32_t>(s.size()));
    packer_.pack_str_body(s.data(), static_cast<std::uint32_t>(s.size()));
  }
  void PackValue(const PropertyValue& value) {
    // The variant's type picks the MessagePack type: text goes out as str and Bytes as bin, which
    // is how ReadValue tells them apart.
    if (const auto* b = std::get_if<bool>(&value)) {
      *b ? packer_.pack_true() : packer_.pack_false();
    } else if (const auto* i = std::get_if<std::int32_t>(&value)) {
      packer_.pack_int32(*i);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
      PackString(*s);
    } else {
      PackBytes(std::get<Bytes>(value));
    }
  }
  void PackBytes(const Bytes& bytes) {
    packer_.pack_bin(static_cast<std::uint32_t>(bytes.size()));
    packer_.pack_bin_body(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::uint32_t>(bytes.size()));
  }

  msgpack::packer<ByteSink> packer_;
};

// Small predicates on decoded MessagePack objects.
bool IsArray(const msgpack::object& o) {
  return o.type == msgpack::type::ARRAY;
}
bool IsString(const msgpack::object& o, std::size_t maxLength) {
  return o.type == msgpack::type::STR && o.via.str.size <= maxLength;
}

// msgpack stores a non-negative integer as unsigned, whatever width was sent, and a negative one
// as signed. Values above the int64 range give nothing rather than wrapping to a negative number.
std::optional<std::int64_t> ReadInteger(const msgpack::object& o) {
  if (o.type == msgpack::type::POSITIVE_INTEGER) {
    if (o.via.u64 > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(o.via.u64);
  }
  if (o.type == msgpack::type::NEGATIVE_INTEGER) return o.via.i64;
  return std::nullopt;
}

std::optional<std::int32_t> ReadInt32(const msgpack::object& o) {
  const auto v = ReadInteger(o);
  if (!v || *v < std::numeric_limits<std::int32_t>::min() ||
      *v > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*v);
}

// The type on the wire becomes the variant's type, so text and bytes stay distinct. Nil, floats,
// containers, extensions, integers outside 32 bits, and strings or blobs above maxBytes give
// nothing, which the callers turn into failure of the whole frame.
std::optional<PropertyValue> ReadValue(const msgpack::object& o, std::size_t maxBytes) {
  switch (o.type) {
    case msgpack::type::BOOLEAN:
      return PropertyValue(o.via.boolean);
    case msgpack::type::POSITIVE_INTEGER:
    case msgpack::type::NEGATIVE_INTEGER: {
      const auto v = ReadInt32(o);
      if (!v) return std::nullopt;
      return PropertyValue(*v);
    }
    case msgpack::type::STR:
      if (o.via.str.size > maxBytes) return std::nullopt;
      return PropertyValue(std::string(o.via.str.ptr, o.via.str.size));
    case msgpack::type::BIN: {
      if (o.via.bin.size > maxBytes) return std::nullopt;
      const auto* p = reinterpret_cast<const std::uint8_t*>(o.via.bin.ptr);
      return PropertyValue(Bytes(p, p + o.via.bin.size));
    }
    default:
      return std::nullopt;
  }
}

// Bool and int32 both count as 4, whatever they take on the wire. FrameReader::Props and
// IsValidPropertyTable share this measure, so their totals agree.
std::size_t ValueBytes(const PropertyValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return s->size();
  if (const auto* b = std::get_if<Bytes>(&value)) return b->size();
  return sizeof(std::int32_t);
}

// Visitor that takes one array element per field, in order. The first failure clears ok_ and
// sticks: from then on Next gives null and later fields are left alone, so VisitFields needs no
// checks between fields. Callers test ok and AtEnd once, after the visit.
class FrameReader {
 public:
  // The object must already be known to be an array, as its union is read unchecked, and its
  // elements must outlive the reader.
  explicit FrameReader(const msgpack::object& array, std::uint32_t first = 0)
      : items_(array.via.array.ptr), size_(array.via.array.size), next_(first) {}

  bool ok() const { return ok_; }
  // Surplus elements leave this false, which makes the callers refuse the record.
  bool AtEnd() const { return next_ == size_; }

  void U32(std::uint32_t& v) {
    const auto* o = Next();
    if (!o) return;
    const auto i = ReadInteger(*o);
    // The range is checked in 64 bits before the narrowing cast, where 4294967296 would otherwise
    // become 0.
    if (!i || *i < 0 || *i > std::numeric_limits<std::uint32_t>::max()) return Fail();
    v = static_cast<std::uint32_t>(*i);
  }
  void I32(std::int32_t& v) {
    const auto* o = Next();
    if (!o) return;
    const auto i = ReadInt32(*o);
    if (!i) return Fail();
    v = *i;
  }
  void Bool(bool& v) {
    const auto* o = Next();
    if (!o) return;
    if (o->type != msgpack::type::BOOLEAN) return Fail();
    v = o->via.boolean;
  }
  void Str(std::string& s, std::size_t maxLength) {
    const auto* o = Next();
    if (!o) return;
    if (!IsString(*o, maxLength)) return Fail();
    s.assign(o->via.str.ptr, o->via.str.size);
  }
  void Props(PropertyTable& table) {
    const auto* o = Next();
    if (!o) return;
    if (o->type != msgpack::type::MAP || o->via.map.size > L::kMaxPropertiesPerTable) {
      return Fail();
    }
    // Running total over keys and values: a 5-byte key with a bool adds 9.
    std::size_t total = 0;
    for (std::uint32_t i = 0; i < o->via.map.size; ++i) {
      const auto& kv = o->via.map.ptr[i];
      // IsString comes first, since via.str is valid only for that type.
      if (!IsString(kv.key, L::kMaxPropertyKeyLength) || kv.key.via.str.size == 0) return Fail();
      auto value = ReadValue(kv.val, L::kMaxPropertyValueBytes);
      if (!value) return Fail();
      total += kv.key.via.str.size + ValueBytes(*value);
      if (total > L::kMaxTableBytes) return Fail();
      std::string key(kv.key.via.str.ptr, kv.key.via.str.size);
      // emplace leaves an existing key alone and says so. The table must start empty, as it does
      // in a fresh record, or earlier keys would count as duplicates.
      if (!table.emplace(std::move(key), std::move(*value)).second) return Fail();  // duplicate
    }
  }
  void Args(CallArgs& args) {
    const auto* o = Next();
    if (!o) return;
    if (!IsArray(*o) || o->via.array.size > L::kMaxCallArgs) return Fail();
    args.reserve(o->via.array.size);
    for (std::uint32_t i = 0; i < o->via.array.size; ++i) {
      auto value = ReadValue(o->via.array.ptr[i], L::kMaxCallArgBytes);
      if (!value) return Fail();
      args.push_back(std::move(*value));
    }
  }
  void Bin(Bytes& bytes, std::size_t maxBytes) {
    const auto* o = Next();
    if (!o) return;
    if (o->type != msgpack::type::BIN || o->via.bin.size > maxBytes) return Fail();
    const auto* p = reinterpret_cast<const std::uint8_t*>(o->via.bin.ptr);
    bytes.assign(p, p + o->via.bin.size);
  }
  void StrList(std::vector<std::string>& list, std::size_t maxCount, std::size_t maxLength) {
    const auto* o = Next();
    if (!o) return;
    if (!IsArray(*o) || o->via.array.size > maxCount) return Fail();
    list.reserve(o->via.array.size);
    for (std::uint32_t i = 0; i < o->via.array.size; ++i) {
      const auto& s = o->via.array.ptr[i];
      if (!IsString(s, maxLength)) return Fail();
      list.emplace_back(s.via.str.ptr, s.via.str.size);
    }
  }
  template <class E>
  void Enum(E& e, E maxValue) {
    std::uint32_t raw = 0;
    U32(raw);
    // U32 has already marked a wrong type or a missing element as failed; raw would still be 0
    // then, a value that passes the next test.
    if (!ok_) return;
    if (raw > static_cast<std::uint32_t>(maxValue)) return Fail();
    e = static_cast<E>(raw);
  }
  template <class T>
  void Nested(T& record) {
    const auto* o = Next();
    if (!o) return;
    // The inner reader keeps its own state, so its failure has to be passed on here.
    if (!ReadRecord(*o, record)) Fail();
  }
  template <class T>
  void List(std::vector<T>& list, std::size_t maxCount) {
    const auto* o = Next();
    if (!o) return;
    if (!IsArray(*o) || o->via.array.size > maxCount) return Fail();
    list.resize(o->via.array.size);
    for (std::uint32_t i = 0; i < o->via.array.size; ++i) {
      if (!ReadRecord(o->via.array.ptr[i], list[i])) return Fail();
    }
  }

  // Requires the exact field count. A MemberInfo needs an array of three elements: two fail in
  // Next, four fail AtEnd.
  template <class T>
  static bool ReadRecord(const msgpack::object& o, T& record) {
    if (!IsArray(o)) return false;
    FrameReader reader(o);
    VisitFields(reader, record);
    return reader.ok() && reader.AtEnd();
  }

 private:
  const msgpack::object* Next() {
    if (!ok_) return nullptr;
    if (next_ >= size_) {
      Fail();
      return nullptr;
    }
    return &items_[next_++];
  }
  void Fail() { ok_ = false; }

  const msgpack::object* items_;
  std::uint32_t size_;
  std::uint32_t next_;
  bool ok_ = true;
};

// Walks the Message alternatives at compile time, one instantiation each, until kType equals the
// type; running past the last one means an unknown type. A new message becomes decodable once it
// is in the variant and has a kType and a VisitFields overload.
template <std::size_t I = 0>
std::optional<Message> DecodeBody(MessageType type, const msgpack::object& frame) {
  if constexpr (I == std::variant_size_v<Message>) {
    return std::nullopt;
  } else {
    using M = std::variant_alternative_t<I, Message>;
    if (M::kType != type) return DecodeBody<I + 1>(type, frame);
    M message;
    FrameReader reader(frame, 1);  // the type was element 0
    VisitFields(reader, message);
    if (!reader.ok() || !reader.AtEnd()) return std::nullopt;
    return Message(std::move(message));
  }
}

// Room for a voice frame or a call: most frames need no second allocation while written.
constexpr std::size_t kFirstFrameBytes = 256;

// Empties a decoding zone when the decode ends, keeping its first chunk for the next frame.
struct ZoneReset {
  msgpack::zone& zone;
  // Runs on each way out of Decode, exceptions included, so no objects pile up in the thread's
  // zone.
  ~ZoneReset() { zone.clear(); }
};

// Caps applied while unpacking, before a field is looked at. They go by MessagePack type and not
// by use, so the array cap covers the frame itself as well, and a string must pass both this cap
// and its field's own limit.
const msgpack::unpack_limit kUnpackLimit(
    /*array=*/L::kMaxMembersPerFrame, /*map=*/L::kMaxPropertiesPerTable,
    /*str=*/L::kMaxCallArgBytes, /*bin=*/L::kMaxCallArgBytes, /*ext=*/0, /*depth=*/L::kMaxDepth);

}  // namespace

Bytes WireCodec::Encode(const Message& message) {
  Bytes frame;
  frame.reserve(kFirstFrameBytes);
  ByteSink sink(frame);
  std::visit(
      [&sink](const auto& m) {
        // The writer only reads the record; VisitFields is shared with the reader, which fills.
        auto& record = const_cast<std::remove_const_t<std::remove_reference_t<decltype(m)>>&>(m);
        FrameWriter writer(sink);
        // This packer and the writer's append to the same sink in call order, so the head lands
        // before the fields.
        msgpack::packer<ByteSink> packer(sink);
        // One more than the fields, for the type: LeaveRoomMsg gives 1, MemberLeftMsg with its two
        // fields gives 3.
        packer.pack_array(FieldCount(record) + 1);
        packer.pack_uint8(static_cast<std::uint8_t>(record.kType));
        VisitFields(writer, record);
      },
      message);
  return frame;
}

std::optional<Message> WireCodec::Decode(std::span<const std::uint8_t> frame) {
  if (frame.empty() || frame.size() > L::kMaxPacketBytes) return std::nullopt;
  try {
    // The decoded objects live in this thread's zone until the message is copied out of it;
    // reusing the zone spares every frame a fresh chunk.
    thread_local msgpack::zone zone;
    const ZoneReset reset{zone};
    std::size_t offset = 0;
    // The root and its children point into the zone, so nothing but copied data may leave this
    // function.
    const msgpack::object root =
        msgpack::unpack(zone, reinterpret_cast<const char*>(frame.data()), frame.size(), offset,
                        nullptr, nullptr, kUnpackLimit);
    if (offset != frame.size()) return std::nullopt;  // trailing bytes
    if (!IsArray(root) || root.via.array.size == 0) return std::nullopt;
    const auto type = ReadInteger(root.via.array.ptr[0]);
    // Encode casts the type to 8 bits, so a larger number cannot come from it.
    if (!type || *type < 0 || *type > 255) return std::nullopt;
    return DecodeBody(static_cast<MessageType>(*type), root);
  } catch (const std::exception&) {
    // msgpack reports truncated, malformed and over-limit input by throwing.
    return std::nullopt;
  }
}

// Applies the count, key, value and total limits of FrameReader::Props to a table in memory, so a
// table that passes here is not refused there. Duplicates need no test, as a map's keys are
// unique.
bool IsValidPropertyTable(const PropertyTable& table) {
  if (table.size() > L::kMaxPropertiesPerTable) return false;
  std::size_t total = 0;
  for (const auto& [key, value] : table) {
    if (key.empty() || key.size() > L::kMaxPropertyKeyLength) return false;
    const std::size_t bytes = ValueBytes(value);
    if (bytes > L::kMaxPropertyValueBytes) return false;
    total += key.size() + bytes;
  }
  return total <= L::kMaxTableBytes;
}

}  // namespace engine::net::wire
