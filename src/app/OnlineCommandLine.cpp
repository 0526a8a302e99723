#include "app/OnlineCommandLine.h"

#include <charconv>
#include <optional>

#include "online/RPCManager.h"
#include "table/GameControl.h"
#include "table/OnlineTable.h"
#include "table/PracticeSettings.h"

namespace daifugo::app {
namespace {

struct Options {
  bool requested = false;
  services::LobbyMode mode = services::LobbyMode::Zenkoku;
  int humans = 0;
};

Options& Store() {
  static Options options;
  return options;
}

std::optional<int> ParseSmall(std::string_view text, int max) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > max) {
    return std::nullopt;
  }
  return value;
}

std::optional<services::LobbyMode> ParseMode(std::string_view text) {
  if (text == "Zenkoku") return services::LobbyMode::Zenkoku;
  if (text == "Friends") return services::LobbyMode::Friends;
  if (text == "Password") return services::LobbyMode::Password;
  return std::nullopt;
}

// "host:port" with a port 1..65535.
std::optional<engine::net::NetSettings> ParseRelay(std::string_view text) {
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::optional<int> port = ParseSmall(text.substr(colon + 1), 65535);
  if (!port || *port == 0) return std::nullopt;
  engine::net::NetSettings settings;
  settings.host = std::string(text.substr(0, colon));
  settings.port = static_cast<std::uint16_t>(*port);
  return settings;
}

// Applies one option with a value; the error text, or "" when it is accepted.
std::string Apply(std::string_view name, std::string_view value) {
  Options& o = Store();
  if (name == "--relay") {
    const std::optional<engine::net::NetSettings> relay = ParseRelay(value);
    if (!relay) return "--relay needs HOST:PORT";
    RPCManager::SetNetSettings(*relay);
  } else if (name == "--mode") {
    const std::optional<services::LobbyMode> mode = ParseMode(value);
    if (!mode) return "--mode needs Zenkoku, Friends or Password";
    o.mode = *mode;
  } else {
    const std::optional<int> humans = ParseSmall(value, 5);
    if (!humans) return "--humans needs 0 to 5";
    o.humans = *humans;
  }
  return "";
}

}  // namespace

std::vector<std::string> OnlineCommandLine::Configure(std::vector<std::string> args,
                                                      std::string* error) {
  std::vector<std::string> rest;
  bool any = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--online") {
      Store().requested = true;
    } else if ((a == "--relay" || a == "--mode" || a == "--humans") && i + 1 < args.size()) {
      const std::string problem = Apply(a, args[++i]);
      if (!problem.empty() && error) *error = problem;
      any = true;
    } else {
      rest.push_back(a);
    }
  }
  if (any && !Store().requested && error) *error = "the online options need --online";
  return rest;
}

bool OnlineCommandLine::requested() {
  return Store().requested;
}

services::LobbyMode OnlineCommandLine::mode() {
  return Store().mode;
}

void OnlineCommandLine::TakeMatchOptions(table::PracticeSettings& settings) {
  settings.players = settings.rule.playerNum;
  OnlineTable::Settings online;
  online.enabled = true;
  online.humans = Store().humans;
  online.robot = settings.autoPlay;
  online.rounds = settings.rounds;
  OnlineTable::Configure(online);
  // The table leaves the room itself; the practice match's own end never comes.
  settings.quitAtEnd = false;
}

}  // namespace daifugo::app
