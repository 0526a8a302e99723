/*
 * Shows one result row and decides what the user can do with that player. SetPlayer stores the id
 * and fills the card, then UpdateRelation derives the relation from the account, the block list
 * and the friends list and switches between badge and button. Taps on the icon or the button both
 * end in OnTapIcon, which works out the relation again and passes the row to the
 * GameResultController. SetPlayer and UpdateRelation skip their optional parts when these are
 * absent.
 */
#include "screens/records/PlayerViewGameResult.h"

#include <string>

#include "engine/Templates.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "foundation/Utility.h"
#include "foundation/ui/UiBuild.h"
#include "online/PlayerInfo.h"
#include "screens/records/GameResultController.h"
#include "services/Account.h"
#include "services/GameServer.h"
#include "services/Services.h"
#include "social/BlockListManager.h"
#include "social/FriendsManager.h"

namespace daifugo {

// The first match wins, so the order of the tests is a priority: someone who is both a friend and
// blocked counts as Blocked. The user and computer players are settled before the two managers are
// asked.
PlayerViewGameResult::Relation PlayerViewGameResult::GetRelation(std::int32_t uniqueId) {
  const std::string id = std::to_string(uniqueId);
  if (id == services::Services::Server().OwnAccount().userId) return Relation::Own;
  if (PlayerInfo::IsNpc(uniqueId)) return Relation::Npc;
  if (BlockListManager::instance()->IsBlacking(id)) return Relation::Blocked;
  switch (FriendsManager::instance()->GetStatus(id)) {
    case FriendsManager::Status::Friend:
      return Relation::Friend;
    case FriendsManager::Status::RequestedTo:
      return Relation::RequestedFriend;
    default:
      return Relation::Others;  // also a request received from that player
  }
}

// Others yields an empty name; UpdateRelation hides the badge in that case and doesn't ask for
// one.
const char* PlayerViewGameResult::BadgeSprite(Relation relation) {
  switch (relation) {
    case Relation::Own:
      return "label_you";
    case Relation::Npc:
      return "label_com";
    case Relation::Friend:
      return "label_friend";
    case Relation::RequestedFriend:
      return "label_requesting";
    case Relation::Blocked:
      return "label_block";
    case Relation::Others:
      break;
  }
  return "";
}

// enableFriend and id_ have to be set before UpdateRelation runs, because it reads both.
void PlayerViewGameResult::SetPlayer(const GameResultPlayers::Row& row, bool offerFriend) {
  enableFriend = offerFriend;
  id_ = row.uniqueId;
  // Qualified, because this class's own SetPlayer hides the one in the base.
  PlayerView::SetPlayer(std::to_string(row.uniqueId), row.name, "");
  if (engine::ui::Label* label = pointLabel.get()) {
    // A spectator's row carries point 0 and rank 0, so both parts are hidden instead of showing
    // "0p" and "0th". The flag is written in both directions, so a view that held a spectator
    // before shows them again for a player.
    label->object().SetActive(!row.isAudience);
    label->SetText(std::to_string(row.point) + "p");
  }
  if (RankViewGameResult* rank = rankView.get()) {
    rank->object().SetActive(!row.isAudience);
    if (!row.isAudience) rank->SetRank(row.rank);
  }
  if (engine::Object* mark = audienceMark.get()) mark->SetActive(row.isAudience);
  UpdateRelation();
  if (engine::ui::Sprite* s = back.get()) {
    const bool own = GetRelation(row.uniqueId) == Relation::Own;
    s->SetSpriteName(own ? "player_rank_base" : "list_player_base");
  }
}

// Works from the stored id, so it can be called alone to refresh the row once SetPlayer has run.
// Badge and button share the same place in Build, so exactly one of them may be active.
void PlayerViewGameResult::UpdateRelation() {
  const Relation relation = GetRelation(id_);
  const bool others = relation == Relation::Others;
  if (engine::ui::Sprite* b = button.get()) {
    b->object().SetActive(others);
    if (others) b->SetSpriteName(ButtonSprite(enableFriend));
  }
  if (engine::ui::Sprite* b = badge.get()) {
    b->object().SetActive(!others);
    if (!others) b->SetSpriteName(BadgeSprite(relation));
  }
}

void PlayerViewGameResult::OnTapIcon() {
  // The icon stays tappable on every row, so the user's own row and computer players have to be
  // refused here. Friends and blocked players pass.
  if (!IsOtherHuman(GetRelation(id_))) return;
  if (auto* controller = Utility::FindWithTag<GameResultController>()) {
    controller->OpenPlayerDetail(*this);
  }
}

void PlayerViewGameResult::RegisterTemplate() {
  // The Exists test lets this be called repeatedly; the first registration stays.
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void PlayerViewGameResult::Build(engine::Object& root) {
  using namespace uibuild;
  auto* view = root.AddComponent<PlayerViewGameResult>();
  view->back = SpriteChild(root, "Base", "ui", "list_player_base", 600, 94, 0);
  view->rankView = &RankViewGameResult::Build(*Child(root, "RankView"), -240, 0);
  BuildCard(root, *view, -150);
  if (engine::ui::TextureWidget* picture = view->icon.get()) picture->SetSize(78, 78);
  view->nameLabel->SetWidth(200);
  // -150 is the x given to BuildCard and 100 is half the label's width of 200, so x comes to 10.
  // Change these values together.
  view->nameLabel->object().SetLocalPosition({-150 + 60 + 100, 14, 0});
  view->nameLabel->SetFontSize(26);
  engine::ui::Label* point = LabelChild(root, "Point", "", 26, 120, 36, 3, 0, -22);
  point->SetColor({0.75f, 0.2f, 0.12f, 1});
  view->pointLabel = point;
  // Takes the rank's place at -240, which works because SetPlayer shows only one of the two.
  engine::ui::Label* audience = LabelChild(root, "Audience", "観戦", 26, 100, 36, 3, -240, 0);
  audience->SetColor(kTextDark);
  view->audienceMark = &audience->object();
  view->badge = SpriteChild(root, "Badge", "screens", "label_you", 100, 36, 3, 220, 0);
  view->button = SpriteChild(root, "Button", "screens", "button_block", 120, 56, 3, 220, 0);
  engine::Ref<PlayerViewGameResult> self(view);
  for (engine::Object* tappable : {&view->icon->object(), &view->button->object()}) {
    tappable->AddComponent<engine::ui::BoxCollider>();
    // The handler holds a Ref and tests it, so a tap after the row is gone does nothing.
    tappable->AddComponent<engine::ui::Button>()->onClick += [self] {
      if (self) self->OnTapIcon();
    };
  }
}

}  // namespace daifugo
