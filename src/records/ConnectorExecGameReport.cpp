#include "records/ConnectorExecGameReport.h"

#include <stdexcept>

#include "records/LogManager.h"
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
  throw std::runtime_error("unknown mode=" + std::to_string(static_cast<int>(mode)));
}

engine::Task ConnectorExecGameReport::Connect(services::LobbyMode mode, std::string gameId,
                                              std::string ruleString) {
  const std::int32_t gameMode = GameModeNumber(mode);
  auto form = [gameMode, gameId, ruleString](MessagePackData& data) {
    const auto& log = LogManager::instance().GetLog();
    data.Set("game_mode", gameMode);
    data.Set("game_id", gameId);
    data.Set("round_cnt", log ? log->roundCount : 0);
    data.Set("rule", ruleString);
    if (log) {
      data.Set("action_date", RecordTime::ReportDate(log->createDate));
      data.Set("action", log->log);
    }
  };
  auto finish = [this] {
    if (isResultOk()) LogManager::instance().ClearLog();
  };
  engine::Task request = AppServerConnector::Connect("exec_game_report", form, nullptr, finish);
  co_await request;
}

}  // namespace daifugo
