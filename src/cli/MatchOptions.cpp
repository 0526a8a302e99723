/*
 * Ties each match option to the caller's variable and to a check that runs while the command line
 * is parsed, so a value out of range is refused before it is stored.
 */
#include "cli/MatchOptions.h"

#include <exception>
#include <limits>

#include "cli/NumberIn.h"
#include "rules/RuleString.h"

namespace cli {
namespace {

// A rule string the engine reads; the reading error otherwise.
CLI::Validator RuleStringCheck() {
  // The parsed rule is dropped; only whether Parse throws matters. CLI11 takes an empty string as
  // accepted and other text as the refusal.
  return CLI::Validator(
      [](std::string& text) -> std::string {
        try {
          daifugo::RuleString::Parse(text);
        } catch (const std::exception& e) {
          return e.what();
        }
        return {};
      },
      "RULESTRING");
}

}  // namespace

CLI::Option* MatchOptions::AddSeed(CLI::App& app, std::uint64_t& seed, const std::string& help) {
  return app.add_option("--seed", seed, help)
      ->transform(NumberIn<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max()));
}

CLI::Option* MatchOptions::AddRule(CLI::App& app, std::string& rule, const std::string& help) {
  return app.add_option("--rule", rule, help)->check(RuleStringCheck());
}

CLI::Option* MatchOptions::AddPlayers(CLI::App& app, int& players, const std::string& help) {
  // transform, not check, because NumberIn rewrites the text: "04" becomes "4" before conversion,
  // and check would discard that.
  return app.add_option("--players", players, help)->transform(NumberIn<int>(2, 5));
}

CLI::Option* MatchOptions::AddRounds(CLI::App& app, int& rounds, const std::string& help) {
  return app.add_option("--rounds", rounds, help)->transform(NumberIn<int>(1, kMostRounds));
}

}  // namespace cli
