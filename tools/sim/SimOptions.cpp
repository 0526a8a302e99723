/*
 * Turns the command line of the simulator into a filled SimOptions, or into an exit code when the
 * program should stop. Option texts are checked while parsing; the rule is then resolved, the
 * strengths are converted, and a player count given on the command line overrides the rule's own.
 * That order matters, because resolving the rule would otherwise overwrite the override. The final
 * player count is checked last, wherever it came from.
 */
#include "SimOptions.h"

#include "cli/CommandLine.h"
#include "cli/MatchOptions.h"
#include "cli/NumberIn.h"
#include "rules/RuleString.h"

namespace daifugo::sim {
namespace {

constexpr int64_t kMaxGames = 100000000;
// Equals the highest player count accepted below, so a list never names more strengths than there
// can be seats.
constexpr std::size_t kMostStrengths = 5;

constexpr const char* kDescription =
    "Plays N games of computer players without a screen and prints how often each seat\n"
    "finished with each rank, per seat and per strength; the last line is the speed as\n"
    "\"R rounds/s\". The same options give the same output (except the speed line).";
constexpr const char* kFooter =
    "Exit status: 0 success, 1 a fault in play (an error, an illegal meld or a replay\n"
    "difference), 2 bad command line.";

// Splits at commas and stops at the first unknown name. On false the vector may hold the names
// read so far, so callers must not use it then.
bool ParseStrengths(std::string_view text, std::vector<DfAI::Type>& strengths) {
  strengths.clear();
  size_t start = 0;
  // The test is <= so that the empty piece after a trailing comma is looked at too: "weak,"
  // reaches start 5 with size 5, reads "" and is refused. Empty text fails the same way.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const auto strength = ParseStrength(text.substr(start, end - start));
    if (!strength) return false;
    strengths.push_back(*strength);
    start = end + 1;
  }
  return !strengths.empty() && strengths.size() <= kMostStrengths;
}

// Runs the real parser and discards its result, so the check and the later conversion can't
// disagree. An empty return string tells CLI11 that the value is accepted.
CLI::Validator StrengthsCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::vector<DfAI::Type> strengths;
        if (ParseStrengths(text, strengths)) return {};
        return "'" + text + "' is not weak, normal or strong, or up to five of them by commas";
      },
      "weak|normal|strong[,...]");
}

CLI::Validator NotEmpty(const char* what) {
  return CLI::Validator(
      [what](std::string& text) { return text.empty() ? std::string("needs ") + what : ""; }, "");
}

}  // namespace

// Names match exactly and in lower case; spaces around a name in a list also make it unknown.
std::optional<DfAI::Type> ParseStrength(std::string_view name) {
  if (name == "weak") return DfAI::TypeOfRule(DfRule::EnumAI::Weak);
  if (name == "normal") return DfAI::TypeOfRule(DfRule::EnumAI::Normal);
  if (name == "strong") return DfAI::TypeOfRule(DfRule::EnumAI::Strong);
  return std::nullopt;
}

std::optional<int> ParseSimOptions(int argc, const char* const* argv, SimOptions& options) {
  CLI::App app(kDescription, "daifugo-sim");
  cli::CommandLine::Prepare(app);
  app.footer(kFooter);
  std::string strengths;
  int players = 0;
  app.add_option("--games", options.games, "games to play (default 1)")
      ->transform(cli::NumberIn<int64_t>(1, kMaxGames));
  cli::MatchOptions::AddSeed(app, options.seed, "seed of the round seeds (default 0)");
  cli::MatchOptions::AddRule(app, options.ruleString,
                             "the rule string (Base64 rule form; default: the default rule)");
  // The option is kept so that its count can later tell a given --players from the initial 0.
  auto* playersOption = cli::MatchOptions::AddPlayers(
      app, players, "2 to 5 players (default: the rule's player count)");
  app.add_option("--strength", strengths,
                 "weak, normal or strong for every seat, or a comma list per seat id "
                 "(weak,strong,... repeated over the seats); default: the rule's ai option")
      ->check(StrengthsCheck());
  cli::MatchOptions::AddRounds(app, options.rounds, "rounds per game (default 5)");
  app.add_flag("--log", options.log, "print every event and decision of every round");
  app.add_flag("--check-replay", options.checkReplay,
               "rebuild every round on a new engine from its replay log alone and fail on any "
               "difference (replay bytes, seats, ranks, cards)");
  app.add_option("--replays", options.replaysPath,
                 "append each round's replay log (Base64) to FILE, one a line")
      ->check(NotEmpty("a file name"));
  if (const std::optional<int> exit = cli::CommandLine::Parse(app, argc, argv)) return exit;

  // Afterwards rule and ruleString are both filled, whichever one was the source. A given string
  // replaces the whole rule, so this must come before the player override.
  if (options.ruleString.empty()) {
    options.ruleString = RuleString::Create(options.rule);
  } else {
    options.rule = RuleString::Parse(options.ruleString);
  }
  // The validator has already accepted this text, so the result isn't tested. Without --strength
  // the list stays empty, which callers read as the rule's own strength.
  if (!strengths.empty()) ParseStrengths(strengths, options.strengths);
  if (playersOption->count() > 0) {
    // Only the rule record changes; ruleString keeps the text it had before the override.
    options.players = players;
    options.rule.playerNum = players;
  }
  // A rule string can bring its own playerNum without passing through --players, so the range is
  // tested on the final rule.
  if (options.rule.playerNum < 2 || options.rule.playerNum > 5) {
    return cli::CommandLine::Refuse(app, "the rule's playerNum must be 2 to 5");
  }
  return std::nullopt;
}

}  // namespace daifugo::sim
