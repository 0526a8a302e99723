// The table controller's side of an online match: the room's engine is shown round by round
// and the panels follow the roster's seats; the online life cycle is OnlineTable's.
#include "engine/Object.h"
#include "services/RoomMember.h"
#include "table/GameControl.h"
#include "table/OnlineTable.h"

namespace daifugo {

void GameControl::StartOnline() {
  settings_ = settings();
  online_ = object().AddComponent<OnlineTable>();
  online_->Begin(*this);
}

OnlineTable* GameControl::onlineTable() const {
  return online_.get();
}

void GameControl::AdoptOnlineRound(DfGame& game, bool resumed,
                                   const std::vector<services::RoomMember*>& seatMembers) {
  ClearTable();
  game_ = &game;
  finished_ = false;
  BindOnlinePanels(seatMembers);
  if (!resumed) return;  // the engine's first events deal the round
  std::vector<const DfPlayer*> seats;
  std::vector<PlayerInfoView*> views;
  for (const auto& player : game.players) {
    seats.push_back(player.get());
    views.push_back(&PanelOf(*player));
  }
  pile->Deal(true, seats, views, game.cardsBlind);
  pile->OnLoad(game.field);
  for (const auto& player : game.players) {
    PlayerInfoView& panel = PanelOf(*player);
    panel.SetRank(player->rank, game.getRankZenkai(player.get()));
    panel.OnStartRound();
  }
  if (fieldStatus) fieldStatus->OnLoad(game);
}

void GameControl::ReleaseOnlineRound() {
  game_ = nullptr;
}

void GameControl::BindOnlinePanels(const std::vector<services::RoomMember*>& seatMembers) {
  if (game_ == nullptr) return;
  const int seats = static_cast<int>(game_->players.size());
  for (const auto& player : game_->players) {
    const auto seat = static_cast<std::size_t>(player->id);
    services::RoomMember* member = seat < seatMembers.size() ? seatMembers[seat] : nullptr;
    if (PanelIndexOf(*player) >= panels.size() || member == nullptr) continue;
    PlayerInfoView& panel = PanelOf(*player);
    if (panel.playerInfo() != member) panel.SetPlayerInfo(member, false, seats);
    for (const auto& sprite : panel.tefuda->cards()) {
      if (sprite) sprite->SetReverse(!panel.IsOpenTefuda());
    }
  }
}

}  // namespace daifugo
