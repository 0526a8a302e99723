/*
 * Sends the transfer name and code and registers no answer or finish callback, so this connector
 * changes no account data itself; the outcome is read after the await.
 */
#include "server/ConnectorExecInherit.h"

namespace daifugo {

engine::Task ConnectorExecInherit::Connect(std::string inheritName, std::string inheritCode) {
  engine::Task request = AppServerConnector::Connect(
      "exec_inherit",
      [inheritName, inheritCode](MessagePackData& form) {
        form.Set("inherit_name", inheritName);
        form.Set("inherit_code", inheritCode);
      },
      nullptr, nullptr);
  co_await request;
}

}  // namespace daifugo
