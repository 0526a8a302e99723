// Hostile input: junk datagrams, junk ENet frames and odd relay messages. Nothing may crash,
// and the relay must go on serving well-behaved clients.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>

#include "RelayHarness.h"
#include "engine/net/NetLog.h"
#include "wire/OnlineTicket.h"
#include "wire/WireCodec.h"
#include "wire/WireLimits.h"

namespace relaytest {
namespace {

using namespace engine::net;
using namespace engine::net::wire;

// Sends a new client all the way through connecting, the lobby and creating a room, then checks
// that the process is still alive. Each call needs a user who is not connected already.
bool StillServes(RelayProcess& relay, const std::string& user) {
  RecordingClient c(relay.port(), user);
  if (!ConnectToLobby(c, "L")) return false;
  if (!c.client.CreateRoom("", RoomOptions{})) return false;
  return PumpUntil({&c}, [&] { return c.Has("joined"); }) && relay.IsRunning();
}

// Sends from a plain socket to the loopback address, below ENet, so the bytes need not form an
// ENet packet. The result is ignored because a lost datagram does not matter here.
void SendDatagram(int fd, std::uint16_t port, const Bytes& data) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  ::sendto(fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
}

TEST(RelayFuzz, JunkAndOversizedDatagramsLeaveTheRelayServing) {
  RelayProcess relay;
  ASSERT_TRUE(relay.ok()) << relay.Log();
  // A fixed seed gives the same sequence of junk on each run, so a failure can be repeated.
  std::mt19937 random(7);
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  for (int i = 0; i < 3000; ++i) {
    // Lengths run from 1 to 1400 bytes.
    Bytes junk(1 + random() % 1400);
    for (auto& b : junk) b = static_cast<std::uint8_t>(random());
    SendDatagram(fd, relay.port(), junk);
    // ENet's receive fails on a datagram larger than its buffer; the relay must carry on.
    if (i % 300 == 0) SendDatagram(fd, relay.port(), Bytes(60000, 0xab));
  }
  ::close(fd);
  EXPECT_TRUE(StillServes(relay, "1")) << relay.Log();
  // The log line proves that an oversized datagram did reach the failing receive, so the check
  // above covers that path too.
  EXPECT_NE(relay.Log().find("could not receive a datagram"), std::string::npos) << relay.Log();
}

// A bare ENet peer that can send anything.
class RawPeer {
 public:
  // A null address makes a host that only connects out, here with one peer and one channel. The
  // connection is merely begun; it completes while WaitFor() services the host.
  explicit RawPeer(std::uint16_t port) {
    enet_initialize();
    host_ = enet_host_create(nullptr, 1, 1, 0, 0);
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = port;
    peer_ = enet_host_connect(host_, &address, 1, 0);
  }
  ~RawPeer() {
    // After a disconnect event ENet has already reset the peer. Otherwise the reset drops it at
    // once without telling the relay.
    if (peer_ != nullptr && !closed_) enet_peer_reset(peer_);
    enet_host_destroy(host_);
  }
  // Services the host in ms / 5 rounds of up to 5 ms, so 3000 gives 600 rounds, and returns at the
  // first event of the wanted type. Events of other types met on the way are used up and cannot be
  // waited for afterwards.
  bool WaitFor(ENetEventType type, int ms = 3000) {
    ENetEvent event;
    for (int i = 0; i < ms / 5; ++i) {
      while (enet_host_service(host_, &event, 5) > 0) {
        // ENet hands a received packet over to the caller, who must free it.
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        // Noted even while waiting for another type, because the destructor depends on it.
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) closed_ = true;
        if (event.type == type) return true;
      }
    }
    return false;
  }
  void Send(const Bytes& frame) {
    enet_peer_send(peer_, 0,
                   enet_packet_create(frame.data(), frame.size(), ENET_PACKET_FLAG_RELIABLE));
    // Puts the packet on the wire now instead of at the next WaitFor().
    enet_host_flush(host_);
  }
  bool closed() const { return closed_; }

