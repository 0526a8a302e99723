// A relay client that speaks the wire protocol by hand, so it can send what the client library
// never would: a hostile member with a valid ticket.
#pragma once

#include <enet/enet.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "wire/Messages.h"

namespace daifugo::hostile {

class RelayWirePeer {
 public:
  RelayWirePeer(std::uint16_t port, const std::string& userId);
  ~RelayWirePeer();
  RelayWirePeer(const RelayWirePeer&) = delete;
  RelayWirePeer& operator=(const RelayWirePeer&) = delete;

  // Connects and sends the hello; true once the relay welcomed it.
  bool Introduce();
  void Send(const engine::net::wire::Message& message);
  // Services the connection until `done` holds over what arrived, or `timeout` passes.
  bool WaitFor(const std::function<bool(const std::vector<engine::net::wire::Message>&)>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(3));
  // The relay's refusal of `request`, if one arrived.
  bool WasRefused(engine::net::wire::MessageType request, engine::net::wire::ErrorCode code) const;
  const std::vector<engine::net::wire::Message>& received() const { return received_; }

 private:
  void Service(std::uint32_t waitMs);

  std::string userId_;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  std::vector<engine::net::wire::Message> received_;
};

}  // namespace daifugo::hostile
