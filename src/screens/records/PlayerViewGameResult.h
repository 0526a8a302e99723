#pragma once
// A row of the result scene's players window: the player's card, total and rank (or the
// spectator mark), and the relation to the user as a badge ("label_you", "label_com"...) or,
// for other players, a friend-request or block button. The icon and the button open the
// player pop-up for the row.

#include "engine/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/PlayerView.h"
#include "screens/records/GameResultPlayers.h"
#include "screens/records/RankViewGameResult.h"

namespace daifugo {

class PlayerViewGameResult : public PlayerView {
 public:
  static constexpr const char* kTemplate = "PlayerViewGameResult";
  enum class Relation {
    Own = 0,
    Npc = 1,
    Friend = 2,
    RequestedFriend = 3,
    Blocked = 4,
    Others = 5
  };

  engine::Ref<engine::ui::Sprite> back;
  engine::Ref<engine::ui::Label> pointLabel;
  engine::Ref<RankViewGameResult> rankView;
  engine::Ref<engine::Object> audienceMark;
  engine::Ref<engine::ui::Sprite> badge;
  engine::Ref<engine::ui::Sprite> button;
  bool enableFriend = true;

  void SetPlayer(const GameResultPlayers::Row& row, bool offerFriend);
  void UpdateRelation();
  // Opens the player pop-up, only for another human player's row.
  void OnTapIcon();
  std::int32_t id() const { return id_; }
  static Relation GetRelation(std::int32_t uniqueId);
  // The badge sprite of a relation other than Others.
  static const char* BadgeSprite(Relation relation);
  // Another human player: neither the user nor a computer player.
  static bool IsOtherHuman(Relation relation) {
    return relation != Relation::Own && relation != Relation::Npc;
  }
  // The button sprite for Others.
  static const char* ButtonSprite(bool offerFriend) {
    return offerFriend ? "button_request" : "button_block";
  }

  // The row's tree on a root, and its registration as "PlayerViewGameResult".
  static void Build(engine::Object& root);
  static void RegisterTemplate();

 private:
  std::int32_t id_ = 0;
};

}  // namespace daifugo
