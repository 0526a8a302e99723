#include "RelayServer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <numeric>
#include <thread>

#include "ThreadSlice.h"
#include "wire/WireLimits.h"

namespace daifugo::relay {

using engine::net::wire::Bytes;
using engine::net::wire::DisconnectCause;
using engine::net::wire::WireLimits;

namespace {

constexpr std::size_t kChannels = WireLimits::kChannelCount;
// Peers beyond the user limit still get a connection, so they can be told why they are refused.
constexpr std::size_t kSparePeers = 32;
// The room size the capacity line counts in: a full table and its spectator.
constexpr std::size_t kUsersPerRoom = 5;
constexpr int kSocketBufferBytes = 4 * 1024 * 1024;  // the kernel may cap it lower
constexpr auto kGoodbyeTime = std::chrono::milliseconds(1000);
constexpr std::uint32_t kIdleWaitMs = 10;
// ENet checks its timers (retransmissions, pings, timeouts) only in service calls: a port that
// other ports keep waking, with nothing arriving on its own socket, still gets one this often,
// more often than an idle port's wait ends.
constexpr std::uint32_t kTimerServiceMs = 5;

// Events handled per turn of the lock: enough to make locking cheap, few enough that the
// frames they cause leave soon.
constexpr std::size_t kEventBatch = 64;
// Free peer slots kept in view of ENet above the highest one in use: more than the connection
// requests one service call can read (ENet reads at most 256 datagrams a call), and few, as
// ENet looks at each of them on every walk.
constexpr std::size_t kPeerHeadroom = 320;

ConnId ConnOf(const ENetPeer* peer) {
  return static_cast<ConnId>(reinterpret_cast<std::uintptr_t>(peer->data));
}

// ENet walks every peer slot of a host on each service and flush, used or not, and takes a
// new connection into the lowest free slot. The host is made for the whole user limit, but
// ENet is shown only the slots up to the highest one in use plus a margin, which moves with
// it. Should the margin ever fill up, ENet ignores the request and the client sends it again,
// as it does for any lost datagram.
void FitPeerWindow(ENetHost* host, std::size_t capacity) {
  std::size_t top = host->peerCount;
  while (top > 0 && host->peers[top - 1].state == ENET_PEER_STATE_DISCONNECTED) --top;
  host->peerCount = std::min(capacity, top + kPeerHeadroom);
}

// The pending peers of the port whose host the calling thread is servicing.
thread_local PendingPeers* screening = nullptr;

int ENET_CALLBACK ScreenDatagram(ENetHost* host, ENetEvent* /*event*/) {
  return screening != nullptr && screening->Screen(host) ? 1 : 0;
}

void Signal(int fd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(fd, &one, sizeof one);
}

bool Readable(int fd) {
  pollfd check{fd, POLLIN, 0};
  return ::poll(&check, 1, 0) > 0;
}

void ClearSignal(int fd) {
  std::uint64_t count = 0;
  [[maybe_unused]] const auto read = ::read(fd, &count, sizeof count);
}

}  // namespace

RelayServer::RelayServer(const RelayConfig& config, RelayLog& log)
    : config_(config), log_(log), core_(config, *this, log) {}

RelayServer::~RelayServer() {
  for (Port& port : ports_) {
    // Frames queued but never handed to ENet; a packet's entries are adjacent.
    for (std::size_t i = 0; i < port.queued.size(); ++i) {
      ENetPacket* packet = port.queued[i].packet;
      const bool last = i + 1 == port.queued.size() || port.queued[i + 1].packet != packet;
      if (packet != nullptr && last && packet->referenceCount == 0) enet_packet_destroy(packet);
    }
    if (port.host != nullptr) {
      port.host->peerCount = port.capacity;
      enet_host_destroy(port.host);
    }
    if (port.wakeFd >= 0) ::close(port.wakeFd);
  }
}

bool RelayServer::Start() {
  if (enet_initialize() != 0) {
    log_.Error("ENet failed to initialise");
    return false;
  }
  enet_time_get();  // ENet's clock is set up once, before the ports' threads share it
  // Users spread over the ports by a hash, so any port may get more than its share. Pending
  // peers have slots of their own above those.
  const std::size_t peers = std::min<std::size_t>(
      static_cast<std::size_t>(config_.maxUsers) + kSparePeers + config_.maxPendingPeers,
      ENET_PROTOCOL_MAXIMUM_PEER_ID);
  ports_.resize(config_.portCount);
  packetFor_.assign(config_.portCount, nullptr);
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
    ports_[i].host = host;
    ports_[i].capacity = peers;
    ports_[i].pending = std::make_unique<PendingPeers>(config_, peers);
    ports_[i].direct = std::make_unique<PortOutbox>(ports_[i].peers, ports_[i].unsent);
    host->intercept = ScreenDatagram;
    FitPeerWindow(host, peers);
    ports_[i].wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (ports_[i].wakeFd < 0) {
      log_.Error("cannot create an event descriptor");
      return false;
    }
    // Thousands of peers share this one socket: a short stall of the process must not
    // overflow it, since every lost datagram waits for ENet's retransmission.
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
    // ENet would otherwise accept reassembled packets of up to 32 MB.
    host->maximumPacketSize = WireLimits::kMaxPacketBytes;
    host->maximumWaitingData = 4 * WireLimits::kMaxPacketBytes;
  }
  log_.Info("listening on " + config_.host + ":" + std::to_string(port()) +
            (config_.portCount > 1 ? " and the next " + std::to_string(config_.portCount - 1)
                                   : std::string()));
  LogCapacity(peers);
  return true;
}

