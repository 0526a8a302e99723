// Stand-ins for online play and the game-server client: a roster that the test edits, the
// calls sent, the bug reports and error-scene requests made.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/net/NetTypes.h"
#include "rules/DfRule.h"
#include "services/AbsentGameServer.h"
#include "services/AbsentOnlinePlay.h"
#include "services/GameServer.h"
#include "services/OnlinePlay.h"
#include "services/RoomMember.h"
#include "services/RoomSummary.h"

namespace tabletest {

// A room member made of plain values. The setters do not raise onChange, so code under test sees a
// new seat or online state when it next asks for it.
class FakeMember : public daifugo::services::RoomMember {
 public:
  FakeMember(int32_t id, int32_t seat, bool online = true)
      : id_(id), seat_(seat), online_(online) {}

  std::int32_t uniqueId() const override { return id_; }
  std::int32_t dfId() const override { return seat_; }
  const std::string& name() const override { return name_; }
  std::shared_ptr<engine::Texture> icon() const override { return nullptr; }
  std::int32_t point() const override { return 0; }
  // A computer player is reported as offline whatever the flag says, so Add(kNpcId, 1) gives an
  // offline member although online defaults to true.
  bool isOnline() const override { return online_ && !isNpc(); }
  bool isReady() const override { return false; }
  bool openTefuda() const override { return false; }
  int voiceChat() const override { return 0; }
  std::int32_t netPlayer() const override { return 0; }
  engine::Event<>& onChange() override { return change_; }

  void SetOnline(bool online) { online_ = online; }
  void SetSeat(int32_t seat) { seat_ = seat; }

 private:
  int32_t id_;
  int32_t seat_;
  bool online_;
  std::string name_ = "member";
  engine::Event<> change_;
};

// Ids of computer players lie above the floor.
inline constexpr int32_t kNpcId = daifugo::services::RoomMember::kNpcIdFloor + 1;

class FakeRoom : public daifugo::services::AbsentOnlinePlay {
 public:
  // Held by pointer so that a member keeps its address when the list grows; references from Add
  // stay valid until that member is removed.
  std::vector<std::unique_ptr<FakeMember>> members;
  // Not tied to the roster: a test that needs the user among the members has to add one with this
  // id.
  int32_t ownId = 100;
  int32_t masterActor = 1;
  bool master = true;
  bool connected = true;
  bool paused = false;
  daifugo::DfRule rule;
  std::vector<std::pair<std::string, engine::net::CallArgs>> sent;

  FakeMember& Add(int32_t id, int32_t seat, bool online = true) {
    members.push_back(std::make_unique<FakeMember>(id, seat, online));
    return *members.back();
  }
  // Gives the first match, or null if nobody has the id.
  FakeMember* Find(int32_t id) {
    for (auto& m : members)
      if (m->uniqueId() == id) return m.get();
    return nullptr;
  }
  // Destroys every member with this id, so pointers handed out earlier by Add, Find or Players end
  // here. An unknown id changes nothing.
  void Remove(int32_t id) {
    std::erase_if(members, [id](const auto& m) { return m->uniqueId() == id; });
  }

  std::int32_t GetUniqueId() const override { return ownId; }
  bool IsConnected() const override { return connected; }
  bool IsMasterClient() const override { return master; }
  std::int32_t MasterActor() const override { return masterActor; }
  bool IsMessageQueuePaused() const override { return paused; }
  // While disconnected the call fails and leaves no trace in sent. The method name is stored as a
  // string of its own, because a view does not keep its text alive.
  bool CallOthers(std::string_view method, const engine::net::CallArgs& args) override {
    if (!connected) return false;
    sent.emplace_back(std::string(method), args);
    return true;
  }
  std::optional<daifugo::services::RoomSummary> RoomInfo() const override {
    // Built anew from rule on each request, so a test can change the rule between two calls.
    return daifugo::services::RoomSummary{rule, "", 0, "room"};
  }
  std::vector<daifugo::services::RoomMember*> Players() const override {
    std::vector<daifugo::services::RoomMember*> out;
    for (const auto& m : members)
      if (m->dfId() >= 0) out.push_back(m.get());
    return out;
  }
};

// Nothing is reported or loaded. The texts are kept in call order, so a test can check how often a
// call was made and with what message.
class FakeServer : public daifugo::services::AbsentGameServer {
 public:
  std::vector<std::string> bugLogs;
  std::vector<std::string> errorScenes;
  void AddBugLog(const std::string& text) override { bugLogs.push_back(text); }
  void LoadLevelInGame(const std::string& message) override { errorScenes.push_back(message); }
};

}  // namespace tabletest
