/*
 * Holds one message value as a variant and gives typed access to it. The factories fill the
 * variant, the accessors hand out a pointer into it, and the map helpers search a vector of
 * entries linearly, so entry order survives and lookup cost grows with size.
 */
#include "wire/ProtocolValue.h"

namespace engine::net::wire {

ProtocolValue ProtocolValue::Raw(std::string bytes) {
  ProtocolValue v;
  v.value_ = std::move(bytes);
  return v;
}

ProtocolValue ProtocolValue::Int(std::int64_t value) {
  ProtocolValue v;
  v.value_ = value;
  return v;
}

ProtocolValue ProtocolValue::MakeArray(Array items) {
  ProtocolValue v;
  v.value_ = std::move(items);
  return v;
}

ProtocolValue ProtocolValue::MakeMap(Map entries) {
  ProtocolValue v;
  v.value_ = std::move(entries);
  return v;
}

ProtocolValue::Kind ProtocolValue::kind() const {
  // The enum and the variant's alternatives must stay in the same order: int64 is at index 2 and
  // Kind::Int is 2.
  return static_cast<Kind>(value_.index());
}

const std::string* ProtocolValue::raw() const {
  return std::get_if<std::string>(&value_);
}
const std::int64_t* ProtocolValue::integer() const {
  return std::get_if<std::int64_t>(&value_);
}
const ProtocolValue::Array* ProtocolValue::array() const {
  return std::get_if<Array>(&value_);
}
ProtocolValue::Array* ProtocolValue::array() {
  return std::get_if<Array>(&value_);
}
const ProtocolValue::Map* ProtocolValue::map() const {
  return std::get_if<Map>(&value_);
}
ProtocolValue::Map* ProtocolValue::map() {
  return std::get_if<Map>(&value_);
}

const ProtocolValue* ProtocolValue::Find(std::string_view key) const {
  const Map* entries = map();
  if (entries == nullptr) return nullptr;
  for (const Entry& entry : *entries) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

// A replaced entry keeps its position; a new one goes last and may move the others, so pointers
// from Find may not survive it.
void ProtocolValue::Set(std::string_view key, ProtocolValue value) {
  if (!IsMap()) value_ = Map{};
  Map& entries = *map();
  for (Entry& entry : entries) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  entries.emplace_back(std::string(key), std::move(value));
}

}  // namespace engine::net::wire