void RelayServer::LogCapacity(std::size_t peersPerPort) {
  // Each port keeps slots for pending peers and for refusals beside its users.
  const std::size_t reserved = kSparePeers + config_.maxPendingPeers;
  const std::size_t perPort = peersPerPort > reserved ? peersPerPort - reserved : 1;
  const std::size_t ports = config_.portCount;
  const std::size_t held = std::min<std::size_t>(config_.maxUsers, perPort * ports);
  log_.Info("holds " + std::to_string(held) + " users (about " +
            std::to_string(held / kUsersPerRoom) + " rooms of " + std::to_string(kUsersPerRoom) +
            ") on " + std::to_string(ports) + " port(s) of at most " + std::to_string(perPort) +
            " users each");
  if (config_.maxUsers > held) {
    const std::size_t needed = (config_.maxUsers + perPort - 1) / perPort;
    log_.Warn("max-users " + std::to_string(config_.maxUsers) + " is more than " +
              std::to_string(ports) + " port(s) hold; port-count " + std::to_string(needed) +
              " would hold them");
  }
}

std::uint16_t RelayServer::port() const {
  return ports_.empty() || ports_[0].host == nullptr ? 0 : ports_[0].host->address.port;
}

void RelayServer::Run(const std::atomic<bool>& stop) {
  AskForShortSlices();  // before the port threads start, which inherit it
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < ports_.size(); ++i) {
    threads.emplace_back([this, i, &stop] { Serve(i, stop); });
  }
  // This thread keeps the core's clock: hello deadlines and the lobbies' list batches.
  while (!stop.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kIdleWaitMs));
    Tick();
  }
  for (auto& thread : threads) thread.join();
  Shutdown();
}

void RelayServer::Serve(std::size_t index, const std::atomic<bool>& stop) {
  Port& port = ports_[index];
  pollfd fds[] = {{port.host->socket, POLLIN, 0}, {port.wakeFd, POLLIN, 0}};
  auto timersDue = Clock::now();
  while (!stop.load()) {
    fds[0].revents = 0;
    fds[1].revents = 0;
    ::poll(fds, 2, static_cast<int>(kIdleWaitMs));
    if ((fds[1].revents & POLLIN) != 0) ClearSignal(port.wakeFd);
    // A service call walks every peer twice and a flush once. A wake by another port only
    // brings frames to send, which one flush does; ENet's timers (retransmissions, pings,
    // timeouts) are kept by a service at least every kTimerServiceMs.
    const auto now = Clock::now();
    if (fds[0].revents != 0 || now >= timersDue) {
      timersDue = now + std::chrono::milliseconds(kTimerServiceMs);
      Step(index, true);
    } else {
      Step(index, false);
    }
  }
}

void RelayServer::Step(std::size_t index, bool service) {
  Port& port = ports_[index];
  SendQueued(port);  // what other ports' traffic caused, before this port's own
  if (service) Drain(index);
  // The service calls of Drain sent everything but what its last events caused. Should more
  // datagrams be waiting, the next service call's first walk sends it anyway.
  if (port.unsent && (!service || !Readable(port.host->socket))) enet_host_flush(port.host);
  port.unsent = false;
}

void RelayServer::Wait(std::span<const std::size_t> ports, std::uint32_t timeoutMs) {
  std::vector<pollfd> fds;
  fds.reserve(2 * ports.size());
  for (std::size_t i : ports) {
    fds.push_back({ports_[i].host->socket, POLLIN, 0});
    fds.push_back({ports_[i].wakeFd, POLLIN, 0});
  }
  ::poll(fds.data(), fds.size(), static_cast<int>(timeoutMs));
}

