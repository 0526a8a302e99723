/*
 * Passes the shared command line to each concern, first to declare options and then to apply them.
 */
#include "app/ClientCommandLine.h"

#include "app/DeviceCommandLine.h"
#include "app/LobbyCommandLine.h"
#include "app/MatchCommandLine.h"
#include "app/OnlineCommandLine.h"
#include "app/PracticeCommandLine.h"
#include "app/RobotCommandLine.h"
#include "app/SceneCommandLine.h"

namespace daifugo::app {

void ClientCommandLine::AddOptions(CLI::App& app) {
  DeviceCommandLine::AddOptions(app);
  PracticeCommandLine::AddOptions(app);
  MatchCommandLine::AddOptions(app);
  RobotCommandLine::AddOptions(app);
  OnlineCommandLine::AddOptions(app);
  // The lobby has no Configure step: its options act while the line is parsed, and its Install
  // does the rest.
  LobbyCommandLine::AddOptions(app);
  SceneCommandLine::AddOptions(app);
}

std::string ClientCommandLine::Configure(bool serverNamed) {
  // Must come first, because it fills the match values the later steps claim from.
  MatchCommandLine::Configure();
  // The robot's scenario claims its match options before the practice and online starts.
  for (std::string problem : {DeviceCommandLine::Configure(), RobotCommandLine::Configure(),
                              OnlineCommandLine::Configure(), PracticeCommandLine::Configure(),
                              SceneCommandLine::Configure(serverNamed)}) {
    // The list is complete before the loop starts, so every Configure has run even when the first
    // one reports a problem.
    if (!problem.empty()) return problem;
  }
  return {};
}

}  // namespace daifugo::app
