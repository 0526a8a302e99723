/*
 * Asks the game server to drop the push token, with no form fields, and lets AppServerData take
 * the token from the answer.
 */
#include "screens/push/ConnectorExecUnregistPN.h"

#include "server/AppServerData.h"

namespace daifugo {

engine::Task ConnectorExecUnregistPN::Connect() {
  engine::Task request = AppServerConnector::Connect(
      "exec_unregist_pn", nullptr,
      [](const MessagePackData& answer) { AppServerData::instance().ParseResponsePNToken(answer); },
      nullptr);
  co_await request;
}

}  // namespace daifugo
