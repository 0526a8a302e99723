/*
 * Builds a ranking from one server map and supplies the two extreme dates that stand in for a
 * missing start or end, so isOpen needs no special case.
 */
#include "records/RankingMasterData.h"

#include <chrono>

#include "server/DeviceClock.h"
#include "services/OnlinePlay.h"
#include "services/Services.h"

namespace daifugo {

DateTime RankingMasterData::Earliest() {
  using namespace std::chrono;
  return DateTime(sys_days(year(1) / January / 1));
}

DateTime RankingMasterData::Latest() {
  using namespace std::chrono;
  // The last millisecond of 31 December 9999: midnight of that day plus one day, less one
  // millisecond.
  return DateTime(sys_days(year(9999) / December / 31)) + days(1) - milliseconds(1);
}

RankingMasterData RankingMasterData::Parse(const MessagePackData& value) {
  RankingMasterData master;
  master.rankingId = value.GetString("ranking_id");
  master.name = value.GetString("name");
  master.detail = value.GetString("ditail");
  master.startTime = value.GetDateIf("start_time", Earliest());
  master.endTime = value.GetDateIf("end_time", Latest());
  master.ruleString = value.GetStringIf("rule", "");
  // Needs ruleString set first, because hasRule tests it; without a rule text, rule stays nullopt.
  if (master.hasRule()) master.rule = services::Services::Online().CreateRule(master.ruleString);
  return master;
}

bool RankingMasterData::isOpen() const {
  return isOpen(DeviceClock::LocalNow());
}

}  // namespace daifugo
