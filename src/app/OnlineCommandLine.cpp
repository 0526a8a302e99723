/*
 * Reads the online options into one static store, checks that they fit together and hands the
 * table its share. AddOptions must come first, since it binds the parser to the store and sets the
 * option pointers that Configure dereferences. Once the line is parsed, Configure reports a bad
 * combination and TakeMatchOptions copies the values to OnlineTable.
 */
#include "app/OnlineCommandLine.h"

#include "app/MatchCommandLine.h"
#include "cli/NumberIn.h"
#include "table/OnlineTable.h"

namespace daifugo::app {
namespace {

constexpr const char* kGroup = "Online (with --online)";

struct Options {
  bool requested = false;
  int idleFromRound = 0;
  double takeoverAfter = 0;
  CLI::Option* idleOption = nullptr;
  CLI::Option* takeoverOption = nullptr;
};

// The parser keeps references to these fields, so they have to outlive AddOptions.
Options& Store() {
  static Options options;
  return options;
}

}  // namespace

void OnlineCommandLine::AddOptions(CLI::App& app) {
  Options& o = Store();
  // Reset before binding: values from an earlier parse are dropped, and the option pointers
  // cleared here are set again below.
  o = Options{};
  app.add_flag("--online", o.requested,
               "join an online room of the mode at random (after a restart: the room of the "
               "unfinished game) and play there")
      ->group(kGroup);
  o.idleOption = app.add_option("--robot-idle-from-round", o.idleFromRound,
                                "with --robot: from round N on the robot touches nothing, so "
                                "the inactivity watchdog disconnects it (the app ends with 1 "
                                "on the error scene instead of asking for the game back)")
                     ->transform(cli::NumberIn<int>(1, 999))
                     ->group(kGroup);
  o.takeoverOption = app.add_option("--robot-takeover-after", o.takeoverAfter,
                                    "with --robot: a spectator's robot answers the question "
                                    "whether it takes a computer seat after S seconds of game "
                                    "time")
                         ->transform(cli::NumberIn<double>(0, 60))
                         ->group(kGroup);
}

std::string OnlineCommandLine::Configure() {
  const Options& o = Store();
  // Counts occurrences instead of comparing values, so an explicit --robot-takeover-after 0 is
  // still seen as given although 0 is also the default.
  const bool robotOnly = o.idleOption->count() > 0 || o.takeoverOption->count() > 0;
  if (MatchCommandLine::values().humans && !o.requested) return "--humans needs --online";
  if (robotOnly && (!o.requested || !MatchCommandLine::values().robot)) {
    return "the robot's online options need --online --robot";
  }
  return {};
}

bool OnlineCommandLine::requested() {
  return Store().requested;
}

void OnlineCommandLine::TakeMatchOptions() {
  OnlineTable::Settings online;
  online.humans = MatchCommandLine::values().humans.value_or(0);
  // Stays 0 unless the option was given, as its range starts at 1; RobotErrorWatch reads 0 as a
  // robot that was not left idle.
  online.robotIdleFromRound = Store().idleFromRound;
  online.robotTakeoverAfter = Store().takeoverAfter;
  OnlineTable::Configure(online);
}

}  // namespace daifugo::app
