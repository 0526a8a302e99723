#pragma once
// "exec_icon": uploads the user's own icon (PNG bytes) or removes it (empty bytes). On full
// success the own icon waits for review (Pending) after an upload, or is None after a removal.

#include <cstdint>
#include <span>

#include "server/AppServerConnector.h"
#include "server/AppServerData.h"

namespace daifugo {

class ConnectorExecIcon : public AppServerConnector {
 public:
  engine::Task Connect(std::span<const std::uint8_t> icon);
  engine::Task ConnectReset();

  static void OnFinish(AppServerData::IconStatus iconStatus);

 private:
  engine::Task Send(std::vector<std::uint8_t> icon, AppServerData::IconStatus after);
};

}  // namespace daifugo
