#include "app/PracticeCommandLine.h"

#include <exception>
#include <optional>

#include "app/OnlineCommandLine.h"
#include "engine/ui/UiSystem.h"
#include "rules/RuleString.h"
#include "screens/lobby/LobbyController.h"
#include "services/LobbyMode.h"
#include "table/GameControl.h"

namespace daifugo::app {
namespace {

bool g_requested = false;
std::optional<int> g_players;

// A plain decimal number of at most nine digits.
std::optional<long> ParseCount(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool TakesValue(std::string_view a) {
  return a == "--rule" || a == "--players" || a == "--seed" || a == "--rounds" || a == "--replays";
}

// Applies one option with a value; the error text, or "" when it is accepted.
std::string Apply(std::string_view name, const std::string& value,
                  table::PracticeSettings& settings) {
  if (name == "--rule") {
    try {
      settings.rule = RuleString::Parse(value);
    } catch (const std::exception& e) {
      return std::string("--rule: ") + e.what();
    }
    return "";
  }
  if (name == "--replays") {
    settings.replaysPath = value;
    return "";
  }
  const std::optional<long> n = ParseCount(value);
  if (!n) return std::string(name) + " needs a number";
  if (name == "--players") {
    if (*n < 2 || *n > 5) return "--players needs 2 to 5";
    g_players = static_cast<int>(*n);
  } else if (name == "--seed") {
    settings.seed = static_cast<uint64_t>(*n);
  } else {
    settings.rounds = static_cast<int>(*n);
  }
  return "";
}

}  // namespace

std::vector<std::string> PracticeCommandLine::Configure(std::vector<std::string> args,
                                                        std::string* error) {
  table::PracticeSettings settings;
  std::vector<std::string> rest;
  bool any = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--practice") {
      g_requested = true;
    } else if (a == "--robot") {
      settings.robot = true;
      settings.quitAtEnd = true;
      any = true;
    } else if (TakesValue(a) && i + 1 < args.size()) {
      const std::string problem = Apply(a, args[++i], settings);
      if (!problem.empty() && error) *error = problem;
      any = true;
    } else {
      rest.push_back(a);
    }
  }
  const bool online = OnlineCommandLine::requested();
  if (any && !g_requested && !online && error) *error = "the match options need --practice";
  if (online) OnlineCommandLine::TakeMatchOptions();
  if (g_requested) {
    // The practice lobby starts the match as its start button does, with the chosen rule.
    DfRule rule = settings.rule;
    if (g_players) rule.playerNum = *g_players;
    lobby::LobbyController::SetMode(services::LobbyMode::Standalone);
    lobby::LobbyController::RequestStart(rule);
  }
  if (g_requested || online) GameControl::Configure(std::move(settings));
  return rest;
}

void PracticeCommandLine::PrepareHeadless(engine::ui::UiSystem& ui) {
  if (g_requested || OnlineCommandLine::requested()) ui.SetRenderEachFrame(false);
}

bool PracticeCommandLine::requested() {
  return g_requested;
}

}  // namespace daifugo::app
