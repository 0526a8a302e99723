// Encodes and decodes frames (Messages.h). Decoding is strict: a frame is accepted only when
// every field has its type, every length is within WireLimits and nothing trails it, so the
// relay and the client can hand a decoded message straight to their state machines.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "wire/Messages.h"
#include "wire/Property.h"

namespace engine::net::wire {

class WireCodec {
 public:
  static Bytes Encode(const Message& message);
  static std::optional<Message> Decode(std::span<const std::uint8_t> frame);
};

// True when every key and value of `table` lies within WireLimits.
bool IsValidPropertyTable(const PropertyTable& table);

}  // namespace engine::net::wire
