// An engine listener that answers no question and ignores every event: for commands that
// only deal or replay, and stop where the engine would need a decision.
#pragma once

#include <optional>
#include <vector>

#include "rules/DfGame.h"

class SilentListener : public daifugo::DfGame::DfEventListener {
 public:
  // Set when the engine asked a question since the last Clear.
  bool asked = false;

  void onEvent(daifugo::DfGame::EventId) override {}
  void onFinish(daifugo::DfPlayer&) override {}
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
  void OnSwap(daifugo::DfPlayer&, daifugo::DfPlayer&, const daifugo::DfGame::CardList&,
              const daifugo::DfGame::CardList&) override {}
  void OnWatashi(daifugo::DfPlayer&, daifugo::DfPlayer&,
                 const daifugo::DfGame::CardList&) override {}
  void OnSute(daifugo::DfPlayer&, const daifugo::DfGame::CardList&) override {}
  void OnBomber(const std::vector<daifugo::DfCard::Number>&,
                const daifugo::DfGame::BomberTable&) override {}
  void OnDeal() override {}
  void OnSekigae() override {}
};
