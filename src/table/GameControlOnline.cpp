// The table controller's side of a seat takeover by a spectator.
#include "table/ActionTimer.h"
#include "table/GameControl.h"
#include "table/OnlineTable.h"
#include "table/UserInput.h"

namespace daifugo {

// Runs when a spectator has become the player of a seat. Timer and phase are put right at once;
// the view moves as a queued step, and input opens after it.
void GameControl::OnSeatTakenOver() {
  InitActionTimer();
  if (ActionTimer* timer = userInput ? userInput->actionTimer.get() : nullptr) {
    timer->ResetTimer(true);
  }
  const PlayerInfoView* user = panels.empty() ? nullptr : panels.front().get();
  if (user && user->IsOwn()) HideUserTefuda(false);
  // The engine asks for the seat again at once, now of this client.
  loop_.RemovePhase(Phase::WAIT_OTHER_PLAYER);
  FollowViewedSeat();
  loop_.OnAnimeFinish([this] {
    if (userInput) userInput->Init(true);
    // A living seat must keep its own view; only a finished one may look around.
    changableUserView_ = !players_.empty() && !players_.front()->isAlive();
    HideUserTefuda(false);
  });
}

void GameControl::OnTakeoverAsked() {
  changableUserView_ = false;
}

bool GameControl::ChangableUserViewAudience() const {
  const OnlineTable* room = online_.get();
  return room != nullptr && room->ChangableUserViewAudience();
}

void GameControl::OnTakeoverDeclined() {
  // The spectator may look around again, unless the round is already over.
  changableUserView_ = game_ != nullptr && !game_->isFinishRound();
  HideUserTefuda(false);
  loop_.Enqueue([this] { HideUserTefuda(false); });
}

void GameControl::FollowViewedSeat() {
  loop_.Enqueue([this] { ChangeUserViewIf(); });
  loop_.Push(Phase::ANIME);
}

// Finds the panel showing the viewed seat and brings it to the user position. Nothing happens when
// no seat is viewed (-1), no panel shows it, or it is there already.
void GameControl::ChangeUserViewIf() {
  const int dfId = GetDfIdUserView();
  if (dfId < 0) return;
  for (const auto& panel : panels) {
    const services::RoomMember* member = panel ? panel->playerInfo() : nullptr;
    if (member == nullptr || member->dfId() != dfId) continue;
    if (IsUserPanel(*panel)) return;
    ChangeUserViewSub(*panel, false);
    loop_.Push(Phase::ANIME);
    return;
  }
}

}  // namespace daifugo
