/*
 * Builds the upload that reports a game from its mode, id, rule and, when there is one, its action
 * log. An unknown mode throws out of Upload before anything is returned.
 */
#include "records/ConnectorExecGameReport.h"

#include <stdexcept>

#include "records/RecordTime.h"

namespace daifugo {

std::int32_t ConnectorExecGameReport::GameModeNumber(services::LobbyMode mode) {
  switch (mode) {
    case services::LobbyMode::Zenkoku:
      return 1;
    case services::LobbyMode::Password:
      return 2;
    case services::LobbyMode::Friends:
      return 3;
    case services::LobbyMode::Standalone:
      return 4;
  }
  // The switch has no default, so a value outside the enumerators, such as one cast from a number,
  // ends up here.
  throw std::runtime_error("unknown mode=" + std::to_string(static_cast<int>(mode)));
}

PendingUpload ConnectorExecGameReport::Upload(services::LobbyMode mode, const std::string& gameId,
                                              const std::string& ruleString, const ActionLog* log) {
  PendingUpload upload;
  upload.action = std::string(kAction);
  // Reusing the log's id ties repeated uploads of one log together; a missing log or an empty id
  // gets a new one.
  upload.uploadId =
      log != nullptr && !log->reportId.empty() ? log->reportId : PendingUpload::NewId();
  upload.SetNumber("game_mode", GameModeNumber(mode));
  upload.SetText("game_id", gameId);
  upload.SetNumber("round_cnt", log != nullptr ? log->roundCount : 0);
  upload.SetText("rule", ruleString);
  if (log != nullptr) {
    upload.SetText("action_date", RecordTime::ReportDate(log->createDate));
    upload.SetText("action", log->log);
  }
  return upload;
}

}  // namespace daifugo
