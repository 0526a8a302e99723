#pragma once
// "get_inherit_code": issues (or fetches) the account's transfer code into the account record.

#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorGetInheritCode : public AppServerConnector {
 public:
  engine::Task Connect();
};

}  // namespace daifugo
