// Sends on one port, from that port's own thread, straight to ENet: what the port's rooms
// deliver without the relay's lock. Every receiver is a peer of this port.
#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <span>
#include <unordered_map>

#include "RelayOutbox.h"

namespace daifugo::relay {

class PortOutbox : public RelayOutbox {
 public:
  // `unsent` is set whenever a packet is handed to ENet, which the port's thread then flushes.
  PortOutbox(const std::unordered_map<ConnId, ENetPeer*>& peers, bool& unsent)
      : peers_(peers), unsent_(unsent) {}

  void Send(std::span<const ConnId> to, const engine::net::wire::Bytes& frame) override;
  void SendVoice(std::span<const ConnId> to, const engine::net::wire::Bytes& frame) override;
  // Never asked of it: a connection is ended under the relay's lock.
  void Close(ConnId /*conn*/, engine::net::wire::DisconnectCause /*cause*/) override {}

 private:
  void SendOn(std::span<const ConnId> to, const engine::net::wire::Bytes& frame,
              std::uint8_t channel, std::uint32_t flags);

  const std::unordered_map<ConnId, ENetPeer*>& peers_;
  bool& unsent_;
};

}  // namespace daifugo::relay