void RelayServer::Drain(std::size_t index) {
  // One service call sends, reads what the socket holds (ENet takes up to 256 datagrams) and
  // yields the first event; the rest are taken with check_events, because every service call
  // walks all of the host's peers. Datagrams still unread end the next wait at once.
  Port& port = ports_[index];
  ENetHost* host = port.host;
  FitPeerWindow(host, port.capacity);
  port.unsent = false;
  ENetEvent event;
  screening = port.pending.get();
  int result = enet_host_service(host, &event, 0);
  screening = nullptr;
  port.pending->Watch(host, Clock::now());
  EndEvicted(index);
  while (result > 0) {
    port.events.push_back(event);
    if (port.events.size() >= kEventBatch) HandleEvents(index);
    result = enet_host_check_events(host, &event);
  }
  HandleEvents(index);
  if (result < 0) {
    // ENet gives up the whole round on one datagram it cannot take (an oversized one, for
    // example); the host itself is fine, so the relay goes on serving.
    const std::lock_guard lock(mutex_);
    log_.WarnLimited("ENet could not receive a datagram; still serving");
  }
}

void RelayServer::EndEvicted(std::size_t index) {
  Port& port = ports_[index];
  const std::vector<ENetPeer*> evicted = port.pending->TakeEvicted();
  if (evicted.empty()) return;
  {
    const std::lock_guard lock(mutex_);
    for (ENetPeer* peer : evicted) {
      const ConnId conn = ConnOf(peer);
      if (routes_.erase(conn) > 0) core_.OnDisconnected(conn);
    }
    log_.WarnLimited(std::to_string(evicted.size()) +
                     " silent connection(s) gave way to new ones: every pending slot was taken");
  }
  for (ENetPeer* peer : evicted) {
    port.peers.erase(ConnOf(peer));
    peer->data = nullptr;
    enet_peer_disconnect_now(peer, static_cast<std::uint32_t>(DisconnectCause::ProtocolError));
  }
}

void RelayServer::HandleEvents(std::size_t index) {
  Port& port = ports_[index];
  if (port.events.empty()) return;
  // A frame of a connection seated in one of this port's rooms is delivered by this thread
  // alone, once what the events before it caused has been handed to ENet; the events between
  // such frames go to the core in runs, under the lock.
  std::size_t run = 0;
  for (std::size_t i = 0; i < port.events.size(); ++i) {
    const ENetEvent& event = port.events[i];
    if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
    const ConnId conn = ConnOf(event.peer);
    if (!core_.IsSeated(index, conn)) continue;
    HandleLocked(index, run, i);
    SendQueued(port);
    const std::span<const std::uint8_t> frame{event.packet->data, event.packet->dataLength};
    run = core_.OnRoomFrame(index, conn, frame, Clock::now(), *port.direct) ? i + 1 : i;
  }
  HandleLocked(index, run, port.events.size());
  for (const ENetEvent& event : port.events) {
    if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
  }
  port.events.clear();
  SendQueued(port);
}

void RelayServer::HandleLocked(std::size_t index, std::size_t from, std::size_t to) {
  if (from >= to) return;
  const std::lock_guard lock(mutex_);
  servingPort_ = index;
  for (std::size_t i = from; i < to; ++i) Handle(index, ports_[index].events[i]);
  servingPort_ = kNoPort;
}

void RelayServer::Handle(std::size_t index, const ENetEvent& event) {
  Port& port = ports_[index];
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: {
      const ConnId conn = nextConn_++;
      event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(conn));
      const std::uint32_t timeout = config_.peerTimeoutMs;
      enet_peer_timeout(event.peer, 0, std::min<std::uint32_t>(timeout, 5000), timeout);
      port.peers.emplace(conn, event.peer);
      routes_.emplace(conn, index);
      // The hello is due from the peer's first datagram, not from the end of its handshake.
      core_.OnConnected(conn, port.pending->AppearedAt(port.host, event.peer, Clock::now()), index);
      break;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
      const ConnId conn = ConnOf(event.peer);
      if (routes_.contains(conn)) {
        core_.OnFrame(conn, {event.packet->data, event.packet->dataLength}, Clock::now());
      }
      break;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
      const ConnId conn = ConnOf(event.peer);
      event.peer->data = nullptr;
      port.peers.erase(conn);
      if (routes_.erase(conn) > 0) core_.OnDisconnected(conn);
      break;
    }
    case ENET_EVENT_TYPE_NONE:
      break;
  }
}

// Each wake of a port thread is short work that a message waits for. On a busy machine a
// thread with the default slice may wait milliseconds behind a compiler or any other
// long-running task on its CPU; with a short slice the kernel lets it in ahead of them,
// at the same share of the CPU.
void RelayServer::AskForShortSlices() {
  if (config_.threadSliceUs == 0) return;
  if (!ThreadSlice::Set(config_.threadSliceUs)) {
    log_.Info("the kernel keeps its own scheduling slices for the relay's threads");
  }
}

