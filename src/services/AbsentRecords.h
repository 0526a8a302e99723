#pragma once
// The records in force while no match records are installed: the interface's safe answers,
// and a log line for each duty that cannot be done.

#include "services/Records.h"

namespace daifugo::services {

class AbsentRecords : public Records {
 public:
  void HistoryClear() override;
};

}  // namespace daifugo::services
