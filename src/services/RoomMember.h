#pragma once
// One room member or computer player as the table and its views read it; online play's member
// record implements it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "rules/DfRule.h"
#include "services/MemberRef.h"

namespace engine {
class Texture;
}

namespace daifugo::services {

class RoomMember {
 public:
  // Computer players carry ids above this one.
  static constexpr std::int32_t kNpcIdFloor = 2147483642;
  // Computer player names by the rule's strength, by computer player index.
  static constexpr std::string_view NPC_NAMES_STRONG[] = {"アキラ", "ユウコ", "ユウスケ", "ハルカ"};
  static constexpr std::string_view NPC_NAMES_NORMAL[] = {"マサハル", "レイナ", "タカヒロ",
                                                          "ヒカル"};
  static constexpr std::string_view NPC_NAMES_WEAK[] = {"サトシ", "ナツミ", "ジュン", "マユ"};

  // The reserved id of computer player index 0..3: the four highest int32 values.
  static std::int32_t CreateNpcId(int index) { return 0x7FFFFFFF - index; }
  // The name of computer player `index` for that strength; another strength throws "ai=".
  static std::string_view NpcName(int index, DfRule::EnumAI ai);

  RoomMember() = default;
  // A copy is a member of its own: references to the original never read the copy.
  RoomMember(const RoomMember&) {}
  RoomMember& operator=(const RoomMember&) { return *this; }
  virtual ~RoomMember() = default;

  // The user's numeric id.
  virtual std::int32_t uniqueId() const = 0;
  // The engine seat id 0..4 of a seated member, -1 for a spectator.
  virtual std::int32_t dfId() const = 0;
  // The member's name.
  virtual const std::string& name() const = 0;
  // The member's icon, or none while it loads.
  virtual std::shared_ptr<engine::Texture> icon() const = 0;
  // The running points of the game.
  virtual std::int32_t point() const = 0;
  // False once the member's client has left; the record stays for the round.
  virtual bool isOnline() const = 0;
  // Ready for the next game.
  virtual bool isReady() const = 0;
  // The member lets others see his hand.
  virtual bool openTefuda() const = 0;
  // The member's voice-chat option (off 0, on 1, mute 2).
  virtual int voiceChat() const = 0;
  // The member's actor number in the networking service, 0 for a computer player.
  virtual std::int32_t netPlayer() const = 0;
  // Raised whenever the record changed; a view subscribes once per bound member.
  virtual engine::Event<>& onChange() = 0;

  // A computer player.
  bool isNpc() const { return uniqueId() > kNpcIdFloor; }
  // A weak reference to this member, for holding it across frames.
  MemberRef ref() { return MemberRef(life_); }

 private:
  // Lives exactly as long as the member; its weak references read none afterwards.
  std::shared_ptr<RoomMember* const> life_ = std::make_shared<RoomMember* const>(this);
};

}  // namespace daifugo::services
