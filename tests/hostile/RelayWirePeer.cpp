/*
 * Drives one ENet client connection by polling, with no thread of its own. Introduce and WaitFor
 * pump Service, which updates connected_ and appends decoded messages to received_. Nothing clears
 * that list, so WaitFor and WasRefused judge everything since construction, and an old message can
 * satisfy a new wait. Introduce comes before other sends, since it completes the connection.
 */
#include "RelayWirePeer.h"

#include "RelayHarness.h"
#include "wire/OnlineTicket.h"
#include "wire/WireCodec.h"
#include "wire/WireLimits.h"

namespace daifugo::hostile {

using namespace engine::net::wire;
using Clock = std::chrono::steady_clock;

RelayWirePeer::RelayWirePeer(std::uint16_t port, const std::string& userId) : userId_(userId) {
  enet_initialize();
  host_ = enet_host_create(nullptr, 1, WireLimits::kChannelCount, 0, 0);
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = port;
  // This only starts the handshake; connected_ turns true once Service sees the connect event.
  if (host_ != nullptr) peer_ = enet_host_connect(host_, &address, WireLimits::kChannelCount, 0);
}

RelayWirePeer::~RelayWirePeer() {
  if (peer_ != nullptr && connected_) enet_peer_reset(peer_);
  if (host_ != nullptr) enet_host_destroy(host_);
  enet_deinitialize();
}

bool RelayWirePeer::Introduce() {
  if (peer_ == nullptr) return false;
  // Connecting and the welcome each get their own three seconds, so a failing call can take about
  // six.
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  while (!connected_ && Clock::now() < deadline) Service(5);
  if (!connected_) return false;
  Send(HelloMsg{WireLimits::kProtocolVersion,
                "daifugo",
                "JP",
                "UDP",
                userId_,
                OnlineTicket::Sign(userId_, relaytest::kSecret),
                {}});
  return WaitFor([](const std::vector<Message>& got) {
    for (const auto& m : got) {
      if (std::holds_alternative<WelcomeMsg>(m)) return true;
    }
    return false;
  });
}

void RelayWirePeer::Send(const Message& message) {
  const Bytes frame = WireCodec::Encode(message);
  // ENet copies the frame into the packet, so the local buffer may die on return.
  enet_peer_send(peer_, WireLimits::kControlChannel,
                 enet_packet_create(frame.data(), frame.size(), ENET_PACKET_FLAG_RELIABLE));
  enet_host_flush(host_);
}

bool RelayWirePeer::WaitFor(const std::function<bool(const std::vector<Message>&)>& done,
                            std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (done(received_)) return true;
    Service(5);
  }
  // The last Service call may have delivered the message just as time ran out.
  return done(received_);
}

bool RelayWirePeer::WasRefused(MessageType request, ErrorCode code) const {
  for (const auto& m : received_) {
    const auto* failed = std::get_if<RequestFailedMsg>(&m);
    if (failed != nullptr && failed->request == request && failed->code == code) return true;
  }
  return false;
}

void RelayWirePeer::Service(std::uint32_t waitMs) {
  ENetEvent event;
  // Only the first event is waited for; the loop then takes those already queued. Undecodable
  // packets are dropped without a trace.
  if (enet_host_service(host_, &event, waitMs) <= 0) return;
  do {
    if (event.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
    if (event.type == ENET_EVENT_TYPE_DISCONNECT) connected_ = false;
    if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      if (auto message = WireCodec::Decode({event.packet->data, event.packet->dataLength})) {
        received_.push_back(std::move(*message));
      }
      enet_packet_destroy(event.packet);
    }
  } while (enet_host_check_events(host_, &event) > 0);
}

}  // namespace daifugo::hostile
