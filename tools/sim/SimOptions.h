// The command line of daifugo-sim, read into a plain record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/DfAI.h"
#include "rules/DfRule.h"

namespace daifugo::sim {

struct SimOptions {
  int64_t games = 1;
  int64_t seed = 0;
  int rounds = 5;  // rounds per game
  DfRule rule;
  std::string ruleString;  // as given, or the default rule's string
  std::optional<int> players;
  // Per seat id; empty means every seat plays the strength of the rule's `ai` option.
  std::vector<DfAI::Type> strengths;
  bool log = false;
  bool checkReplay = false;
  // Each round's replay log (Base64) is appended to this file as one line; empty: none.
  std::string replaysPath;
  bool help = false;
};

// Reads the arguments after the program name. A bad argument gives false and a message.
bool ParseSimOptions(const std::vector<std::string_view>& args, SimOptions& options,
                     std::string& error);

// "weak", "normal" or "strong" as the personality the table gives that strength.
std::optional<DfAI::Type> ParseStrength(std::string_view name);

void PrintSimHelp(std::ostream& out);

}  // namespace daifugo::sim
