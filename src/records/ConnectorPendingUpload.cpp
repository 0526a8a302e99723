/*
 * Sends an owed upload and tells afterwards whether the server turned it down.
 */
#include "records/ConnectorPendingUpload.h"

#include "records/RankingManager.h"

namespace daifugo {

engine::Task ConnectorPendingUpload::Connect(const PendingUpload& upload,
                                             std::function<void()> onFinish) {
  auto form = [upload](MessagePackData& data) { upload.Form(data); };
  auto parse = [](const MessagePackData& answer) {
    RankingManager::ParseResponseMasterIfAny(answer);
  };
  engine::Task request =
      AppServerConnector::Connect(upload.action, form, parse, std::move(onFinish));
  co_await request;
}

// The order matters: a positive versionUp() rules out a refusal whatever the error status. After
// that, status Error refuses, and so does a bad result without an error; other statuses do not.
bool ConnectorPendingUpload::refused() const {
  if (versionUp() > 0) return false;
  if (errorStatus() == ErrorStatus::Error) return true;
  return errorStatus() == ErrorStatus::None && !isResultOk();
}

}  // namespace daifugo
