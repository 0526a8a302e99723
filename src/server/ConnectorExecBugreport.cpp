#include "server/ConnectorExecBugreport.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "server/BugReporter.h"
#include "server/ClientDevice.h"

namespace daifugo {

engine::Task ConnectorExecBugreport::Connect() {
  auto sent = std::make_shared<std::string>();
  // A plain line, not an error: an error would only add to the report it failed to send.
  SetOwnFailure([this] {
    engine::Log("bug report not sent (kept for the next try): " + errorMessage().value_or(""));
  });
  engine::Task request = AppServerConnector::Connect(
      "exec_bugreport",
      [sent](MessagePackData& form) {
        const ClientDevice device = ClientDevice::Read();
        *sent = BugReporter::instance().logBuffer();
        form.Set("os_detail", device.operatingSystem);
        form.Set("device_model", device.deviceModel);
        form.Set("stack_trace", *sent);
      },
      nullptr, [sent] { BugReporter::instance().ClearSent(*sent); });
  try {
    co_await request;
  } catch (const std::exception& e) {
    // An answer that could not be read (a portal page, say) ends the upload, not its caller.
    engine::Log(std::string("bug report not sent (kept for the next try): ") + e.what());
  }
}

}  // namespace daifugo
