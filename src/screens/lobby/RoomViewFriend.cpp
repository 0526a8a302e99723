/*
 * Shows one friend's room as a list row and passes a press on its button to the list. Build makes
 * the widgets and keeps references to them, SetRoom fills them and remembers the room, and
 * OnButtonJoin hands that room to onJoin.
 */
#include "screens/lobby/RoomViewFriend.h"

#include "engine/Templates.h"
#include "engine/ui/Label.h"
#include "foundation/ui/UiBuild.h"
#include "rules/RateOfSameRule.h"
#include "screens/lobby/LobbyTexts.h"

namespace daifugo::lobby {

void RoomViewFriend::SetRoom(const RoomInfoRv& info) {
  // A row can be given another host while an icon is still loading, and that icon would then land
  // on the wrong card. The check comes before SetPlayer, which brings in the new host's id; for
  // the same host the load goes on.
  if (uniqueId() != std::to_string(info.hostPlayerId())) CancelLoadIcon();
  room = info;
  SetPlayer(std::to_string(info.hostPlayerId()), info.hostPlayerName(), "");
  if (engine::ui::Label* l = ruleMatchingPer.get()) {
    l->SetText(LobbyTexts::Percent(RateOfSameRule::GetPercent(info.rateOfSameRule())));
  }
  if (engine::ui::Label* l = playerNum.get())
    l->SetText(LobbyTexts::RoomPlayers(info.playerCount()));
}

void RoomViewFriend::OnButtonJoin() {
  // Does nothing until SetRoom has stored a room and the list has set onJoin.
  if (room && onJoin) onJoin(*room);
}

void RoomViewFriend::RegisterTemplate() {
  // Lets every user of the row call this without registering the template twice.
  if (!engine::Templates::Exists(kTemplate)) engine::Templates::Register(kTemplate, &Build);
}

void RoomViewFriend::Build(engine::Object& root) {
  using namespace uibuild;
  auto* row = root.AddComponent<RoomViewFriend>();
  SpriteChild(root, "Base", "ui", "list_player_base", 600, 110, 0);
  BuildCard(root, *row, -240);
  // The card's name label is narrowed and moved to leave space for the percent and the player
  // count.
  if (engine::ui::Label* name = row->nameLabel.get()) {
    name->SetWidth(220);
    name->object().SetLocalPosition({-60, 18, 0});
  }
  engine::ui::Label* percent = LabelChild(root, "MatchingPer", "", 30, 110, 44, 2, 90, 0);
  percent->SetColor({0.18f, 0.5f, 0.88f, 1});
  row->ruleMatchingPer = percent;
  engine::ui::Label* players = LabelChild(root, "PlayerNum", "", 22, 220, 36, 2, -60, -26);
  players->SetColor(kTextDark);
  row->playerNum = players;
  ButtonChild(root, "ButtonJoin", "button_orange", "参加", 140, 76, 2, 215, 0,
              [row] { row->OnButtonJoin(); });
}

}  // namespace daifugo::lobby
