#include "app/RobotCommandLine.h"

#include <algorithm>
#include <charconv>

namespace daifugo::app {
namespace {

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
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

// A word the password input takes: printable characters within its limit.
bool IsTypablePassword(std::string_view word) {
  if (word.empty() || Characters(word) > RobotScenario::kPasswordLimit) return false;
  return std::none_of(word.begin(), word.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

std::optional<int> ParseCount(std::string_view text, int most) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > most) {
    return std::nullopt;
  }
  return value;
}

bool IsScenarioOption(std::string_view a) {
  return a == "--robot-scenario" || a == "--robot-log" || a == "--robot-shots" ||
         a == "--robot-leave" || a == "--robot-role" || a == "--robot-friend" ||
         a == "--robot-friends" || a == "--robot-ranking" || a == "--robot-password";
}

// The options that belong to the scenario once one is asked for.
bool IsMatchOption(std::string_view a) {
  return a == "--rounds" || a == "--humans" || a == "--replays";
}

std::string Apply(std::string_view name, const std::string& value, RobotScenario::Options& o) {
  if (name == "--robot-scenario") {
    const std::optional<RobotScenario::Kind> kind = RobotScenario::Parse(value);
    if (!kind) return "--robot-scenario needs " + std::string(RobotScenario::kNames);
    o.kind = *kind;
  } else if (name == "--robot-log") {
    o.logPath = value;
  } else if (name == "--robot-shots") {
    o.shotsDir = value;
  } else if (name == "--robot-leave") {
    if (value != "round-result" && value != "waiting-room") {
      return "--robot-leave needs round-result or waiting-room";
    }
    o.leaveByWaitingRoom = value == "waiting-room";
  } else if (name == "--robot-role") {
    if (value != "host" && value != "guest" && value != "friend" && value != "sharer") {
      return "--robot-role needs " + std::string(RobotScenario::kRoles);
    }
    o.role = value;
  } else if (name == "--robot-friend") {
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) {
      return "--robot-friend needs a friend id of digits";
    }
    o.friendIds.push_back(value);
  } else if (name == "--robot-friends") {
    const std::optional<int> n = ParseCount(value, 99);
    if (!n || *n == 0) return "--robot-friends needs a number of friends";
    o.friends = *n;
  } else if (name == "--robot-ranking") {
    const std::optional<int> n = ParseCount(value, 99);
    if (!n) return "--robot-ranking needs a row number";
    o.rankingRow = *n;
  } else if (name == "--robot-password") {
    if (!IsTypablePassword(value)) {
      return "--robot-password needs a word of 1 to " +
             std::to_string(RobotScenario::kPasswordLimit) + " printable characters";
    }
    o.password = value;
  } else if (name == "--replays") {
    o.replaysPath = value;
  } else if (name == "--rounds") {
    const std::optional<int> n = ParseCount(value, 1000);
    if (!n || *n == 0) return "--rounds needs a number of rounds";
    o.rounds = *n;
  } else {
    const std::optional<int> n = ParseCount(value, 5);
    if (!n) return "--humans needs 0 to 5";
    o.humans = *n;
  }
  return "";
}

}  // namespace

std::vector<std::string> RobotCommandLine::Configure(std::vector<std::string> args,
                                                     std::string* error) {
  const bool scenario = std::find(args.begin(), args.end(), "--robot-scenario") != args.end();
  const bool robot = std::find(args.begin(), args.end(), "--robot") != args.end();
  if (!scenario) {
    // Without a scenario the pictures have nothing to record; the log journals the run.
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (IsScenarioOption(args[i]) && i + 1 < args.size()) {
        if (args[i] == "--robot-log") JournalStore() = args[i + 1];
        ++i;
      } else {
        rest.push_back(args[i]);
      }
    }
    return rest;
  }
  RobotScenario::Options options;
  std::vector<std::string> rest;
  std::string problem;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--robot") continue;
    if ((IsScenarioOption(a) || (robot && IsMatchOption(a))) && hasValue) {
      const std::string p = Apply(a, args[++i], options);
      if (!p.empty()) problem = p;
    } else if (IsScenarioOption(a)) {
      problem = a + " needs a value";
    } else {
      rest.push_back(a);
    }
  }
  if (problem.empty() && options.kind == RobotScenario::Kind::Password &&
      options.password.empty()) {
    problem = "--robot-scenario password needs --robot-password WORD";
  }
  // The scenario is the robot's; without it the options are inert.
  if (!robot) return rest;
  if (!problem.empty()) {
    if (error) *error = problem;
    return rest;
  }
  Store() = options;
  return rest;
}

const std::string& RobotCommandLine::journalPath() {
  return JournalStore();
}

const std::optional<RobotScenario::Options>& RobotCommandLine::scenario() {
  return Store();
}

}  // namespace daifugo::app
