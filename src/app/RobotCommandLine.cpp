/*
 * Parses the robot options into one static record, then decides what they amount to. Without a
 * scenario only the log path counts, as the journal's path; with a scenario but no --robot nothing
 * is stored; with both, a copy of the options is completed from the match options and published
 * through scenario(). AddOptions has to run before parsing and Configure after it, because
 * Configure dereferences the scenario option that AddOptions creates.
 */
#include "app/RobotCommandLine.h"

#include <algorithm>

#include "app/MatchCommandLine.h"
#include "cli/NumberIn.h"
#include "cli/OneOf.h"

namespace daifugo::app {
namespace {

constexpr const char* kGroup = "Robot scenario (with --headless --robot)";

// What the options read; the scenario's own options before --robot says they count.
struct Read {
  std::string scenario;
  RobotScenario::Options options;
  CLI::Option* scenarioOption = nullptr;
};

// The options, and the --robot-leave callback, hold references into this record, so it must live
// through parsing and keep its address.
Read& Reading() {
  static Read read;
  return read;
}

// Empty until Configure accepts a scenario, so a value here means that its checks passed.
std::optional<RobotScenario::Options>& Store() {
  static std::optional<RobotScenario::Options> options;
  return options;
}

std::string& JournalStore() {
  static std::string path;
  return path;
}

// Characters of UTF-8 text: every byte but the continuation bytes.
std::size_t Characters(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) {
    // The top two bits of a continuation byte are 10. For "é", the bytes C3 A9, C3 masks to C0 and
    // is counted, A9 masks to 80 and is skipped: one character.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

// A word the password input takes: printable characters within its limit.
bool IsTypablePassword(std::string_view word) {
  // The limit is on characters, not bytes, so a word in a multibyte script may be longer in bytes
  // than kPasswordLimit.
  if (word.empty() || Characters(word) > RobotScenario::kPasswordLimit) return false;
  return std::none_of(word.begin(), word.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up are negative and would compare below 0x20; without
    // the cast every non-ASCII word would be refused.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

bool IsFriendId(std::string_view id) {
  // The empty test is needed because find_first_not_of returns npos for an empty id as well.
  return !id.empty() && id.find_first_not_of("0123456789") == std::string_view::npos;
}

// Wraps a yes-or-no test as a CLI11 validator, for which an empty string means accepted and any
// other text is the error shown. The lambda copies both arguments, since the validator outlives
// this call.
CLI::Validator Checked(bool (*accepts)(std::string_view), std::string what) {
  return CLI::Validator(
      [accepts, what](std::string& text) {
        return accepts(text) ? std::string() : "'" + text + "' is not " + what;
      },
      "");
}

CLI::Validator ScenarioName() {
  // Uses the same Parse as Configure, which is why Configure can dereference its result without a
  // test.
  return Checked([](std::string_view name) { return RobotScenario::Parse(name).has_value(); },
                 std::string(RobotScenario::kNames));
}

void AddScenarioOptions(CLI::App& app, Read& r) {
  RobotScenario::Options& o = r.options;
  r.scenarioOption =
      app.add_option("--robot-scenario", r.scenario,
                     "a robot plays from the boot, by taps: first-start, practice, online, "
                     "friends, password, tutorial, result, ranking or history (the last three "
                     "in the scene --scene opens)")
          ->check(ScenarioName());
  app.add_option("--robot-log", o.logPath,
                 "append a JSON line for each scene, message, round and error to FILE "
                 "(without a scenario: a journal of the headless run)");
  app.add_option("--robot-shots", o.shotsDir, "save a picture at each of the scenario's steps");
  app.add_option("--robot-ranking", o.rankingRow,
                 "result: follow the nationwide row N's detail to the ranking")
      ->transform(cli::NumberIn<int>(0, 99));
  app.add_option_function<std::string>(
         "--robot-leave",
         [&o](const std::string& way) { o.leaveByWaitingRoom = way == "waiting-room"; },
         "after the last round, leave by the round result's exit (the default) or by the "
         "waiting room's result button")
      ->check(cli::OneOf({"round-result", "waiting-room"}));
  app.add_option("--robot-role", o.role,
                 "friends: host, guest or friend of a room met by invitation; password: "
                 "sharer, who shares the word instead of playing")
      ->check(cli::OneOf({"host", "guest", "friend", "sharer"}));
  app.add_option("--robot-friend", o.friendIds, "friends: request this friend id (repeatable)")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(Checked(IsFriendId, "a friend id of digits"));
  app.add_option("--robot-friends", o.friends, "friends, host: wait until N friends have accepted")
      ->transform(cli::NumberIn<int>(1, 99));
  app.add_option("--robot-password", o.password,
                 "password: the word typed in the password lobby (its room is joined when "
                 "listed, else created); --humans defaults to 2")
      ->check(Checked(IsTypablePassword, "a word of 1 to " +
                                             std::to_string(RobotScenario::kPasswordLimit) +
                                             " printable characters"));
}

}  // namespace

void RobotCommandLine::AddOptions(CLI::App& app) {
  Read& r = Reading();
  r = Read{};
  Store().reset();
  JournalStore().clear();
  AddScenarioOptions(app, r);
  for (CLI::Option* option : app.get_options()) {
    // Matches by prefix among all options the app has at this point, so options of that prefix
    // added earlier by other code move into this group too. Plain --robot lacks the trailing dash
    // and stays where it is.
    if (option->get_name().rfind("--robot-", 0) == 0) option->group(kGroup);
  }
}

std::string RobotCommandLine::Configure() {
  Read& r = Reading();
  if (r.scenarioOption->count() == 0) {
    // Without a scenario the pictures have nothing to record; the log journals the run.
    JournalStore() = r.options.logPath;
    return {};
  }
  // The scenario is the robot's; without it the options are inert.
  if (!MatchCommandLine::values().robot) return {};
  RobotScenario::Options options = r.options;
  options.kind = *RobotScenario::Parse(r.scenario);
  // Reached only with both a scenario and --robot; the returns above leave the match options
  // untouched.
  const MatchCommandLine::Values match = MatchCommandLine::TakeRobotOptions();
  // Options left out keep the defaults of RobotScenario::Options.
  if (match.rounds) options.rounds = *match.rounds;
  if (match.humans) options.humans = *match.humans;
  if (match.replays) options.replaysPath = *match.replays;
  // Tested before the store is filled, so after this error scenario() still returns none.
  if (options.kind == RobotScenario::Kind::Password && options.password.empty()) {
    return "--robot-scenario password needs --robot-password WORD";
  }
  Store() = options;
  return {};
}

const std::string& RobotCommandLine::journalPath() {
  return JournalStore();
}

const std::optional<RobotScenario::Options>& RobotCommandLine::scenario() {
  return Store();
}

}  // namespace daifugo::app
