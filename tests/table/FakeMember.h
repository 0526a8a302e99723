// A room member and an online-play service whose answers a test sets field by field.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/render/Texture.h"
#include "services/AbsentOnlinePlay.h"
#include "services/OnlinePlay.h"
#include "services/RoomMember.h"

namespace daifugo::testing {

class FakeMember : public services::RoomMember {
 public:
  // The seat defaults to 0. The spectators in the seat tests are given -1.
  FakeMember(std::int32_t id, std::string memberName, std::int32_t seat = 0)
      : id_(id), seat_(seat), name_(std::move(memberName)) {}

  std::int32_t uniqueId() const override { return id_; }
  std::int32_t dfId() const override { return seat_; }
  const std::string& name() const override { return name_; }
  std::shared_ptr<engine::Texture> icon() const override { return icon_; }
  std::int32_t point() const override { return points; }
  bool isOnline() const override { return online; }
  bool isReady() const override { return ready; }
  bool openTefuda() const override { return open; }
  int voiceChat() const override { return voice; }
  // Derived from the id through isNpc, so it cannot be set on its own: 0 for a computer, 1 for a
  // person.
  std::int32_t netPlayer() const override { return isNpc() ? 0 : 1; }
  engine::Event<>& onChange() override { return change; }

  void SetIcon(std::shared_ptr<engine::Texture> icon) { icon_ = std::move(icon); }
  void SetSeat(std::int32_t seat) { seat_ = seat; }

  std::int32_t points = 0;
  bool online = true;
  bool ready = false;
  bool open = false;
  int voice = 0;
  engine::Event<> change;

 private:
  std::int32_t id_;
  std::int32_t seat_;
  std::string name_;
  std::shared_ptr<engine::Texture> icon_;
};

// Overrides just the mode, the own id, the spectators and the roster event. Other calls get the
// answers of AbsentOnlinePlay.
class FakeOnline : public services::AbsentOnlinePlay {
 public:
  services::LobbyMode Mode() const override { return mode; }
  std::int32_t GetUniqueId() const override { return ownId; }
  std::vector<services::RoomMember*> Audiences() const override { return audiences; }
  engine::Event<>& onUpdatePlayerInfo() override { return roster; }

  services::LobbyMode mode = services::LobbyMode::Friends;
  std::int32_t ownId = 1;
  // Holds plain pointers and owns nothing, so the members must outlive this object and the copies
  // that Audiences returns.
  std::vector<services::RoomMember*> audiences;
  engine::Event<> roster;
};

}  // namespace daifugo::testing
