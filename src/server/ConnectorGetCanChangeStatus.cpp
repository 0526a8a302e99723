#include "server/ConnectorGetCanChangeStatus.h"

namespace daifugo {

void ConnectorGetCanChangeStatus::Connect(CheckType checkType) {
  AppServerConnector::Connect(
      "get_can_change_status",
      [checkType](MessagePackData& form) {
        form.Set("check_type", static_cast<std::int32_t>(checkType));
      },
      nullptr, nullptr);
}

}  // namespace daifugo
