#pragma once
// "get_can_change_status": may the user change the icon or the name now. The caller reads
// isResultOk and resultText.

#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorGetCanChangeStatus : public AppServerConnector {
 public:
  enum class CheckType { Icon = 1, Name = 2 };
  engine::Task Connect(CheckType checkType);
};

}  // namespace daifugo
