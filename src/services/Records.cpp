/*
 * Gives the ranking-master hook a body that leaves the answer unread and reports it.
 */
#include "services/Records.h"

#include "services/AbsentReader.h"

namespace daifugo::services {

void Records::RankingParseResponseMaster(const MessagePackData&) {
  AbsentReader::Report("ranking masters");
}

}  // namespace daifugo::services
