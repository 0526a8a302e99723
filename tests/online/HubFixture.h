#pragma once
// A fresh engine on the virtual clock with the networked hub made on it, the game-server
// service answering with a fixed account, and a match component whose engine, round count
// and seat ranks a test sets. The hub runs in the networking client's offline mode unless a
// test connects it.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "online/CurrentLobbyMode.h"
#include "online/HubMatch.h"
#include "online/RPCManager.h"
#include "online/ResultManager.h"
#include "online/RoomManager.h"
#include "services/AbsentGameServer.h"
#include "services/GameServer.h"
#include "services/Services.h"

namespace daifugo::onlinetest {

class FakeServer : public services::AbsentGameServer {
 public:
  services::Account account{"1001", "わたし", "", false, "ticket"};
  std::vector<std::string> inGame;
  std::vector<std::string> inLobby;
  std::vector<std::string> bugLogs;

  services::Account OwnAccount() const override { return account; }
  void LoadLevelInGame(const std::string& message) override { inGame.push_back(message); }
  void LoadLevelInLobby(const std::string& message) override { inLobby.push_back(message); }
  void AddBugLog(const std::string& text) override { bugLogs.push_back(text); }
};

class FakeMatch : public HubMatch {
 public:
  bool hasGame = false;
  std::int32_t roundCount = 0;
  std::map<std::int32_t, DfGameRank> ranks;
  int finished = 0;

  void FinishGame() override { ++finished; }
  bool HasGame() const override { return hasGame; }
  std::int32_t RoundCount() const override { return roundCount; }
  DfGameRank RankOfSeat(std::int32_t dfId) const override {
    auto it = ranks.find(dfId);
    return it == ranks.end() ? DfGameRank::NONE : it->second;
  }
};

class HubTest : public ::testing::Test {
 protected:
  HubTest() {
    engine::Logger::SetEcho(false);
    services::Services::Install(&server);
    RPCManager::ResetUniqueIdCache();
    RPCManager::TestSetup setup;
    setup.addGameManager = [this](engine::Object&) { return &match; };
    setup.clockTicks = [this] { return ticks; };
    RPCManager::SetForTesting(std::move(setup));
    runner = std::make_unique<engine::HeadlessRunner>();
    hub = RPCManager::instance();
  }
  ~HubTest() override {
    runner.reset();
    RPCManager::SetForTesting({});
    services::Services::UninstallAll();
    CurrentLobbyMode::SetMode(CurrentLobbyMode::Mode::Zenkoku);
    engine::Logger::SetEcho(true);
  }

  RoomManager& rooms() { return *hub->roomManager; }
  ResultManager& results() { return *hub->resultManager; }
  MasterServerManager& msm() { return *hub->masterServerManager; }

  // Offline: the lobby and a practice room of one member, the user, as master.
  void EnterOfflineRoom() {
    RPCManager::SetOfflineMode(true);
    runner->RunFrames(1);
    rooms().ConnectToLobby("DEV_Standalone", nullptr);
    rooms().CreateRoomOfStandalone(DfRule());
    ASSERT_TRUE(runner->RunUntil([this] { return rooms().successJoinRoom; }, 30));
  }

  // A record made by hand for the roster lists.
  static RoomManager::Record Human(std::int32_t id, std::int32_t seat, bool online) {
    auto r = std::make_shared<PlayerInfo>();
    r->SetPc({0, std::to_string(id), {}}, seat);
    r->SetOnline(online);
    return r;
  }
  static RoomManager::Record Npc(int index, std::int32_t seat) {
    auto r = std::make_shared<PlayerInfo>();
    r->SetNpc(index, seat, DfRule::EnumAI::Normal);
    return r;
  }

  FakeServer server;
  FakeMatch match;
  std::int64_t ticks = 1;
  std::unique_ptr<engine::HeadlessRunner> runner;
  RPCManager* hub = nullptr;
};

}  // namespace daifugo::onlinetest
