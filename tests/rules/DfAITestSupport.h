// A scripted table with one computer player to question: fixed hands, scripted moves for the
// other seats, and the computer player's answers as card names.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "EngineScript.h"
#include "rules/DfAI.h"

namespace daifugo::test {

inline std::string Names(std::span<const DfCard* const> cards) {
  std::string text;
  for (const DfCard* card : cards) {
    if (!text.empty()) text += ',';
    text += card->ToString();
  }
  return text;
}

class AiTable {
 public:
  EngineScript script;
  DfAI ai;
  std::vector<std::string> logs;        // turn-decision reports
  std::vector<std::string> exceptions;  // card-choice reports

  // Round 1 with these hands in seat order; the scripted moves run until the engine asks a
  // question the script cannot answer.
  void Start(const DfRule& rule, const std::vector<std::string>& hands,
             const std::vector<std::string>& moves = {},
             const std::vector<int>& previousRanks = {}) {
    script.moves.assign(moves.begin(), moves.end());
    script.Start(rule, hands, previousRanks);
  }

  // Binds the computer player to a seat, with a reporter that records what it reports.
  DfAI& Bind(size_t seat, DfAI::Type type = DfAI::Type::None) {
    ai.Reset(&script.game, &script.Seat(seat), type);
    DfAIReporter reporter;
    reporter.addLog = [this](const std::string& text) { logs.push_back(text); };
    reporter.addException = [this](const std::string& message, const std::string&) {
      exceptions.push_back(message);
    };
    reporter.resumeString = [] { return std::string("RESUME"); };
    ai.SetReporter(reporter);
    return ai;
  }

  // The turn decision of the seat whose turn it is: "PASS" or the meld's cards by name.
  std::string Turn(DfAI::Type type = DfAI::Type::None) {
    Bind(static_cast<size_t>(script.CurrentIndex()), type);
    const DfMeld* meld = nullptr;
    const DfGame::Action action = ai.getAction(meld);
    if (action == DfGame::Action::PASS) return "PASS";
    if (action != DfGame::Action::MELD || meld == nullptr) return "?";
    return Names(meld->cards);
  }

  // The card choice of a seat, by name in card id order.
  std::string Cards(size_t seat, int num, DfGame::GetCardsType type,
                    DfAI::Type personality = DfAI::Type::None) {
    Bind(seat, personality);
    return Names(ai.getCards(num, type));
  }
};

}  // namespace daifugo::test
