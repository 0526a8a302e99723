/*
 * Steps a fresh game made from the rule string and the seed until its round counter leaves zero,
 * then prints the hands, turning exceptions on the way into a message and status 1.
 */
#include "DealCommand.h"

#include <iostream>
#include <string>

#include "SilentListener.h"
#include "rules/DataError.h"
#include "rules/DfGame.h"
#include "rules/RuleString.h"

int RunDeal(std::string_view ruleString, int32_t seed) {
  try {
    const daifugo::DfRule rule = daifugo::RuleString::Parse(ruleString);
    // Tested before init, so the engine is not started with a seat count outside 2 to 5; both ends
    // are allowed.
    if (rule.playerNum < 2 || rule.playerNum > 5) {
      std::cerr << "daifugo-rules: playerNum=" << rule.playerNum << " is not 2 to 5\n";
      return 1;
    }
    daifugo::DfGame game;
    // The deal needs no decision, and the command stops right after it.
    SilentListener listener;
    game.init(rule, seed);
    game.listener = &listener;
    while (game.roundCount == 0) game.process();  // START_GAME, then the round-1 deal
    for (const auto& player : game.players) {
      std::string line = std::to_string(player->id) + ":";
      for (const daifugo::DfCard* card : player->hand) {
        line += ' ';
        line += card->ToString();
      }
      std::cout << line << "\n";
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "daifugo-rules: cannot deal: " << e.what() << "\n";
    return 1;
  }
}