 private:
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool closed_ = false;
};

// The same user goes in as the name and into the signed ticket, since the relay refuses a pair
// that does not match.
Bytes ValidHello(const std::string& user) {
  return WireCodec::Encode(HelloMsg{WireLimits::kProtocolVersion,
                                    "daifugo",
                                    "JP",
                                    "UDP",
                                    user,
                                    OnlineTicket::Sign(user, kSecret),
                                    {}});
}

TEST(RelayFuzz, JunkFramesCloseOnlyTheSender) {
  RelayProcess relay;
  ASSERT_TRUE(relay.ok()) << relay.Log();
  std::mt19937 random(99);
  const Bytes createRoom = WireCodec::Encode(CreateRoomMsg{"x", RoomOptions{}, ""});
  // Parity decides whether a hello goes first and the remainder by 3 picks the kind of junk. Over
  // 30 rounds each of the six combinations comes up five times.
  for (int round = 0; round < 30; ++round) {
    RawPeer peer(relay.port());
    ASSERT_TRUE(peer.WaitFor(ENET_EVENT_TYPE_CONNECT));
    const bool introduced = round % 2 == 1;
    if (introduced) peer.Send(ValidHello(std::to_string(1000 + round)));
    Bytes junk;
    switch (round % 3) {
      case 0:  // noise
        junk.resize(1 + random() % 2000);
        for (auto& b : junk) b = static_cast<std::uint8_t>(random());
        break;
      case 1:  // a valid frame cut short
        // The length is between 1 and size - 1, so the frame is never empty and never whole. A
        // frame of 10 bytes would be cut to 1 to 9.
        junk.assign(createRoom.begin(),
                    createRoom.begin() + 1 + random() % (createRoom.size() - 1));
        break;
      default:  // a relay-to-client message sent the wrong way
        junk = WireCodec::Encode(WelcomeMsg{});
        break;
    }
    peer.Send(junk);
    EXPECT_TRUE(peer.WaitFor(ENET_EVENT_TYPE_DISCONNECT)) << "round " << round;
  }
  // Frames above the packet limit never reach the relay's decoder.
  RawPeer big(relay.port());
  ASSERT_TRUE(big.WaitFor(ENET_EVENT_TYPE_CONNECT));
  big.Send(ValidHello("2000"));
  big.Send(Bytes(WireLimits::kMaxPacketBytes * 2, 0x90));
  // Whether this peer is cut off is left open. The test only requires that the relay goes on
  // serving others.
  big.WaitFor(ENET_EVENT_TYPE_DISCONNECT, 500);
  EXPECT_TRUE(StillServes(relay, "1")) << relay.Log();
}

TEST(RelayFuzz, SilentConnectionsAreDroppedAfterTheHelloTimeout) {
  RelayProcess relay({"--hello-timeout-ms", "200"});
  ASSERT_TRUE(relay.ok()) << relay.Log();
  RawPeer peer(relay.port());
  ASSERT_TRUE(peer.WaitFor(ENET_EVENT_TYPE_CONNECT));
  // The peer never sends a hello. The 3000 ms that WaitFor() allows leaves ample room above the
  // 200 ms limit.
  EXPECT_TRUE(peer.WaitFor(ENET_EVENT_TYPE_DISCONNECT));
}

TEST(ClientDecoderFuzz, JunkAndOutOfPlaceFramesNeverCrashTheClient) {
  int warnings = 0;
  NetLog::SetSink([&warnings](NetLogLevel level, std::string_view) {
    // The comparison adds 1 for a warning and 0 for other levels.
    warnings += level == NetLogLevel::Warning;
  });
  RecordingClient user(FreeUdpPort(), "1");
  // Offline mode puts the client in a room without a relay, and FeedFrame() then hands it bytes
  // directly.
  user.client.SetOfflineMode(true);
  user.client.Service();
  ASSERT_TRUE(user.client.CreateRoom("r", RoomOptions{}));
  user.client.Service();
  std::mt19937 random(3);
  for (int i = 0; i < 5000; ++i) {
    Bytes junk(random() % 200);
    for (auto& b : junk) b = static_cast<std::uint8_t>(random());
    user.client.FeedFrame(junk);
  }
  // Well-formed frames at the wrong time or about unknown members.
  const Message odd[] = {
      MemberLeftMsg{99, 42},
      MemberLeftMsg{user.client.localActor(), 1},  // never told that it left itself
      MemberPropertiesChangedMsg{77, {{"0", 1}}},
      RoomJoinedMsg{},
      RoomListMsg{true, false, {RoomListEntry{}}},
      LobbyJoinedMsg{"other"},
      WelcomeMsg{},
      HelloMsg{},
      CallDeliveredMsg{55, "Nobody", {}},
      RequestFailedMsg{MessageType::SetScene, ErrorCode::NotMaster},
  };
  for (const auto& m : odd) {
    const Bytes frame = WireCodec::Encode(m);
    user.client.FeedFrame(frame);
    // Feeds every proper prefix of the frame, from empty up to one byte short.
    for (std::size_t n = 0; n < frame.size(); ++n) user.client.FeedFrame({frame.data(), n});
  }
  // Drops the events of entering the room. Those caused by the frames are still queued and are
  // recorded by the Service() below.
  user.Clear();
  user.client.Service();
  EXPECT_TRUE(user.client.InRoom());
  EXPECT_TRUE(user.client.IsMasterClient());
  EXPECT_EQ(user.client.room()->members.size(), 1u);
  EXPECT_FALSE(user.Has("list:1"));   // no room lists inside a room
  EXPECT_EQ(user.events.size(), 2u);  // the unknown sender's call and the refusal only
  EXPECT_GT(warnings, 0);             // junk is reported, as a warning
  // The sink refers to the local counter, so it must be gone before this function returns.
  NetLog::SetSink(nullptr);
}

}  // namespace
}  // namespace relaytest
