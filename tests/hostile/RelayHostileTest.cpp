// The relay under a flood of connect requests that never finish their handshake, as forged
// source addresses make them: a real player still connects at once.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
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

}  // namespace
}  // namespace daifugo::hostile
