/*
 * Packs a round's points and its rule text into an owed upload, asking for a new id on every call.
 */
#include "records/ConnectorExecRanking.h"

namespace daifugo {

PendingUpload ConnectorExecRanking::Upload(const std::string& ruleString, std::int32_t pointAdd) {
  PendingUpload upload;
  upload.action = std::string(kAction);
  upload.uploadId = PendingUpload::NewId();
  upload.SetText("rule", ruleString);
  upload.SetNumber("score", pointAdd);
  return upload;
}

}  // namespace daifugo
