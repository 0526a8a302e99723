#pragma once
// "exec_game_report": the game's mode, id, rule and round count with the action log; the log
// is cleared once the server has accepted it, and kept for the next report otherwise.

#include <string>

#include "server/AppServerConnector.h"
#include "services/LobbyMode.h"

namespace daifugo {

class ConnectorExecGameReport : public AppServerConnector {
 public:
  engine::Task Connect(services::LobbyMode mode, std::string gameId, std::string ruleString);

  // The protocol's number of a lobby mode; an unknown mode throws "unknown mode=N".
  static std::int32_t GameModeNumber(services::LobbyMode mode);
};

}  // namespace daifugo
