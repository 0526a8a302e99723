/*
 * Sends the push token it is given to the game server as one form field, and lets AppServerData
 * take the registered token from the answer.
 */
#include "screens/push/ConnectorExecRegistPN.h"

#include "server/AppServerData.h"

namespace daifugo {

engine::Task ConnectorExecRegistPN::Connect(std::string token) {
  engine::Task request = AppServerConnector::Connect(
      "exec_regist_pn",
      [token = std::move(token)](MessagePackData& form) { form.Set("token", token); },
      [](const MessagePackData& answer) { AppServerData::instance().ParseResponsePNToken(answer); },
      nullptr);
  co_await request;
}

}  // namespace daifugo
