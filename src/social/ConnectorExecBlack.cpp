/*
 * Fills the form for one block or unblock request and waits for it to end. The answer goes to
 * BlockListManager::ParseResponse, so a caller finds the outcome in that list and not in a return
 * value.
 */
#include "social/ConnectorExecBlack.h"

#include "social/BlockListManager.h"

namespace daifugo {

engine::Task ConnectorExecBlack::Connect(Status status, std::string targetUserId, Reason reason,
                                         std::string gameId) {
  engine::Task request = AppServerConnector::Connect(
      "exec_black",
      [=](MessagePackData& form) {
        form.Set("target_user_id", targetUserId);
        form.Set("status", static_cast<std::int32_t>(status));
        form.Set("reason", static_cast<std::int32_t>(reason));
        form.Set("game_id", gameId);
      },
      [](const MessagePackData& answer) { BlockListManager::instance()->ParseResponse(answer); },
      nullptr);
  co_await request;
}

}  // namespace daifugo
