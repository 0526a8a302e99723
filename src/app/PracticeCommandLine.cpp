/*
 * Turns the match options into the settings GameControl holds, for practice and online starts
 * alike. For practice it also sets the lobby to standalone mode and requests a start with the
 * chosen rule. AddOptions clears the flag before parsing; Configure, PrepareHeadless and requested
 * rely on the parsed result.
 */
#include "app/PracticeCommandLine.h"

#include "app/MatchCommandLine.h"
#include "app/OnlineCommandLine.h"
#include "engine/ui/UiSystem.h"
#include "rules/RuleString.h"
#include "screens/lobby/LobbyController.h"
#include "services/LobbyMode.h"
#include "table/GameControl.h"

namespace daifugo::app {
namespace {

bool g_requested = false;

// The table's settings from the match options given.
table::PracticeSettings SettingsOf(const MatchCommandLine::Values& match) {
  // Options that were not given leave the defaults of PracticeSettings in place.
  table::PracticeSettings settings;
  if (match.rule) settings.rule = RuleString::Parse(*match.rule);
  if (match.replays) settings.replaysPath = *match.replays;
  if (match.seed) settings.seed = *match.seed;
  if (match.rounds) settings.rounds = *match.rounds;
  settings.robot = match.robot;
  settings.quitAtEnd = match.robot;
  return settings;
}

}  // namespace

void PracticeCommandLine::AddOptions(CLI::App& app) {
  g_requested = false;
  app.add_flag("--practice", g_requested, "start a practice match against computer players")
      ->group("Match (with --practice, --online or --robot-scenario)");
}

std::string PracticeCommandLine::Configure() {
  const MatchCommandLine::Values& match = MatchCommandLine::values();
  const bool online = OnlineCommandLine::requested();
  // Either kind of start makes the match options meaningful; they are refused only when both are
  // absent.
  if (MatchCommandLine::anyTableOptionGiven() && !g_requested && !online) {
    return "the match options need --practice";
  }
  table::PracticeSettings settings = SettingsOf(match);
  if (online) OnlineCommandLine::TakeMatchOptions();
  if (g_requested) {
    // The practice lobby starts the match as its start button does, with the chosen rule.
    DfRule rule = settings.rule;
    if (match.players) rule.playerNum = *match.players;
    lobby::LobbyController::SetMode(services::LobbyMode::Standalone);
    lobby::LobbyController::RequestStart(rule);
  }
  // An online start needs this too: OnlineEntry takes its rule and the robot flag from these
  // settings. The move comes last, after the other uses of settings.
  if (g_requested || online) GameControl::Configure(std::move(settings));
  return {};
}

void PracticeCommandLine::PrepareHeadless(engine::ui::UiSystem& ui) {
  if (g_requested || OnlineCommandLine::requested()) ui.SetRenderEachFrame(false);
}

bool PracticeCommandLine::requested() {
  return g_requested;
}

}  // namespace daifugo::app
