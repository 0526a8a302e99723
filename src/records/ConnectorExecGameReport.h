#pragma once
// "exec_game_report": the game's mode, id, rule and round count with the action log, sent as
// an owed upload under the log's own id, so that a log sent again is stored once.

#include <cstdint>
#include <string>
#include <string_view>

#include "records/ConnectorPendingUpload.h"
#include "records/LogManager.h"
#include "services/LobbyMode.h"

namespace daifugo {

class ConnectorExecGameReport : public ConnectorPendingUpload {
 public:
  static constexpr std::string_view kAction = "exec_game_report";

  // The report's upload; "action_date" and "action" only with a log. Without a log the
  // upload has a fresh id. An unknown mode throws "unknown mode=N".
  static PendingUpload Upload(services::LobbyMode mode, const std::string& gameId,
                              const std::string& ruleString, const ActionLog* log);

  // The protocol's number of a lobby mode; an unknown mode throws "unknown mode=N".
  static std::int32_t GameModeNumber(services::LobbyMode mode);
};

}  // namespace daifugo
