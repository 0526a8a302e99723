/*
 * Collects the entries of one answer and encodes them as a single map. Set and SetPacked both go
 * through EntryOf, which keeps each key unique and in the order it was first set, while the error,
 * result and system setters are built on those two. An entry holds either a value still to be
 * encoded or bytes encoded earlier, and Pack writes whichever is there. A small bit filter over
 * the key hashes spares most searches for keys that were never set.
 */
#include "Answer.h"

#include "wire/ProtocolCodec.h"

namespace daifugo::gameserver {

using engine::net::wire::ProtocolCodec;

Answer::Packed Answer::Pack(const ProtocolValue& value) {
  return std::make_shared<const std::string>(ProtocolCodec::Encode(value));
}

// The bytes are keys and values without a map head, because they are appended inside the map
// SetSystem opens. `entries` counts the pairs for that head.
Answer::SystemTail Answer::MakeSystemTail(const ProtocolValue& switches,
                                          const ProtocolValue& backward) {
  SystemTail tail;
  for (const auto& [key, block] : {std::pair{"switch", &switches}, {"backward", &backward}}) {
    if (!block->IsMap() || block->map()->empty()) continue;
    ProtocolCodec::EncodeRaw(key, tail.bytes);
    ProtocolCodec::EncodeTo(*block, tail.bytes);
    ++tail.entries;
  }
  return tail;
}

void Answer::SetSystem(bool versionUp, engine::net::wire::DateTime serverTime,
                       const SystemTail& tail) {
  std::string system;
  // The head states the number of pairs before any is written, so it must match what follows: the
  // two fixed ones plus the tail's. With switches but no backward block that is 3. Adding a field
  // here means raising the 2.
  ProtocolCodec::EncodeMapHead(2 + tail.entries, system);
  ProtocolCodec::EncodeRaw("vup_app", system);
  ProtocolCodec::EncodeRaw(versionUp ? "1" : "0", system);
  ProtocolCodec::EncodeRaw("utc_date", system);
  ProtocolCodec::EncodeRaw(engine::net::wire::GameServerDate::Format(serverTime, true), system);
  system += tail.bytes;
  SetPacked("system", std::make_shared<const std::string>(std::move(system)));
}

// Errors and results live under separate keys, so setting one does not remove the other, and
// HasError sees only this one.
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

std::size_t Answer::HashOf(std::string_view key) {
  // FNV-1a: the keys are short words, hashed here only to tell them apart quickly.
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  // Folds the upper half into the lower, so the low bits that MayHold uses depend on the whole
  // hash, also where size_t is 32 bits wide.
  return static_cast<std::size_t>(hash ^ (hash >> 32));
}

bool Answer::MayHold(std::size_t hash) const {
  // The low six bits pick the bit and the next two the word: hash 200 gives word 3, bit 8. Entries
  // are never removed, so a clear bit proves the key absent; a set bit may come from another key
  // and needs the search.
  return (hashBits_[(hash >> 6) & 3] >> (hash & 63) & 1) != 0;
}

// Finds the entry of the key or appends an empty one. The reference is good only until the next
// new key, as growing the vector can move the entries.
Answer::Entry& Answer::EntryOf(std::string_view key) {
  const std::size_t hash = HashOf(key);
  if (MayHold(hash)) {
    for (Entry& entry : entries_) {
      if (entry.hash == hash && entry.key == key) return entry;
    }
  }
  hashBits_[(hash >> 6) & 3] |= std::uint64_t{1} << (hash & 63);
  Entry& entry = entries_.emplace_back();
  entry.hash = hash;
  entry.key.assign(key);
  return entry;
}

void Answer::Set(std::string_view key, ProtocolValue value) {
  Entry& entry = EntryOf(key);
  entry.value = std::move(value);
  // Pack prefers packed bytes, so old ones left here would hide the new value.
  entry.packed.reset();
}

void Answer::SetPacked(std::string_view key, Packed value) {
  Entry& entry = EntryOf(key);
  // Frees a value set earlier under this key, which would no longer be written.
  entry.value = ProtocolValue();
  entry.packed = std::move(value);
}

bool Answer::HasError() const {
  const std::size_t hash = HashOf("error");
  if (!MayHold(hash)) return false;
  for (const Entry& entry : entries_) {
    if (entry.hash == hash && entry.key == "error") return true;
  }
  return false;
}

// The map head takes its count from entries_, which is right because EntryOf lets no key in twice.
// Entries go out in the order their keys were first set.
std::string Answer::Pack() const {
  // The same bytes as the whole answer packed as one map value.
  std::string out;
  out.reserve(4096);
  ProtocolCodec::EncodeMapHead(entries_.size(), out);
  for (const Entry& entry : entries_) {
    ProtocolCodec::EncodeRaw(entry.key, out);
    if (entry.packed) {
      out += *entry.packed;
    } else {
      ProtocolCodec::EncodeTo(entry.value, out);
    }
  }
  return out;
}

}  // namespace daifugo::gameserver
