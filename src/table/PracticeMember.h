// A seat of a practice match: the local user or a computer player, with no connection behind
// it. The table's panels show it like any room member.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/render/Texture.h"
#include "services/RoomMember.h"

namespace daifugo::table {

class PracticeMember : public services::RoomMember {
 public:
  // Seat 0 is the user; every other seat is a computer player of the rule's strength, with the
  // reserved id, name and icon of computer player seat - 1.
  PracticeMember(std::int32_t seat, std::int32_t userId, DfRule::EnumAI ai);

  std::int32_t uniqueId() const override { return uniqueId_; }
  std::int32_t dfId() const override { return seat_; }
  const std::string& name() const override { return name_; }
  std::shared_ptr<engine::Texture> icon() const override { return icon_; }
  std::int32_t point() const override { return point_; }
  // A computer player has no connection behind it.
  bool isOnline() const override { return !isNpc(); }
  // Computer seats are always ready; the user becomes ready by the ready button, and offline
  // that starts the round at once, so his flag never stands.
  bool isReady() const override { return isNpc(); }
  bool openTefuda() const override { return false; }
  int voiceChat() const override { return 0; }
  std::int32_t netPlayer() const override { return isNpc() ? 0 : 1; }
  engine::Event<>& onChange() override { return change_; }

  void AddPoint(std::int32_t points);

 private:
  std::int32_t seat_;
  std::int32_t uniqueId_;
  std::string name_;
  std::shared_ptr<engine::Texture> icon_;
  std::int32_t point_ = 0;
  engine::Event<> change_;
};

}  // namespace daifugo::table
