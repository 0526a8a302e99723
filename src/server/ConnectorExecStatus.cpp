#include "server/ConnectorExecStatus.h"

#include "server/AppServerData.h"

namespace daifugo {

engine::Task ConnectorExecStatus::Connect(std::string nickname) {
  engine::Task request = AppServerConnector::Connect(
      "exec_status",
      [nickname](MessagePackData& form) {
        MessagePackData game;
        game.Set("nickname", nickname);
        form.Set("game", game);
      },
      // Read also for a refusal: the server always sends the name it keeps.
      [](const MessagePackData& answer) {
        AppServerData::instance().ParseResponseUserName(answer);
      },
      nullptr);
  co_await request;
}

}  // namespace daifugo
