// The relay's ENet transport: one host per listening port, one reliable ordered channel, one
// RelayCore.
//
// Each port's host belongs to a thread of its own, which alone reads, writes and services it,
// so the sockets' system calls (nearly all of the relay's work) run side by side. A room
// lives on one port, and that port's thread delivers its members' calls and voice frames by
// itself, straight to ENet. Everything else (admission, lobbies, joins, leaves, properties)
// goes to RelayCore under one lock, so those frames are handled one at a time in the order
// the lock admits them. What the core sends is queued per port in that same order and handed
// to ENet by the port's own thread before it delivers anything that arrived later, which
// keeps every receiver's frames in order.
#pragma once

#include <enet/enet.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "PendingPeers.h"
#include "PortOutbox.h"
#include "RelayConfig.h"
#include "RelayCore.h"
#include "RelayLog.h"
#include "RelayOutbox.h"

namespace daifugo::relay {

class RelayServer : private RelayOutbox {
 public:
  RelayServer(const RelayConfig& config, RelayLog& log);
  ~RelayServer() override;
  RelayServer(const RelayServer&) = delete;
  RelayServer& operator=(const RelayServer&) = delete;

  // Binds the ports; false (with a logged reason) when that is impossible.
  bool Start();
  // Serves, a thread per port, until `stop` becomes true, then says goodbye to every peer.
  void Run(const std::atomic<bool>& stop);
  std::uint16_t port() const;  // the first port

 private:
  // A frame (or, with no packet, a disconnect) queued by the core for one connection.
  struct Outgoing {
    ConnId conn = 0;
    ENetPacket* packet = nullptr;
    engine::net::wire::DisconnectCause cause{};
    std::uint8_t channel = 0;
  };
  // One listening host. `queued` is guarded by queueMutex; the rest belongs to the port's
  // thread.
  struct Port {
    ENetHost* host = nullptr;
    std::size_t capacity = 0;  // peer slots allocated; ENet sees fewer while they are unused
    int wakeFd = -1;           // signalled when another thread queues frames for this port
    std::unique_ptr<std::mutex> queueMutex = std::make_unique<std::mutex>();
    std::vector<Outgoing> queued;
    std::vector<Outgoing> sending;
    std::vector<ENetEvent> events;
    std::unordered_map<ConnId, ENetPeer*> peers;
    std::unique_ptr<PendingPeers> pending;
    std::unique_ptr<PortOutbox> direct;  // the port's rooms' deliveries, without the lock
    bool unsent = false;                 // frames handed to ENet since its last send
  };
  static constexpr std::size_t kNoPort = static_cast<std::size_t>(-1);

  void Send(std::span<const ConnId> to, const engine::net::wire::Bytes& frame) override;
  void SendVoice(std::span<const ConnId> to, const engine::net::wire::Bytes& frame) override;
  void SendOn(std::span<const ConnId> to, const engine::net::wire::Bytes& frame,
              std::uint8_t channel, std::uint32_t flags);
  void Close(ConnId conn, engine::net::wire::DisconnectCause cause) override;
  void Admitted(ConnId conn) override;
  void Queue(std::size_t index, const Outgoing& outgoing);
  // Says how many users the ports can hold (ENet takes at most 4,095 peers a host).
  void LogCapacity(std::size_t peersPerPort);

  void Serve(std::size_t index, const std::atomic<bool>& stop);
  // Sends what is queued; with `service`, also reads the socket and keeps ENet's timers.
  void Step(std::size_t index, bool service);
  void Drain(std::size_t index);
  // Ends the connections of the silent peers that gave way to new ones.
  void EndEvicted(std::size_t index);
  void HandleEvents(std::size_t index);
  // Hands events [from, to) of the port's batch to the core, under the lock.
  void HandleLocked(std::size_t index, std::size_t from, std::size_t to);
  void Handle(std::size_t index, const ENetEvent& event);
  void SendQueued(Port& port);
  void AskForShortSlices();
  void Tick();
  void Wait(std::span<const std::size_t> ports, std::uint32_t timeoutMs);
  void Shutdown();

  const RelayConfig& config_;
  RelayLog& log_;
  std::vector<Port> ports_;

  // Everything below is guarded by mutex_.
  std::mutex mutex_;
  RelayCore core_;
  std::unordered_map<ConnId, std::size_t> routes_;  // the port of every live connection
  std::vector<ENetPacket*> packetFor_;              // Send's one packet per port
  std::size_t servingPort_ = kNoPort;               // the port whose thread holds the lock
  ConnId nextConn_ = 1;
};

}  // namespace daifugo::relay
