/*
 * Collects the match options in two stages. AddOptions binds them to the raw fields of Read, and
 * Configure then copies them into Values, where an optional stays empty if its option was absent.
 * Other starts read Values, or take the robot's share out of it with TakeRobotOptions, so the
 * order is AddOptions, parse, Configure, then the readers.
 */
#include "app/MatchCommandLine.h"

#include "cli/MatchOptions.h"
#include "cli/NumberIn.h"

namespace daifugo::app {
namespace {

constexpr const char* kGroup = "Match (with --practice, --online or --robot-scenario)";

// What the options read, before Values says which were given.
struct Read {
  // Needs no option pointer: for a flag, false already says it was not given.
  bool robot = false;
  int rounds = 0;
  int humans = 0;
  std::string replays;
  std::string rule;
  int players = 0;
  std::uint64_t seed = 0;
  // The CLI::App owns the options, so Configure must run while that app still exists.
  CLI::Option* roundsOption = nullptr;
  CLI::Option* humansOption = nullptr;
  CLI::Option* replaysOption = nullptr;
  CLI::Option* ruleOption = nullptr;
  CLI::Option* playersOption = nullptr;
  CLI::Option* seedOption = nullptr;
};

Read& Store() {
  static Read read;
  return read;
}

MatchCommandLine::Values& Taken() {
  static MatchCommandLine::Values values;
  return values;
}

template <typename T>
std::optional<T> IfGiven(const CLI::Option* option, const T& value) {
  // The count decides, not the value: "--humans 0" yields 0, while leaving the option out yields
  // nothing. A null option means AddOptions has not run.
  if (option == nullptr || option->count() == 0) return std::nullopt;
  return value;
}

}  // namespace

void MatchCommandLine::Configure() {
  // Refills every value, so a second call would bring back options the robot has already claimed.
  Read& r = Store();
  MatchCommandLine::Values& v = Taken();
  v.robot = r.robot;
  v.rounds = IfGiven(r.roundsOption, r.rounds);
  v.humans = IfGiven(r.humansOption, r.humans);
  v.replays = IfGiven(r.replaysOption, r.replays);
  v.rule = IfGiven(r.ruleOption, r.rule);
  v.players = IfGiven(r.playersOption, r.players);
  v.seed = IfGiven(r.seedOption, r.seed);
}

void MatchCommandLine::AddOptions(CLI::App& app) {
  Read& r = Store();
  // Clears old values and pointers before the new app's options are bound to these fields.
  r = Read{};
  r.roundsOption = cli::MatchOptions::AddRounds(
      app, r.rounds, "end after N rounds: the result follows (with --robot the app ends)");
  r.roundsOption->group(kGroup);
  app.add_flag("--robot", r.robot, "a robot taps the user's moves; the app ends with the match")
      ->group(kGroup);
  r.humansOption =
      app.add_option("--humans", r.humans,
                     "online: with --robot press ready once the room holds N human players")
          ->transform(cli::NumberIn<int>(0, 5))
          ->group(kGroup);
  r.replaysOption =
      app.add_option("--replays", r.replays,
                     "append each finished round's replay log (Base64) as one line to FILE")
          ->group(kGroup);
  r.ruleOption = cli::MatchOptions::AddRule(app, r.rule, "the rule string of the match");
  r.ruleOption->group(kGroup);
  r.playersOption =
      cli::MatchOptions::AddPlayers(app, r.players, "2 to 5 seats (default: the rule's)");
  r.playersOption->group(kGroup);
  r.seedOption = cli::MatchOptions::AddSeed(app, r.seed, "the seed of the round seeds");
  r.seedOption->group(kGroup);
}

const MatchCommandLine::Values& MatchCommandLine::values() {
  // A reference to the live values, so a later TakeRobotOptions shows through it.
  return Taken();
}

// With "--robot --rounds 3 --seed 7" the result holds robot and 3 rounds, and only the seed 7 is
// left for the other starts.
MatchCommandLine::Values MatchCommandLine::TakeRobotOptions() {
  Values& v = Taken();
  Values robot;
  robot.robot = v.robot;
  robot.rounds = v.rounds;
  robot.humans = v.humans;
  robot.replays = v.replays;
  v.robot = false;
  v.rounds.reset();
  v.humans.reset();
  v.replays.reset();
  return robot;
}

bool MatchCommandLine::anyTableOptionGiven() {
  const Values& v = Taken();
  // Asks whether each optional holds a value, so "--seed 0" counts as given. After
  // TakeRobotOptions only rule, players and seed can still make this true.
  return v.robot || v.rounds || v.replays || v.rule || v.players || v.seed;
}

}  // namespace daifugo::app
