#pragma once
// The table of networked calls in force while the app has installed none (every call reported and
// dropped): the interface's safe answers, and a log line for each duty that cannot be done. Test
// fakes derive from it and override what they need.

#include "services/CallTable.h"

namespace daifugo::services {

class AbsentCallTable : public CallTable {
 public:
  void Receive(const engine::net::NetCall& call) override;
};

}  // namespace daifugo::services
