#pragma once
// The request of one owed upload: its action with its fields and "upload_id". The answer's
// ranking masters, when it carries them, replace the ranking manager's.

#include <functional>

#include "records/PendingUpload.h"
#include "server/AppServerConnector.h"

namespace daifugo {

class ConnectorPendingUpload : public AppServerConnector {
 public:
  // onFinish runs after a successful exchange (the answer had no error block).
  engine::Task Connect(const PendingUpload& upload, std::function<void()> onFinish);

  // The server read the request and said no: an error block of status Error, or a result
  // that is not OK. Sending the same upload again would only be refused again.
  bool refused() const;
};

}  // namespace daifugo
