#pragma once
// One line per request for a test run to read back (test switch "test.log_requests"): the
// action and the fields that say what was asked, never the device's block, codes or tokens.
//   request get_ranking ranking_id=free_202612 player_type=0 record_num=6
// Texts keep printable ASCII only; an action log is given by its length ("action_bytes").

#include <string>
#include <string_view>

#include "RequestBody.h"

namespace daifugo::gameserver {

class RequestLog {
 public:
  RequestLog() = delete;
  static std::string Line(std::string_view action, const RequestBody& body);
  // Writes the line to standard output, whole, among the lines of other workers.
  static void Write(std::string_view action, const RequestBody& body);
};

}  // namespace daifugo::gameserver
