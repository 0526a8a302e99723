// Bounds every decoder and the relay enforce before they allocate or store anything.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::net::wire {

struct WireLimits {
  // Protocol revision; both ends must agree.
  static constexpr std::uint32_t kProtocolVersion = 4;

  // One ENet packet, and so one frame; ENet's own limit is lowered to this.
  static constexpr std::size_t kMaxPacketBytes = 64 * 1024;

  static constexpr std::size_t kMaxNameLength = 64;         // room, lobby, scene, method names
  static constexpr std::size_t kMaxTextLength = 256;        // app id, region, nickname, ticket
  static constexpr std::size_t kMaxProofLength = 64;        // a room's join proof
  static constexpr std::size_t kMaxPropertyKeyLength = 32;  // a property key
  static constexpr std::size_t kMaxPropertyValueBytes = 8 * 1024;  // one string or bytes value
  static constexpr std::size_t kMaxPropertiesPerTable = 32;
  static constexpr std::size_t kMaxTableBytes = 16 * 1024;  // sum of keys and values
  static constexpr std::size_t kMaxCallArgs = 16;
  static constexpr std::size_t kMaxCallArgBytes = 48 * 1024;  // one string or bytes argument
  static constexpr std::size_t kMaxRoomListChunk = 64;        // room-list entries per frame
  static constexpr std::size_t kMaxRoomListEntries = 4096;    // one lobby's list in all
  static constexpr std::size_t kMaxMembersPerFrame = 256;     // members listed on a join
  static constexpr std::size_t kMaxDepth = 6;                 // nesting of arrays and maps
  static constexpr std::size_t kMaxVoiceFrameBytes = 1275;    // one Opus packet
  static constexpr std::size_t kMaxRelayPorts = 64;           // consecutive ports of one relay

  // ENet channels: control frames reliable and ordered, voice frames unreliable.
  static constexpr std::uint8_t kControlChannel = 0;
  static constexpr std::uint8_t kVoiceChannel = 1;
  static constexpr std::size_t kChannelCount = 2;
};

}  // namespace engine::net::wire
