#pragma once
// Client processes of online play against the real relay and the local game server on free
// loopback ports. Every client comes from 127.0.0.1, so the per-address limits of both servers
// are lifted.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ClientProcess.h"
#include "gameserver/GameServerProcess.h"
#include "relay/RelayHarness.h"

namespace daifugo::onlinetest {

class LoopbackFixture : public ::testing::Test {
 protected:
  // `devicePrefix` names the clients' devices, numbered in the order they start.
  // `relayOptions` go to the relay beside the fixture's own.
  explicit LoopbackFixture(std::string devicePrefix, std::vector<std::string> relayOptions = {})
      : devicePrefix_(std::move(devicePrefix)), extraRelayOptions_(std::move(relayOptions)) {}

  void SetUp() override {
    server_ = std::make_unique<testing::GameServerProcess>(folder_.path(), testing::kRelaxedLimits);
    std::vector<std::string> relayOptions = {"--secret-file", (folder_.path() / "secret").string(),
                                             "--list-interval-ms", "50"};
    relayOptions.insert(relayOptions.end(), relaytest::kRelaxedPendingPeers.begin(),
                        relaytest::kRelaxedPendingPeers.end());
    relayOptions.insert(relayOptions.end(), extraRelayOptions_.begin(), extraRelayOptions_.end());
    relay_ = std::make_unique<relaytest::RelayProcess>(relayOptions);
    ASSERT_TRUE(relay_->ok()) << relay_->Log();
  }

  // A new client with its own data folder and device, in the lobby of that mode.
  ClientProcess& Client(const std::string& mode) {
    ClientProcess& c = Started();
    c.Send("lobby " + mode);
    EXPECT_FALSE(c.Expect("lobby 0").empty())
        << "client " << clients_.size() - 1 << " has no lobby";
    return c;
  }
  // A new client with its own data folder, device and account, not yet on the relay; its
  // relay is the fixture's unless another port is given.
  ClientProcess& Started(std::uint16_t relayPort = 0) {
    const std::string n = std::to_string(clients_.size());
    const auto dir = folder_.path() / ("client" + n);
    std::filesystem::create_directories(dir);
    clients_.push_back(
        std::make_unique<ClientProcess>(dir.string(), server_->base(), devicePrefix_ + n,
                                        relayPort != 0 ? relayPort : relay_->port()));
    ClientProcess& c = *clients_.back();
    const std::string account = c.Expect("account [0-9]+");
    EXPECT_FALSE(account.empty()) << "no account for client " << n;
    ids_.push_back(account.empty() ? "" : account.substr(8));
    return c;
  }
  const std::string& Id(int client) const { return ids_[static_cast<std::size_t>(client)]; }

  testing::TempFolder folder_;
  std::unique_ptr<testing::GameServerProcess> server_;
  std::unique_ptr<relaytest::RelayProcess> relay_;
  std::vector<std::unique_ptr<ClientProcess>> clients_;
  std::vector<std::string> ids_;

 private:
  std::string devicePrefix_;
  std::vector<std::string> extraRelayOptions_;
};

}  // namespace daifugo::onlinetest
