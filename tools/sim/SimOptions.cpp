#include "SimOptions.h"

#include <charconv>
#include <exception>
#include <ostream>

#include "rules/RuleString.h"

namespace daifugo::sim {
namespace {

constexpr int64_t kMaxGames = 100000000;
constexpr int kMaxRounds = 1000;

bool ParseInt(std::string_view text, int64_t& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool ParseStrengths(std::string_view text, std::vector<DfAI::Type>& strengths) {
  strengths.clear();
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const auto strength = ParseStrength(text.substr(start, end - start));
    if (!strength) return false;
    strengths.push_back(*strength);
    start = end + 1;
  }
  return !strengths.empty() && strengths.size() <= 5;
}

}  // namespace

std::optional<DfAI::Type> ParseStrength(std::string_view name) {
  if (name == "weak") return DfAI::TypeOfRule(DfRule::EnumAI::Weak);
  if (name == "normal") return DfAI::TypeOfRule(DfRule::EnumAI::Normal);
  if (name == "strong") return DfAI::TypeOfRule(DfRule::EnumAI::Strong);
  return std::nullopt;
}

bool ParseSimOptions(const std::vector<std::string_view>& args, SimOptions& options,
                     std::string& error) {
  options.ruleString = RuleString::Create(options.rule);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= args.size()) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string_view text;
    int64_t number = 0;
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--log") {
      options.log = true;
    } else if (arg == "--check-replay") {
      options.checkReplay = true;
    } else if (arg == "--replays") {
      if (!value(text)) return false;
      if (text.empty()) {
        error = "--replays needs a file name";
        return false;
      }
      options.replaysPath = std::string(text);
    } else if (arg == "--games") {
      if (!value(text)) return false;
      if (!ParseInt(text, number) || number < 1 || number > kMaxGames) {
        error = "--games must be 1 to " + std::to_string(kMaxGames);
        return false;
      }
      options.games = number;
    } else if (arg == "--seed") {
      if (!value(text)) return false;
      if (!ParseInt(text, number)) {
        error = "--seed must be an integer";
        return false;
      }
      options.seed = number;
    } else if (arg == "--rounds") {
      if (!value(text)) return false;
      if (!ParseInt(text, number) || number < 1 || number > kMaxRounds) {
        error = "--rounds must be 1 to " + std::to_string(kMaxRounds);
        return false;
      }
      options.rounds = static_cast<int>(number);
    } else if (arg == "--players") {
      if (!value(text)) return false;
      if (!ParseInt(text, number) || number < 2 || number > 5) {
        error = "--players must be 2 to 5";
        return false;
      }
      options.players = static_cast<int>(number);
    } else if (arg == "--strength") {
      if (!value(text)) return false;
      if (!ParseStrengths(text, options.strengths)) {
        error = "--strength must be weak, normal or strong, or up to five of them by commas";
        return false;
      }
    } else if (arg == "--rule") {
      if (!value(text)) return false;
      try {
        options.rule = RuleString::Parse(text);
      } catch (const std::exception& e) {
        error = std::string("--rule: ") + e.what();
        return false;
      }
      options.ruleString = std::string(text);
    } else {
      error = "unknown argument " + std::string(arg);
      return false;
    }
  }
  if (options.players) options.rule.playerNum = *options.players;
  if (options.rule.playerNum < 2 || options.rule.playerNum > 5) {
    error = "the rule's playerNum must be 2 to 5";
    return false;
  }
  return true;
}

void PrintSimHelp(std::ostream& out) {
  out << "usage: daifugo-sim --games N --seed S [--rule RULESTRING] [--players P]\n"
         "                   [--strength weak|normal|strong] [--rounds R] [--log]\n"
         "                   [--check-replay] [--replays FILE]\n"
         "Plays N games of computer players without a screen and prints how often each seat\n"
         "finished with each rank, per seat and per strength; the last line is the speed as\n"
         "\"R rounds/s\". The same options give the same output (except the speed line).\n"
         "\n"
         "  --games N         games to play (default 1)\n"
         "  --seed S          seed of the round seeds (default 0)\n"
         "  --rule RULESTRING the rule string (Base64 rule form; default: the default rule)\n"
         "  --players P       2 to 5 players (default: the rule's player count)\n"
         "  --strength LIST   weak, normal or strong for every seat, or a comma list per\n"
         "                    seat id (weak,strong,... repeated over the seats); default: the\n"
         "                    rule's ai option\n"
         "  --rounds R        rounds per game (default 5)\n"
         "  --log             print every event and decision of every round\n"
         "  --check-replay    rebuild every round on a new engine from its replay log alone\n"
         "                    and fail on any difference (replay bytes, seats, ranks, cards)\n"
         "  --replays FILE    append each round's replay log (Base64) to FILE, one a line\n"
         "  --help            show this text\n"
         "\n"
         "Exit status: 0 success, 1 a fault in play (an error, an illegal meld or a replay\n"
         "difference), 2 bad command line.\n";
}

}  // namespace daifugo::sim
