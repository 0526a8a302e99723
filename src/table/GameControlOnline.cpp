// The table controller's side of a seat takeover by a spectator.
#include "table/ActionTimer.h"
#include "table/GameControl.h"
#include "table/UserInput.h"

namespace daifugo {

void GameControl::OnSeatTakenOver() {
  InitActionTimer();
  if (ActionTimer* timer = userInput ? userInput->actionTimer.get() : nullptr) {
    timer->ResetTimer(true);
  }
  // The engine asks for the seat again at once, now of this client.
  loop_.RemovePhase(Phase::WAIT_OTHER_PLAYER);
  UpdatePlayers();
  loop_.OnAnimeFinish([this] {
    if (userInput) userInput->Init(true);
  });
  loop_.Push(Phase::ANIME);
}

}  // namespace daifugo
