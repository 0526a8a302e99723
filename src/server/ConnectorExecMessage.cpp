/*
 * Sends just the ids of the given notices, as decimal strings in one request; the local notices
 * are not changed here, and an empty list is not filtered out.
 */
#include "server/ConnectorExecMessage.h"

namespace daifugo {

engine::Task ConnectorExecMessage::Connect(std::vector<AppServerData::Message> messages) {
  std::vector<std::string> ids;
  for (const AppServerData::Message& message : messages) ids.push_back(std::to_string(message.id));
  engine::Task request = AppServerConnector::Connect(
      "exec_message", [ids](MessagePackData& form) { form.Set("target_message_id", ids); }, nullptr,
      nullptr);
  co_await request;
}

}  // namespace daifugo
