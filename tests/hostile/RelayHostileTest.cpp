// The relay under a flood of connect requests that never finish their handshake, as forged
// source addresses make them: a real player still connects at once.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "RelayHarness.h"

namespace daifugo::hostile {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// ENet hosts that send connect requests and never read the answers.
class HalfOpenFlood {
 public:
  HalfOpenFlood(std::uint16_t port, int addresses, int perAddress) {
    ENetAddress relay{};
    enet_address_set_host(&relay, "127.0.0.1");
    relay.port = port;
    for (int a = 0; a < addresses; ++a) {
      ENetAddress from{};
      const std::string source =
          "127.0." + std::to_string(1 + a / 250) + "." + std::to_string(1 + a % 250);
      enet_address_set_host(&from, source.c_str());
      ENetHost* host = enet_host_create(&from, static_cast<std::size_t>(perAddress), 1, 0, 0);
      if (host == nullptr) continue;
      for (int i = 0; i < perAddress; ++i) enet_host_connect(host, &relay, 1, 0);
      enet_host_flush(host);
      hosts_.push_back(host);
    }
  }
  ~HalfOpenFlood() {
    for (ENetHost* host : hosts_) enet_host_destroy(host);
  }
  std::size_t hosts() const { return hosts_.size(); }

 private:
  std::vector<ENetHost*> hosts_;
};

TEST(RelayHostileTest, ARealClientConnectsAtOnceAfterAFloodOfHalfOpenConnects) {
  ASSERT_EQ(enet_initialize(), 0);
  struct Case {
    const char* name;
    int addresses;
    int perAddress;
  };
  for (const Case& c : {Case{"from one address", 1, 2200}, Case{"from many", 100, 22}}) {
    SCOPED_TRACE(c.name);
    relaytest::RelayProcess relay;
    ASSERT_TRUE(relay.ok()) << relay.Log();
    const HalfOpenFlood flood(relay.port(), c.addresses, c.perAddress);
    ASSERT_EQ(flood.hosts(), static_cast<std::size_t>(c.addresses));
    const auto burstEnd = Clock::now();
    relaytest::RecordingClient player(relay.port(), "100");
    EXPECT_TRUE(relaytest::ConnectToLobby(player, "L"));
    EXPECT_LT(Clock::now() - burstEnd, 1s);
    EXPECT_TRUE(relay.IsRunning());
  }
  enet_deinitialize();
}

// ENet hosts whose connections finish their handshake and then never say a word.
class SilentFlood {
 public:
  SilentFlood(std::uint16_t port, int addresses, int perAddress) {
    ENetAddress relay{};
    enet_address_set_host(&relay, "127.0.0.1");
    relay.port = port;
    for (int a = 0; a < addresses; ++a) {
      ENetAddress from{};
      const std::string source = "127.0.9." + std::to_string(1 + a);
      enet_address_set_host(&from, source.c_str());
      ENetHost* host = enet_host_create(&from, static_cast<std::size_t>(perAddress), 2, 0, 0);
      if (host == nullptr) continue;
      for (int i = 0; i < perAddress; ++i) enet_host_connect(host, &relay, 2, 0);
      hosts_.push_back(host);
    }
  }
  ~SilentFlood() {
    for (ENetHost* host : hosts_) enet_host_destroy(host);
  }
  SilentFlood(const SilentFlood&) = delete;
  SilentFlood& operator=(const SilentFlood&) = delete;

  // Answers the relay's handshakes and pings; sends nothing of its own.
  void Service() {
    ENetEvent event;
    for (ENetHost* host : hosts_) {
      while (enet_host_service(host, &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) ++connected_;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) --connected_;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      }
    }
  }
  int connected() const { return connected_; }

 private:
  std::vector<ENetHost*> hosts_;
  int connected_ = 0;
};

TEST(RelayHostileTest, SilentConnectionsHoldingEveryPendingSlotGiveWayToARealPlayer) {
  ASSERT_EQ(enet_initialize(), 0);
  relaytest::RelayProcess relay;  // its default limits: 256 pending slots, 16 per address
  ASSERT_TRUE(relay.ok()) << relay.Log();
  // Exactly every pending slot is taken by a finished handshake; nothing is sent on them.
  SilentFlood flood(relay.port(), 16, 16);
  const auto floodEnd = Clock::now() + 2s;
  while (flood.connected() < 256 && Clock::now() < floodEnd) {
    flood.Service();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_GE(flood.connected(), 256);
  // The silent ones' hellos are due 5 s after they came; a player may not wait for that.
  relaytest::RecordingClient player(relay.port(), "100");
  const auto start = Clock::now();
  ASSERT_TRUE(player.client.Connect());
  while (!player.Has("master") && Clock::now() - start < 3s) {
    flood.Service();
    player.client.Service();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(player.Has("master")) << relay.Log();
  EXPECT_LT(Clock::now() - start, 1s);
  EXPECT_TRUE(relay.IsRunning());
  enet_deinitialize();
}

}  // namespace
}  // namespace daifugo::hostile
