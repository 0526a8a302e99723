#include "RelayServer.h"

#include <poll.h>

#include <chrono>

#include "engine/net/wire/WireLimits.h"

namespace daifugo::relay {

using engine::net::wire::Bytes;
using engine::net::wire::DisconnectCause;
using engine::net::wire::WireLimits;

namespace {

constexpr std::size_t kChannels = 1;
// Peers beyond the user limit still get a connection, so they can be told why they are refused.
constexpr std::size_t kSparePeers = 32;
constexpr int kSocketBufferBytes = 4 * 1024 * 1024;  // the kernel may cap it lower
constexpr auto kGoodbyeTime = std::chrono::milliseconds(1000);

// Bounds one host's turn so that a flood on one port cannot starve the others.
constexpr int kMaxServiceRounds = 4096;

bool SocketReadable(ENetHost* host) {
  pollfd fd{host->socket, POLLIN, 0};
  return ::poll(&fd, 1, 0) > 0;
}

ConnId ConnOf(const ENetPeer* peer) {
  return static_cast<ConnId>(reinterpret_cast<std::uintptr_t>(peer->data));
}

}  // namespace

RelayServer::RelayServer(const RelayConfig& config, RelayLog& log)
    : config_(config), log_(log), core_(config, *this, log) {}

RelayServer::~RelayServer() {
  for (ENetHost* host : hosts_) enet_host_destroy(host);
}

bool RelayServer::Start() {
  if (enet_initialize() != 0) {
    log_.Error("ENet failed to initialise");
    return false;
  }
  // Users spread over the ports by a hash, so any port may get more than its share.
  const std::size_t peers = std::min<std::size_t>(
      static_cast<std::size_t>(config_.maxUsers) + kSparePeers, ENET_PROTOCOL_MAXIMUM_PEER_ID);
  for (std::uint32_t i = 0; i < config_.portCount; ++i) {
    ENetAddress address{};
    if (enet_address_set_host(&address, config_.host.c_str()) != 0) {
      log_.Error("cannot resolve host " + config_.host);
      return false;
    }
    address.port = static_cast<std::uint16_t>(config_.port + i);
    ENetHost* host = enet_host_create(&address, peers, kChannels, 0, 0);
    if (host == nullptr) {
      log_.Error("cannot listen on " + config_.host + ":" + std::to_string(address.port));
      return false;
    }
    // Thousands of peers share this one socket: a short stall of the process must not
    // overflow it, since every lost datagram waits for ENet's retransmission.
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
    // ENet would otherwise accept reassembled packets of up to 32 MB.
    host->maximumPacketSize = WireLimits::kMaxPacketBytes;
    host->maximumWaitingData = 4 * WireLimits::kMaxPacketBytes;
    hosts_.push_back(host);
  }
  log_.Info("listening on " + config_.host + ":" + std::to_string(port()) +
            (config_.portCount > 1 ? " and the next " + std::to_string(config_.portCount - 1)
                                   : std::string()));
  return true;
}

std::uint16_t RelayServer::port() const {
  return hosts_.empty() ? 0 : hosts_[0]->address.port;
}

void RelayServer::Run(const std::atomic<bool>& stop) {
  while (!stop.load()) ServiceOnce(10);
  Shutdown();
}

void RelayServer::ServiceOnce(std::uint32_t timeoutMs) {
  WaitForTraffic(timeoutMs);
  for (ENetHost* host : hosts_) Drain(host);
  core_.Tick(Clock::now());
  for (ENetHost* host : hosts_) enet_host_flush(host);
}

void RelayServer::WaitForTraffic(std::uint32_t timeoutMs) {
  std::vector<pollfd> fds;
  fds.reserve(hosts_.size());
  for (ENetHost* host : hosts_) fds.push_back({host->socket, POLLIN, 0});
  ::poll(fds.data(), fds.size(), static_cast<int>(timeoutMs));
}

void RelayServer::Drain(ENetHost* host) {
  // One service call sends, reads what the socket holds and yields the first event; the rest
  // are taken with check_events, because every service call walks all of the host's peers.
  ENetEvent event;
  int result = enet_host_service(host, &event, 0);
  for (int rounds = 0; rounds < kMaxServiceRounds; ++rounds) {
    if (result < 0) {
      // ENet gives up the whole round on one datagram it cannot take (an oversized one, for
      // example); the host itself is fine, so the relay goes on serving.
      log_.WarnLimited("ENet could not receive a datagram; still serving");
      return;
    }
    if (result == 0) {
      if (rounds > 0 && !SocketReadable(host)) return;
      result = enet_host_service(host, &event, 0);
      if (result == 0) return;
      continue;
    }
    Handle(event);
    result = enet_host_check_events(host, &event);
  }
}

void RelayServer::Handle(const ENetEvent& event) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: {
      const ConnId conn = nextConn_++;
      event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(conn));
      const std::uint32_t timeout = config_.peerTimeoutMs;
      enet_peer_timeout(event.peer, 0, std::min<std::uint32_t>(timeout, 5000), timeout);
      peers_.emplace(conn, event.peer);
      core_.OnConnected(conn, Clock::now());
      break;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
      const ConnId conn = ConnOf(event.peer);
      if (peers_.contains(conn)) {
        core_.OnFrame(conn, {event.packet->data, event.packet->dataLength}, Clock::now());
      }
      enet_packet_destroy(event.packet);
      break;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
      const ConnId conn = ConnOf(event.peer);
      event.peer->data = nullptr;
      if (peers_.erase(conn) > 0) core_.OnDisconnected(conn);
      break;
    }
    case ENET_EVENT_TYPE_NONE:
      break;
  }
}

void RelayServer::Send(std::span<const ConnId> to, const Bytes& frame) {
  ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), ENET_PACKET_FLAG_RELIABLE);
  if (packet == nullptr) return;
  for (ConnId conn : to) {
    const auto it = peers_.find(conn);
    if (it != peers_.end()) enet_peer_send(it->second, 0, packet);
  }
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void RelayServer::Close(ConnId conn, DisconnectCause cause) {
  const auto it = peers_.find(conn);
  if (it == peers_.end()) return;
  // Queued frames (a refusal's reason, say) still go out before the disconnect.
  enet_peer_disconnect_later(it->second, static_cast<std::uint32_t>(cause));
  it->second->data = nullptr;
  peers_.erase(it);
}

void RelayServer::Shutdown() {
  log_.Info("shutting down");
  for (auto& [conn, peer] : peers_) {
    enet_peer_disconnect(peer, static_cast<std::uint32_t>(DisconnectCause::ServerShutdown));
  }
  for (ENetHost* host : hosts_) enet_host_flush(host);
  const auto deadline = Clock::now() + kGoodbyeTime;
  ENetEvent event;
  while (!peers_.empty() && Clock::now() < deadline) {
    WaitForTraffic(20);
    for (ENetHost* host : hosts_) {
      while (enet_host_service(host, &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
          peers_.erase(ConnOf(event.peer));
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
          enet_packet_destroy(event.packet);
        }
      }
    }
  }
  for (ENetHost* host : hosts_) enet_host_flush(host);
}

}  // namespace daifugo::relay
