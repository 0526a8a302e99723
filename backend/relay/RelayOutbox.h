// What the relay's logic asks of its transport.
#pragma once

#include <span>

#include "RelayRoom.h"
#include "wire/Property.h"
#include "wire/WireTypes.h"

namespace daifugo::relay {

class RelayOutbox {
 public:
  virtual ~RelayOutbox() = default;
  // Sends one frame to each connection, on the one reliable ordered channel.
  virtual void Send(std::span<const ConnId> to, const engine::net::wire::Bytes& frame) = 0;
  // Sends one voice frame to each connection, unreliable and unsequenced, on the voice channel.
  virtual void SendVoice(std::span<const ConnId> to, const engine::net::wire::Bytes& frame) {
    Send(to, frame);
  }
  // Ends a connection, telling the client why.
  virtual void Close(ConnId conn, engine::net::wire::DisconnectCause cause) = 0;
  // The connection's hello was accepted: it no longer counts as a pending peer.
  virtual void Admitted(ConnId /*conn*/) {}
};

}  // namespace daifugo::relay
