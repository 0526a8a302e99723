// A scripted table for engine edge-case tests: fixed hands, a queue of moves written as card
// names ("S05,S06,JK1=S07", "pass"), card answers as names, and a log of what happened.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "rules/DfGame.h"

namespace daifugo::test {

inline void SetHand(DfPlayer& player, const std::string& names) {
  const CardList old = player.hand;
  player.RemoveHand(old);
  if (!names.empty()) player.AddHand(DfCard::GetCards(names));
}

// The first generated meld of the seat with exactly these cards (and joker maps, if given).
inline const DfMeld* FindMeld(DfPlayer& player, const std::string& move) {
  CardList cards;
  std::vector<std::pair<const DfCard*, const DfCard*>> maps;
  size_t start = 0;
  while (start <= move.size()) {
    size_t end = move.find(',', start);
    if (end == std::string::npos) end = move.size();
    std::string piece = move.substr(start, end - start);
    const size_t eq = piece.find('=');
    const DfCard* card = DfCard::GetCard(piece.substr(0, eq));
    cards.push_back(card);
    if (eq != std::string::npos) maps.emplace_back(card, DfCard::GetCard(piece.substr(eq + 1)));
    start = end + 1;
  }
  std::sort(cards.begin(), cards.end(), [](auto* a, auto* b) { return a->id < b->id; });
  for (const DfMeld* meld : player.GetMelds()) {
    if (!meld->equalCards(cards)) continue;
    bool ok = true;
    for (auto [jk, to] : maps) ok = ok && meld->JkToCard(jk) == to;
    if (ok) return meld;
  }
  return nullptr;
}

inline DfMeld MakeMeld(const std::string& names, DfMeld::Type type) {
  DfMeld meld;
  for (const DfCard* card : DfCard::GetCards(names)) meld.addCard(card);
  meld.type = type;
  return meld;
}

class EngineScript {
 public:
  DfGame game;
  ScriptedListener listener;
  std::deque<std::string> moves;        // turn decisions, consumed in order
  std::deque<std::string> cardAnswers;  // getCards answers ("" = empty list)
  std::deque<bool> kakumeiAnswers;      // doKakumei per meld when the rule asks
  bool waiting = false;

  EngineScript() {
    listener.game = &game;
    listener.action = [this](DfPlayer& player, DfMeld& meld, bool& doKakumei) {
      if (moves.empty()) {
        waiting = true;
        return DfGame::Action::THINKING;
      }
      const std::string move = moves.front();
      moves.pop_front();
      listener.log.push_back("turn " + std::to_string(player.id) + " " + move);
      if (move == "pass") return DfGame::Action::PASS;
      const DfMeld* found = FindMeld(player, move);
      if (found == nullptr) throw std::runtime_error("script: no meld " + move);
      meld.clear();
      meld.AddFrom(*found);
      meld.type = found->type;
      if (!kakumeiAnswers.empty()) {
        doKakumei = kakumeiAnswers.front();
        kakumeiAnswers.pop_front();
      }
      return DfGame::Action::MELD;
    };
    listener.cards = [this](DfPlayer&, int, DfGame::GetCardsType) -> std::optional<CardList> {
      if (cardAnswers.empty()) {
        waiting = true;
        return std::nullopt;
      }
      const std::string names = cardAnswers.front();
      cardAnswers.pop_front();
      if (names.empty()) return CardList{};
      return DfCard::GetCards(names);
    };
  }

  // Starts round 1 with these hands in seat order (players[0] first) and steps to the first
  // question. With `previousRanks` (seat indices best first) it starts at round 2 instead.
  void Start(DfRule rule, const std::vector<std::string>& hands,
             const std::vector<int>& previousRanks = {}) {
    rule.playerNum = static_cast<int>(hands.size());
    game.init(rule, &listener);
    if (!previousRanks.empty()) {
      game.roundCount = 1;
      for (int seat : previousRanks)
        game.SetRank(game.players[static_cast<size_t>(seat)].get(), false);
    }
    listener.onDeal = [this, hands] {
      for (size_t i = 0; i < hands.size(); ++i) SetHand(*game.players[i], hands[i]);
    };
    Run();
  }

  // Steps until the engine waits for an answer the script does not have, or the round ends.
  void Run(int limit = 2000) {
    waiting = false;
    for (int i = 0; i < limit; ++i) {
      const DfGame::Phase phase = game.process();
      if (phase == DfGame::Phase::END_ROUND || waiting) return;
    }
    FAIL() << "engine did not wait";
  }

  DfPlayer& Seat(size_t index) { return *game.players[index]; }
  int CurrentIndex() const {
    for (size_t i = 0; i < game.players.size(); ++i) {
      if (game.players[i].get() == game.playerCurrent) return static_cast<int>(i);
    }
    return -1;
  }
  // The events raised since the last call.
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> names;
    for (DfGame::EventId id : listener.events) names.push_back(DfGame::EventName(id));
    listener.events.clear();
    return names;
  }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> log = std::move(listener.log);
    listener.log.clear();
    return log;
  }
};

// The events of `events` that are effects (not the turn's bookkeeping), in order.
inline std::vector<std::string> Effects(const std::vector<std::string>& events) {
  std::vector<std::string> effects;
  for (const std::string& e : events) {
    if (e == "START_TURN" || e == "END_TURN") continue;
    effects.push_back(e);
  }
  return effects;
}

}  // namespace daifugo::test
