// The table controller's seat panels: members shown before play, the engine's seats bound to
// panels in turn order from the viewed seat, one computer player per seat, and the table
// restored for a round entered under way.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "foundation/storage/PreferenceValueBool.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/Dialog.h"
#include "services/Ads.h"
#include "services/GameServer.h"
#include "services/Records.h"
#include "services/RoomMember.h"
#include "services/Services.h"
#include "table/AudienceSeat.h"
#include "table/GameControl.h"
#include "table/GameManager.h"
#include "table/GamePlayer.h"
#include "table/OnlineTable.h"
#include "table/UserInput.h"

namespace daifugo {
namespace {

// The computer player's strength for a seat by the rule: full strength for a human's seat
// taken over after he left.
bool IsKnownStrength(DfRule::EnumAI ai) {
  return ai == DfRule::EnumAI::Weak || ai == DfRule::EnumAI::Normal || ai == DfRule::EnumAI::Strong;
}

// A rule naming no strength of the three is refused, for every seat alike.
DfAI::Type StrengthOf(DfRule::EnumAI ai, bool computerSeat) {
  // Checked before the seat kind, so a bad rule throws even for a human's seat instead of
  // surfacing only when a computer plays.
  if (!IsKnownStrength(ai)) {
    throw std::invalid_argument("ai=" + std::to_string(static_cast<int>(ai)));
  }
  if (!computerSeat) return DfAI::Type::None;
  return DfAI::TypeOfRule(ai);
}

}  // namespace

// Gives -1 when the manager, the user or his member record is missing. UpdatePlayers finds no seat
// with such an id and keeps the engine's order.
int GameControl::GetDfIdUser() const {
  const table::GamePlayer* user = gameManager_ ? gameManager_->playerUser() : nullptr;
  const services::RoomMember* member = user ? user->info() : nullptr;
  return member ? member->dfId() : -1;
}

// Asks whose seat it is, not where it is shown. After the user switches his view, IsUser and
// IsUserPanel can point to different seats.
bool GameControl::IsUser(const DfPlayer* seat) const {
  return seat != nullptr && !online().IsAudience() && seat->id == GetDfIdUser();
}

int GameControl::GetDfIdUserView() const {
  // A spectator's view centres on the computer seat he would take over.
  return online().IsAudience() ? OnlineTable::AudienceTargetDfId(game_) : GetDfIdUser();
}

// The first panel is the user position, whichever seat it shows at the moment. The test compares
// addresses.
bool GameControl::IsUserPanel(const PlayerInfoView& panel) const {
  return !panels.empty() && panels.front().get() == &panel;
}

// The position in players_ is also the index into panels and ais_, and that shared index is what
// ties a seat to its panel and computer player. A seat found in neither list throws
// std::out_of_range.
int GameControl::IndexOf(const DfPlayer& player) const {
  const auto at = std::find(players_.begin(), players_.end(), &player);
  if (at != players_.end()) return static_cast<int>(at - players_.begin());
  // Before the first binding the engine's own order stands.
  for (std::size_t i = 0; game_ && i < game_->players.size(); ++i) {
    if (game_->players[i].get() == &player) return static_cast<int>(i);
  }
  throw std::out_of_range("no panel for seat " + std::to_string(player.id));
}

// Throws for an index beyond the panels, but the slot itself must hold a panel: it is dereferenced
// unchecked.
PlayerInfoView& GameControl::PanelOf(const DfPlayer& player) const {
  return *panels.at(static_cast<std::size_t>(IndexOf(player))).get();
}

DfAI& GameControl::AiOf(const DfPlayer& player) {
  DfAI& ai = ais_.at(static_cast<std::size_t>(IndexOf(player)));
  // The slot is rebound only when it still belongs to another game or seat; otherwise the computer
  // player keeps its state between calls.
  if (ai.daifugo != game_ || ai.player != &player) {
    const table::GamePlayer& gp = gameManager_->GetGamePlayer(player);
    ai.Reset(game_, const_cast<DfPlayer*>(&player), StrengthOf(game_->rule.ai, gp.isNpc()));
  }
  return ai;
}

// Reuses panels that exist and builds the missing ones; a count of 1 is raised to 2. Anchors are
// read from where the panels stand, so they should be at rest when this is called.
void GameControl::CreatePlayerInfos(int playerNum) {
  const std::vector<table::SeatPlace> places =
      table::SeatAnchors::ForPlayers(std::clamp(playerNum, 2, kMaxSeats));
  anchors_.clear();
  for (std::size_t i = 0; i < places.size(); ++i) {
    PlayerInfoView& panel =
        i < panels.size() && panels[i] ? *panels[i].get() : CreatePlayerInfo(i, places[i]);
    panel.object().SetActive(true);
    anchors_.push_back(panel.object().localPosition());
  }
}

PlayerInfoView& GameControl::CreatePlayerInfo(std::size_t index, const table::SeatPlace& place) {
  engine::Object* o = engine::Object::Create("Seat" + std::to_string(index), uiRoot.get());
  o->SetLocalPosition({place.x, place.y, 0});
  PlayerInfoView& panel = PlayerInfoView::Build(*o, index == 0);
  engine::Object& hand = panel.tefuda->object();
  hand.SetLocalPosition({place.hx, place.hy, 0});
  hand.SetLocalScale({place.handScale, place.handScale, 1});
  // Read after the scale has been set, so the stored default is this seat's hand scale.
  panel.tefuda->scaleDefult = hand.localScale();
  panel.tefuda->shuffle = index != 0;
  if (index >= panels.size()) panels.resize(index + 1);
  panels[index] = &panel;
  return panel;
}

int GameControl::PlayerNum() const {
  if (const std::optional<services::RoomSummary> room = online().RoomInfo()) {
    return room->rule.playerNum;
  }
  return settings_.players;
}

// Works in two passes so that members already shown keep their panels. If the panels show A, B and
// C and the members are now A, C and D, the first pass clears B's panel and the second puts D
// there.
void GameControl::SetPlayersInfoSub(bool withAnime) {
  std::vector<services::RoomMember*> left = online().Players();
  for (const auto& panel : panels) {
    if (!panel || !panel->playerInfo()) continue;
    const auto same = std::find(left.begin(), left.end(), panel->playerInfo());
    if (same == left.end()) {
      panel->RemovePlayerInfo();
      continue;
    }
    panel->SetPlayerInfoIf(*same, withAnime);
    // What is still in left after this pass is shown nowhere yet, so the second pass cannot show a
    // member twice.
    left.erase(same);
  }
  const int playerNum = game_ ? game_->rule.playerNum : PlayerNum();
  for (std::size_t i = 0; i < panels.size(); ++i) {
    PlayerInfoView* panel = panels[i].get();
    if (!panel || panel->playerInfo()) continue;
    // More panels than members: the remaining ones show that a player is awaited.
    if (left.empty()) {
      panel->SetWait();
      continue;
    }
    // The first unplaced member is the default, also for the user position when the wanted member
    // is not among those left.
    auto pick = left.begin();
    if (i == 0) {
      // The user position shows the user's own member, or a spectator's takeover target.
      const services::RoomMember* viewed =
          online().IsAudience() ? table::AudienceSeat::Target(online().Players(), game_) : nullptr;
      const auto own = std::find_if(left.begin(), left.end(), [&](services::RoomMember* m) {
        return m && (viewed ? m == viewed : m->uniqueId() == online().GetUniqueId());
      });
      if (own != left.end()) pick = own;
    }
    panel->SetPlayerInfo(*pick, withAnime, playerNum);
    left.erase(pick);
  }
}

void GameControl::UpdatePlayers() {
  UpdatePlayers(GetDfIdUserView());
}

// Rebuilds the seat order with the given seat in front, then binds computer players and members to
// the panels by index. Seats 0, 1, 2, 3 with dfId 2 become 2, 3, 0, 1, so the turn order round the
// table is kept.
void GameControl::UpdatePlayers(int dfId) {
  // The rule's strength is checked before anything is re-bound.
  const DfAI::Type computer = StrengthOf(game_->rule.ai, true);
  players_.clear();
  for (const auto& seat : game_->players) players_.push_back(seat.get());
  // Guards the rotation, which would never end for an id no seat has. Such an id, -1 included,
  // leaves the engine's order.
  const bool known = std::any_of(players_.begin(), players_.end(),
                                 [dfId](const DfPlayer* p) { return p->id == dfId; });
  while (known && players_.front()->id != dfId) {
    std::rotate(players_.begin(), players_.begin() + 1, players_.end());
  }
  for (std::size_t i = 0; i < players_.size() && i < panels.size(); ++i) {
    const table::GamePlayer& gp = gameManager_->GetGamePlayer(*players_[i]);
    ais_[i].Reset(game_, players_[i], gp.isNpc() ? computer : DfAI::Type::None);
    if (panels[i]) {
      panels[i]->SetPlayerInfo(const_cast<services::RoomMember*>(gp.info()), false,
                               game_->rule.playerNum);
    }
  }
}

void GameControl::Sekigae() {
  for (const auto& panel : panels) {
    if (panel) panel->SkipAnime();
  }
  // The panels slide to the seats' new places, the viewed seat to the user position; without
  // a viewed seat they follow the engine's new order from the first panel's seat.
  const int viewed = GetDfIdUserView();
  // The fallback applies only when no seat is viewed; a viewed seat that no panel shows leaves
  // target null and ends in the plain rebinding below.
  PlayerInfoView* target = viewed < 0 && !panels.empty() ? panels.front().get() : nullptr;
  for (const auto& panel : panels) {
    const services::RoomMember* member = panel ? panel->playerInfo() : nullptr;
    if (viewed >= 0 && member && member->dfId() == viewed) target = panel.get();
  }
  if (target) {
    ChangeUserViewSub(*target, true);
  } else {
    UpdatePlayers();
  }
  // Comes last because ranks are assigned by index and need the new binding.
  SetPlayersRank();
}

void GameControl::SetPlayersRank() {
  for (std::size_t i = 0; i < players_.size() && i < panels.size(); ++i) {
    if (panels[i]) panels[i]->SetRank(players_[i]->rank, game_->getRankZenkai(players_[i]));
  }
}

void GameControl::ResetPositionAll() {
  for (const auto& panel : panels) {
    if (panel && panel->tefuda) panel->tefuda->ResetPosition(false);
  }
  if (userInput) userInput->ResetPosition(nullptr);
}

// Rebuilds a round already under way from the engine's state: hands first, then the field's cards
// and marks, then input. Deal gets true here where OnInitRound passes false.
void GameControl::OnResume() {
  if (fieldStatus) fieldStatus->Clear();
  std::vector<const DfPlayer*> seats(players_.begin(), players_.end());
  std::vector<PlayerInfoView*> views;
  for (const DfPlayer* seat : seats) views.push_back(&PanelOf(*seat));
  pile->Deal(true, seats, views, game_->cardsBlind);
  SetPlayersRank();
  pile->OnLoad(game_->field);
  if (fieldStatus) fieldStatus->OnLoad(*game_);
  if (userInput) userInput->Init(!online().IsAudience());
  for (const auto& panel : panels) {
    if (panel) panel->OnStartRound();
  }
  // Open from the start for a spectator who may look around, and for a user whose seat is already
  // out of the round.
  changableUserView_ =
      ChangableUserViewAudience() || (!players_.empty() && !players_.front()->isAlive());
}

void GameControl::ChangeUserView(PlayerInfoView& view) {
  if (!changableUserView_ || IsUserPanel(view) || !view.playerInfo()) return;
  // A switch is refused while a panel still slides, since its position would be recorded halfway
  // as the start of the next slide.
  const bool moving =
      std::any_of(panels.begin(), panels.end(), [](const auto& p) { return p && p->tweening(); });
  if (!moving) ChangeUserViewSub(view, false);
}

// Records what each panel shows, rebinds the seats, then slides every panel whose seat came from
// elsewhere. With seat 2 chosen among seats 0 to 3, panel 0 now shows seat 2 and starts from panel
// 2's old place.
void GameControl::ChangeUserViewSub(PlayerInfoView& target, bool withoutCards) {
  struct Shown {
    int dfId = -1;
    engine::Vec3 position;
    std::vector<CardSprite*> sprites;
  };
  std::vector<Shown> before;
  for (const auto& panel : panels) {
    Shown shown;
    if (panel && panel->playerInfo()) shown.dfId = panel->playerInfo()->dfId();
    if (panel) shown.position = panel->object().localPosition();
    if (panel && !withoutCards) {
      for (const auto& sprite : panel->tefuda->cards()) {
        if (sprite) shown.sprites.push_back(sprite.get());
      }
    }
    // Pushed for empty panel slots too, so an index in before is also a panel index, which the
    // comparison with i below depends on.
    before.push_back(std::move(shown));
  }
  const PlayerInfoView* last = playerInfoLast_.get();
  const services::RoomMember* lastMember = last ? last->playerInfo() : nullptr;
  // The seat id is copied before UpdatePlayers, because the panel may show another member
  // afterwards.
  const int lastSeat = lastMember ? lastMember->dfId() : -1;
  UpdatePlayers(target.playerInfo() ? target.playerInfo()->dfId() : GetDfIdUserView());
  // The next turn's cursor flies from the panel that shows the last turn's seat now.
  if (lastMember) {
    for (std::size_t i = 0; i < players_.size() && i < panels.size(); ++i) {
      if (players_[i]->id == lastSeat) playerInfoLast_ = panels[i].get();
    }
  }
  for (std::size_t i = 0; i < players_.size() && i < panels.size(); ++i) {
    const auto b = std::find_if(before.begin(), before.end(),
                                [&](const Shown& s) { return s.dfId == players_[i]->id; });
    const std::size_t from = static_cast<std::size_t>(b - before.begin());
    // Skips a seat no panel showed before, and one that stays on its panel.
    if (b == before.end() || from == i || !panels[i]) continue;
    // Null tells MoveView to leave the hands alone, as after a seat change or at the round's end.
    MoveView(*panels[i], i, *players_[i], b->position, withoutCards ? nullptr : &b->sprites);
  }
}

// A panel that shows another seat now slides from that seat's old place to its own, taking
// the seat's cards along.
void GameControl::MoveView(PlayerInfoView& panel, std::size_t index, const DfPlayer& seat,
                           engine::Vec3 from, const std::vector<CardSprite*>* sprites) {
  // Without a recorded anchor the panel stays at its starting place.
  const engine::Vec3 anchor = index < anchors_.size() ? anchors_[index] : from;
  panel.object().SetLocalPosition(from);
  MyTween& slide = MyTween::Move(panel.object(), anchor, 1.0f);
  // The easing stops a hair short of its end: the panel rests exactly on its anchor.
  slide.OnFinish += [view = engine::Ref<PlayerInfoView>(&panel), anchor] {
    if (view) view->object().SetLocalPosition(anchor);
  };
  loop_.animeTweens().emplace_back(&slide);
  panel.SetCursor(&seat == game_->playerCurrent && seat.isAlive());
  panel.SetRank(seat.rank, game_->getRankZenkai(&seat));
  if (sprites) {
    // The old sprites must go first, since the panel is now filled with those of the seat it has
    // come to show.
    panel.tefuda->Clear();
    const bool open = panel.IsOpenTefuda();
    for (CardSprite* sp : *sprites) {
      sp->ChangeParent(&panel.tefuda->object());
      sp->object().SetLocalScale(engine::Vec3::One());
      // Faces are set anew because another panel may show its hand differently: cards open in one
      // place can be closed in the next.
      sp->SetReverse(!open);
      MyTween::Discard(sp->object());
      panel.tefuda->cards().emplace_back(sp);
    }
    panel.tefuda->ResetPosition(!IsUserPanel(panel));
    // The count goes with the seat: shown while the seat still plays.
    panel.ShowMai(seat.isAlive());
  }
  panel.UpdateTefuda();
}

void GameControl::ChangeUserViewOwn() {
  if (online().IsAudience()) return;
  for (const auto& panel : panels) {
    if (panel && panel->IsOwn() && !IsUserPanel(*panel)) {
      // Returns straight after the switch, because the rebinding changes what the panels in this
      // loop show.
      ChangeUserViewSub(*panel, true);
      return;
    }
  }
}

void GameControl::ShowViewTipOnce() {
  PreferenceValueBool shown(std::string(kViewTipKey), false, true);
  if (shown.value()) return;
  Dialog* tip = dialog();
  if (!tip) return;
  tip->Open(std::string(kViewTip), false);
  // Stored only after the tip was opened, so a call without a dialog leaves it to be shown another
  // time.
  shown.value(true);
}

void GameControl::DispScores(bool disp) {
  for (const auto& panel : panels) {
    if (panel) panel->DispScore(disp);
  }
}

}  // namespace daifugo
