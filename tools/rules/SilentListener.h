// An engine listener that answers no question and ignores every event: for commands that
// only deal or replay, and stop where the engine would need a decision.
#pragma once

#include <optional>

#include "rules/DfGame.h"

class SilentListener : public daifugo::DfGame::DfEventListener {
 public:
  // Set when the engine asked a question since the last Clear.
  bool asked = false;

  daifugo::DfGame::Action getAction(int, daifugo::DfPlayer&, daifugo::DfMeld&, bool&) override {
    asked = true;
    return daifugo::DfGame::Action::THINKING;
  }
  std::optional<daifugo::DfGame::CardList> getCards(int, daifugo::DfPlayer&, int,
                                                    daifugo::DfGame::GetCardsType) override {
    asked = true;
    return std::nullopt;
  }
  int32_t getRandomSeed() override { return 0; }
};
