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
  uint64_t seed = 0;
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
};

// Reads the command line. The exit code when the program ends here (after --help, or a bad
// command line); none when it plays.
std::optional<int> ParseSimOptions(int argc, const char* const* argv, SimOptions& options);

// "weak", "normal" or "strong" as the personality the table gives that strength.
std::optional<DfAI::Type> ParseStrength(std::string_view name);

}  // namespace daifugo::sim
