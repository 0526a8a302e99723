// Types of the networking client, shared with the relay through the wire definitions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "wire/Property.h"
#include "wire/WireTypes.h"

namespace engine::net {

using wire::Bytes;
using wire::CallArgs;
using wire::CallTarget;
using wire::DisconnectCause;
using wire::ErrorCode;
using wire::MemberInfo;
using wire::PropertyTable;
using wire::PropertyValue;
using wire::RoomInfo;
using wire::RoomListEntry;
using wire::RoomOptions;

// Where and as what the client connects. Stored by the app at boot.
struct NetSettings {
  std::string appId = "daifugo";
  std::string region = "JP";
  std::string protocol = "UDP";
  std::string host = "127.0.0.1";
  std::uint16_t port = 5056;
  std::uint16_t portCount = 1;      // the relay's consecutive ports; a user always takes the same
  std::uint32_t timeoutMs = 10000;  // a relay silent this long counts as lost
};

enum class ClientState {
  Disconnected,
  Connecting,      // ENet handshake
  Authenticating,  // hello sent, waiting for the relay's welcome
  ConnectedToMaster,
  JoiningLobby,
  InLobby,
  JoiningRoom,
  InRoom,
  LeavingRoom,
  Disconnecting,
};

// The current room as this client knows it.
struct NetRoom {
  RoomInfo info;
  std::vector<MemberInfo> members;  // join order, this client included
};

// One received networked call; the sender is the relay's stamp, never the payload's claim.
struct NetCall {
  std::int32_t senderActor = 0;
  const MemberInfo* sender = nullptr;  // none when the sender is not (or no longer) a member
  std::string method;
  CallArgs args;
};

// One received voice frame (an Opus packet of 20 ms).
struct NetVoiceFrame {
  std::int32_t senderActor = 0;
  const MemberInfo* sender = nullptr;  // none when the sender is not (or not yet) a member
  std::uint32_t sequence = 0;
  std::span<const std::uint8_t> opus;
};

}  // namespace engine::net
