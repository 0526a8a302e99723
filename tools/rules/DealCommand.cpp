#include "DealCommand.h"

#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>

#include "SilentListener.h"
#include "rules/DataError.h"
#include "rules/DfGame.h"
#include "rules/RuleString.h"

int RunDeal(const std::vector<std::string_view>& args) {
  int64_t seed = 0;
  const bool seedOk =
      args.size() == 2 &&
      std::from_chars(args[1].data(), args[1].data() + args[1].size(), seed).ec == std::errc() &&
      seed >= INT32_MIN && seed <= INT32_MAX;
  if (!seedOk) {
    std::cerr << "daifugo-rules: deal needs RULESTRING and SEED (32-bit integer)\n";
    return 2;
  }
  try {
    const daifugo::DfRule rule = daifugo::RuleString::Parse(args[0]);
    if (rule.playerNum < 2 || rule.playerNum > 5) {
      std::cerr << "daifugo-rules: playerNum=" << rule.playerNum << " is not 2 to 5\n";
      return 1;
    }
    daifugo::DfGame game;
    // The deal needs no decision, and the command stops right after it.
    SilentListener listener;
    game.init(rule, static_cast<int32_t>(seed));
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
