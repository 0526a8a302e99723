/*
 * Sends the enum's number as check_type, 1 for Icon and 2 for Name, so the enum values are part of
 * the protocol and must stay as they are.
 */
#include "server/ConnectorGetCanChangeStatus.h"

namespace daifugo {

engine::Task ConnectorGetCanChangeStatus::Connect(CheckType checkType) {
  engine::Task request = AppServerConnector::Connect(
      "get_can_change_status",
      [checkType](MessagePackData& form) {
        form.Set("check_type", static_cast<std::int32_t>(checkType));
      },
      nullptr, nullptr);
  co_await request;
}

}  // namespace daifugo
