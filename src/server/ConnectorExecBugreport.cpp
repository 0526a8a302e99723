#include "server/ConnectorExecBugreport.h"

#include <memory>
#include <string>

#include "server/BugReporter.h"
#include "server/ClientDevice.h"

namespace daifugo {

engine::Task ConnectorExecBugreport::Connect() {
  auto sent = std::make_shared<std::string>();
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
  co_await request;
}

}  // namespace daifugo
