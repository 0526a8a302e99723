#include "services/AbsentRecords.h"

#include "services/AbsentReader.h"

namespace daifugo::services {

void AbsentRecords::HistoryClear() {
  AbsentReader::ReportHook("history clear");
}

}  // namespace daifugo::services