void RelayServer::Tick() {
  const std::lock_guard lock(mutex_);
  core_.Tick(Clock::now());
}

void RelayServer::Send(std::span<const ConnId> to, const Bytes& frame) {
  SendOn(to, frame, WireLimits::kControlChannel, ENET_PACKET_FLAG_RELIABLE);
}

void RelayServer::SendVoice(std::span<const ConnId> to, const Bytes& frame) {
  SendOn(to, frame, WireLimits::kVoiceChannel, ENET_PACKET_FLAG_UNSEQUENCED);
}

void RelayServer::SendOn(std::span<const ConnId> to, const Bytes& frame, std::uint8_t channel,
                         std::uint32_t flags) {
  // One packet per port, shared by that port's receivers through ENet's reference count. A
  // packet never spans ports: each port's thread counts the references of its own packets.
  for (ConnId conn : to) {
    const auto route = routes_.find(conn);
    if (route == routes_.end()) continue;
    ENetPacket*& packet = packetFor_[route->second];
    if (packet == nullptr) {
      packet = enet_packet_create(frame.data(), frame.size(), flags);
      if (packet == nullptr) continue;
    }
    Queue(route->second, {conn, packet, {}, channel});
  }
  std::fill(packetFor_.begin(), packetFor_.end(), nullptr);
}

void RelayServer::Close(ConnId conn, DisconnectCause cause) {
  const auto route = routes_.find(conn);
  if (route == routes_.end()) return;
  // Behind the frames already queued (a refusal's reason, say), which still go out first.
  Queue(route->second, {conn, nullptr, cause});
  routes_.erase(route);
}

void RelayServer::Admitted(ConnId conn) {
  // A hello arrives on its connection's own port, whose thread holds the lock now.
  const auto route = routes_.find(conn);
  if (route == routes_.end() || route->second != servingPort_) return;
  Port& port = ports_[route->second];
  if (const auto peer = port.peers.find(conn); peer != port.peers.end()) {
    port.pending->Admit(port.host, peer->second);
  }
}

void RelayServer::Queue(std::size_t index, const Outgoing& outgoing) {
  Port& port = ports_[index];
  const std::lock_guard lock(*port.queueMutex);
  // The serving port sends its queue as soon as it lets go of the lock; others are woken.
  if (port.queued.empty() && index != servingPort_) Signal(port.wakeFd);
  port.queued.push_back(outgoing);
}

void RelayServer::SendQueued(Port& port) {
  {
    const std::lock_guard lock(*port.queueMutex);
    port.sending.swap(port.queued);
  }
  for (std::size_t i = 0; i < port.sending.size(); ++i) {
    const Outgoing& o = port.sending[i];
    const auto peer = port.peers.find(o.conn);
    if (o.packet == nullptr) {
      if (peer == port.peers.end()) continue;
      enet_peer_disconnect_later(peer->second, static_cast<std::uint32_t>(o.cause));
      port.unsent = true;
      peer->second->data = nullptr;
      port.peers.erase(peer);
      continue;
    }
    if (peer != port.peers.end() && enet_peer_send(peer->second, o.channel, o.packet) == 0) {
      port.unsent = true;
    }
    // A packet's entries are adjacent; after its last one, a packet nobody took is freed.
    const bool last = i + 1 == port.sending.size() || port.sending[i + 1].packet != o.packet;
    if (last && o.packet->referenceCount == 0) enet_packet_destroy(o.packet);
  }
  port.sending.clear();
}

void RelayServer::Shutdown() {
  log_.Info("shutting down");
  for (Port& port : ports_) {
    SendQueued(port);
    for (auto& [conn, peer] : port.peers) {
      enet_peer_disconnect(peer, static_cast<std::uint32_t>(DisconnectCause::ServerShutdown));
    }
    enet_host_flush(port.host);
  }
  const auto anyPeers = [this] {
    for (const Port& port : ports_) {
      if (!port.peers.empty()) return true;
    }
    return false;
  };
  std::vector<std::size_t> all(ports_.size());
  std::iota(all.begin(), all.end(), std::size_t{0});
  const auto deadline = Clock::now() + kGoodbyeTime;
  ENetEvent event;
  while (anyPeers() && Clock::now() < deadline) {
    Wait(all, 20);
    for (Port& port : ports_) {
      while (enet_host_service(port.host, &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
          port.peers.erase(ConnOf(event.peer));
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
          enet_packet_destroy(event.packet);
        }
      }
    }
  }
  for (Port& port : ports_) enet_host_flush(port.host);
}

}  // namespace daifugo::relay
