#pragma once

#include <optional>
#include <vector>

#include "rules/DfGame.h"
#include "rules/DfGameResumeManager.h"

namespace daifugo {

// The listener of an engine that rebuilds a round from its replay log: every question is
// answered from the recorded decisions, every event is ignored. The log object holds the
// bytes and the reading state; this is only its face towards the engine (the engine holds
// the log by value, so the log itself cannot derive from the engine's listener type).
class DfGameReplayListener : public DfGame::DfEventListener {
 public:
  explicit DfGameReplayListener(DfGameResumeManager& log) : log_(log) {}

  // The next recorded turn decision; the action id and the seat are not checked here (the
  // engine checks the meld against the seat's hand and the field).
  DfGame::Action getAction(int actionId, DfPlayer& player, DfMeld& meld, bool& doKakumei) override;
  // The next recorded card list; exchange choices go to the seat they fit.
  std::optional<DfGame::CardList> getCards(int actionId, DfPlayer& player, int num,
                                           DfGame::GetCardsType type) override;
  int32_t getRandomSeed() override { return log_.seed(); }

 private:
  DfGameResumeManager& log_;
};

}  // namespace daifugo
