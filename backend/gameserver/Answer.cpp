#include "Answer.h"

#include <msgpack.hpp>

#include "wire/ProtocolCodec.h"

namespace daifugo::gameserver {
namespace {

// The packer's stream: the bytes are appended to a string.
struct StringStream {
  std::string& out;
  void write(const char* data, std::size_t size) { out.append(data, size); }
};

}  // namespace

Answer::Packed Answer::Pack(const ProtocolValue& value) {
  return std::make_shared<const std::string>(engine::net::wire::ProtocolCodec::Encode(value));
}

void Answer::SetSystem(bool versionUp, engine::net::wire::DateTime serverTime,
                       ProtocolValue switches, ProtocolValue backward) {
  ProtocolValue system = ProtocolValue::MakeMap();
  system.Set("vup_app", Flag(versionUp));
  system.Set("utc_date", Text(engine::net::wire::GameServerDate::Format(serverTime, true)));
  if (switches.IsMap() && !switches.map()->empty()) system.Set("switch", std::move(switches));
  if (backward.IsMap() && !backward.map()->empty()) system.Set("backward", std::move(backward));
  Set("system", std::move(system));
}

void Answer::SetError(int status, std::string_view text) {
  ProtocolValue error = ProtocolValue::MakeMap();
  error.Set("status", Number(status));
  error.Set("text", Text(text));
  Set("error", std::move(error));
}

void Answer::SetResult(int status, std::string_view text) {
  ProtocolValue result = ProtocolValue::MakeMap();
  result.Set("status", Number(status));
  result.Set("text", Text(text));
  Set("result", std::move(result));
}

Answer::Entry& Answer::EntryOf(std::string_view key) {
  for (Entry& entry : entries_) {
    if (entry.key == key) return entry;
  }
  return entries_.emplace_back(Entry{std::string(key), ProtocolValue(), nullptr});
}

void Answer::Set(std::string_view key, ProtocolValue value) {
  Entry& entry = EntryOf(key);
  entry.value = std::move(value);
  entry.packed.reset();
}

void Answer::SetPacked(std::string_view key, Packed value) {
  Entry& entry = EntryOf(key);
  entry.value = ProtocolValue();
  entry.packed = std::move(value);
}

bool Answer::HasError() const {
  for (const Entry& entry : entries_) {
    if (entry.key == "error") return true;
  }
  return false;
}

std::string Answer::Pack() const {
  // The same bytes as the whole answer packed as one map value.
  std::string out;
  out.reserve(4096);
  StringStream stream{out};
  msgpack::packer<StringStream> packer(stream);
  packer.pack_map(static_cast<std::uint32_t>(entries_.size()));
  for (const Entry& entry : entries_) {
    packer.pack_v4raw(static_cast<std::uint32_t>(entry.key.size()));
    packer.pack_v4raw_body(entry.key.data(), static_cast<std::uint32_t>(entry.key.size()));
    if (entry.packed) {
      out += *entry.packed;
    } else {
      out += engine::net::wire::ProtocolCodec::Encode(entry.value);
    }
  }
  return out;
}

}  // namespace daifugo::gameserver
