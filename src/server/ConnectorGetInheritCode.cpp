/*
 * Requests the transfer code with no form fields of its own and passes the answer straight to
 * AppServerData; the connector itself keeps no copy of the code.
 */
#include "server/ConnectorGetInheritCode.h"

#include "server/AppServerData.h"

namespace daifugo {

engine::Task ConnectorGetInheritCode::Connect() {
  engine::Task request = AppServerConnector::Connect(
      "get_inherit_code", nullptr,
      [](const MessagePackData& answer) {
        AppServerData::instance().ParseResponseInheritCode(answer);
      },
      nullptr);
  co_await request;
}

}  // namespace daifugo
