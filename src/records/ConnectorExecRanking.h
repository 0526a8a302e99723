#pragma once
// "exec_ranking": the points of one nationwide round under the room's rule, sent as an owed
// upload (kept on disk until the server has taken it).

#include <cstdint>
#include <string>
#include <string_view>

#include "records/ConnectorPendingUpload.h"

namespace daifugo {

class ConnectorExecRanking : public ConnectorPendingUpload {
 public:
  static constexpr std::string_view kAction = "exec_ranking";

  // The upload of a round's points: "rule" and "score", under a fresh id.
  static PendingUpload Upload(const std::string& ruleString, std::int32_t pointAdd);
};

}  // namespace daifugo
