#include "server/ConnectorExecMessage.h"

namespace daifugo {

void ConnectorExecMessage::Connect(const std::vector<AppServerData::Message>& messages) {
  std::vector<std::string> ids;
  for (const AppServerData::Message& message : messages) ids.push_back(std::to_string(message.id));
  AppServerConnector::Connect(
      "exec_message", [ids](MessagePackData& form) { form.Set("target_message_id", ids); }, nullptr,
      nullptr);
}

}  // namespace daifugo
