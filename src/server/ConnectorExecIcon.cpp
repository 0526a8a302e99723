/*
 * Uploads and removal share one request: Send posts the bytes, empty for a removal, and carries
 * the status the own icon gets if the server agrees. The account data changes only in OnFinish, so
 * a refusal leaves it alone.
 */
#include "server/ConnectorExecIcon.h"

#include <string>
#include <vector>

#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/PreferenceValueBool.h"

namespace daifugo {

engine::Task ConnectorExecIcon::Connect(std::span<const std::uint8_t> icon) {
  engine::Task send =
      Send(std::vector<std::uint8_t>(icon.begin(), icon.end()), AppServerData::IconStatus::Pending);
  co_await send;
}

engine::Task ConnectorExecIcon::ConnectReset() {
  engine::Task send = Send({}, AppServerData::IconStatus::None);
  co_await send;
}

engine::Task ConnectorExecIcon::Send(std::vector<std::uint8_t> icon,
                                     AppServerData::IconStatus after) {
  engine::Task request = AppServerConnector::Connect(
      "exec_icon", [icon = std::move(icon)](MessagePackData& form) { form.SetBytes("icon", icon); },
      nullptr,
      [this, after] {
        // A completed exchange can still carry a refusal, so the result is checked before anything
        // is stored. The callback uses this: the connector must outlive the request.
        if (isResultOk()) OnFinish(after);
      });
  co_await request;
}

// Clears the bad-icon block and the stored notice flag along with setting the status, so nothing
// noted about the former icon carries over to the new state.
void ConnectorExecIcon::OnFinish(AppServerData::IconStatus iconStatus) {
  AppServerData& data = AppServerData::instance();
  data.SetBlockIconIfBad(false);
  data.SetIconStatus(iconStatus);
  PreferenceValueBool noticeShown(std::string(PreferenceKeys::kRejectedIconNoticeShown), false,
                                  true);
  noticeShown.value(false);
}

}  // namespace daifugo
