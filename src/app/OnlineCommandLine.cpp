#include "app/OnlineCommandLine.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "table/OnlineTable.h"
#include "table/PracticeSettings.h"

namespace daifugo::app {
namespace {

struct Options {
  bool requested = false;
  int humans = 0;
  int idleFromRound = 0;
  double takeoverAfter = 0;
};

Options& Store() {
  static Options options;
  return options;
}

// The whole text as a number from lowest to highest; none otherwise.
template <typename T>
std::optional<T> ParseInRange(std::string_view text, T lowest, T highest) {
  T value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() ||
      !(value >= lowest && value <= highest)) {
    return std::nullopt;
  }
  return value;
}

// A number of human players, 0 to 5.
std::optional<int> ParseHumans(std::string_view text) {
  return ParseInRange(text, 0, 5);
}

// A round number, 1 to 999.
std::optional<int> ParseRound(std::string_view text) {
  return ParseInRange(text, 1, 999);
}

// Seconds, 0 to 60.
std::optional<double> ParseSeconds(std::string_view text) {
  return ParseInRange(text, 0.0, 60.0);
}

// An option's value read into its place; the message in *error when it does not parse.
template <typename T, typename Parse>
void Read(std::string_view text, Parse parse, T& into, const char* message, std::string* error) {
  if (const std::optional<T> value = parse(text)) {
    into = *value;
  } else if (error) {
    *error = message;
  }
}

}  // namespace

std::vector<std::string> OnlineCommandLine::Configure(std::vector<std::string> args,
                                                      std::string* error) {
  std::vector<std::string> rest;
  bool humans = false;
  bool robotOnly = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--online") {
      Store().requested = true;
    } else if (a == "--humans" && i + 1 < args.size()) {
      humans = true;
      Read(args[++i], ParseHumans, Store().humans, "--humans needs 0 to 5", error);
    } else if (a == "--robot-idle-from-round" && i + 1 < args.size()) {
      robotOnly = true;
      Read(args[++i], ParseRound, Store().idleFromRound,
           "--robot-idle-from-round needs a round number from 1", error);
    } else if (a == "--robot-takeover-after" && i + 1 < args.size()) {
      robotOnly = true;
      Read(args[++i], ParseSeconds, Store().takeoverAfter,
           "--robot-takeover-after needs 0 to 60 seconds", error);
    } else {
      rest.push_back(a);
    }
  }
  if (humans && !Store().requested && error) *error = "--humans needs --online";
  const bool robot = std::find(rest.begin(), rest.end(), "--robot") != rest.end();
  if (robotOnly && (!Store().requested || !robot) && error) {
    *error = "the robot's online options need --online --robot";
  }
  return rest;
}

bool OnlineCommandLine::requested() {
  return Store().requested;
}

void OnlineCommandLine::TakeMatchOptions() {
  OnlineTable::Settings online;
  online.humans = Store().humans;
  online.robotIdleFromRound = Store().idleFromRound;
  online.robotTakeoverAfter = Store().takeoverAfter;
  OnlineTable::Configure(online);
}

}  // namespace daifugo::app
