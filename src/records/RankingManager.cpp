/*
 * Keeps the list of rankings taken from the server's answers and looks them up by kind, period and
 * clock time. An answer that carries masters replaces the whole list and drops the remembered
 * event, which is an index into that list. Lookups hand out pointers into the same list, so a
 * caller must not keep one past the next replacement. Overloads without a time read the device's
 * local clock and pass it on. Fetching rows and reporting points are coroutines that work through
 * a request component and the upload queue.
 */
#include "records/RankingManager.h"

#include <chrono>
#include <memory>
#include <stdexcept>

#include "records/ConnectorExecRanking.h"
#include "records/ConnectorGetRanking.h"
#include "records/PendingUploads.h"
#include "server/DeviceClock.h"

namespace daifugo {
namespace {

using namespace std::chrono;

year_month YearMonth(DateTime time) {
  const year_month_day date{floor<days>(time)};
  return date.year() / date.month();
}

// Comparing the two booleans covers both kinds: Event needs a master with a rule, Free one
// without.
bool KindMatches(const RankingMasterData& master, RankingManager::RuleType ruleType) {
  return (ruleType == RankingManager::RuleType::Event) == master.hasRule();
}

}  // namespace

void RankingManager::ParseResponseMaster(const MessagePackData& response) {
  if (!response.ContainsKey("ranking_master")) return;
  const MessagePackData map = response.GetData("ranking_master");
  // Built aside first, so a Parse that throws leaves the old masters and the event index as they
  // were.
  std::vector<RankingMasterData> next;
  for (const auto& [key, value] : map.entries()) {
    next.push_back(RankingMasterData::Parse(MessagePackData(value)));
  }
  masters = std::move(next);
  eventIndex_.reset();
}

void RankingManager::ParseResponseMasterIfAny(const MessagePackData& response) {
  if (RankingManager* manager = instance()) manager->ParseResponseMaster(response);
}

const RankingMasterData* RankingManager::eventMaster() {
  return eventMaster(DeviceClock::LocalNow());
}

const RankingMasterData* RankingManager::eventMaster(DateTime now) {
  // The remembered index is tested against the size and the clock each time, so an event that has
  // ended is dropped and the list searched again.
  if (eventIndex_ && *eventIndex_ < masters.size() && masters[*eventIndex_].isOpen(now)) {
    return &masters[*eventIndex_];
  }
  eventIndex_.reset();
  for (std::size_t i = 0; i < masters.size(); ++i) {
    if (masters[i].hasRule() && masters[i].isOpen(now)) {
      eventIndex_ = i;
      return &masters[i];
    }
  }
  return nullptr;
}

bool RankingManager::IsEventRule(std::string_view ruleString) {
  if (ruleString.empty()) return false;
  const RankingMasterData* event = eventMaster();
  return event != nullptr && !event->ruleString.empty() && event->ruleString == ruleString;
}

bool RankingManager::MatchesPeriod(const RankingMasterData& master, TimeType timeType,
                                   DateTime now) {
  // Only year and month count, and the subtraction carries over the year: with now in January
  // 2024, LastMonth is December 2023 and TwoMonthBefore is November 2023.
  const year_month current = YearMonth(now);
  switch (timeType) {
    case TimeType::CurrentMonth:
      return !master.isAllTime() && YearMonth(master.startTime) == current;
    case TimeType::LastMonth:
      return !master.isAllTime() && YearMonth(master.startTime) == current - months(1);
    case TimeType::TwoMonthBefore:
      return !master.isAllTime() && YearMonth(master.startTime) == current - months(2);
    case TimeType::Total:
      return master.isAllTime();
  }
  // Reached only by a value outside the four enumerators, since each case above returns.
  throw std::invalid_argument("unsupport timeType=" + std::to_string(static_cast<int>(timeType)));
}

const RankingMasterData* RankingManager::GetRankingMaster(RuleType ruleType,
                                                          TimeType timeType) const {
  return GetRankingMaster(ruleType, timeType, DeviceClock::LocalNow());
}

const RankingMasterData* RankingManager::GetRankingMaster(RuleType ruleType, TimeType timeType,
                                                          DateTime now) const {
  // Asked once up front, so an unknown period fails even with no masters.
  MatchesPeriod(RankingMasterData(), timeType, now);
  for (const RankingMasterData& master : masters) {
    if (KindMatches(master, ruleType) && MatchesPeriod(master, timeType, now)) return &master;
  }
  return nullptr;
}

RankingManager::DataType RankingManager::GetRankingDataType(const RankingMasterData& master) {
  return GetRankingDataType(master, DeviceClock::LocalNow());
}

RankingManager::DataType RankingManager::GetRankingDataType(const RankingMasterData& master,
                                                            DateTime now) {
  const RuleType ruleType = master.hasRule() ? RuleType::Event : RuleType::Free;
  // A master fits at most one of these periods, so their order does not change the result. With
  // now in May 2024, a start in April gives LastMonth and a start in March gives nullopt.
  for (TimeType timeType : {TimeType::Total, TimeType::CurrentMonth, TimeType::LastMonth}) {
    if (MatchesPeriod(master, timeType, now)) return {ruleType, timeType};
  }
  return {ruleType, std::nullopt};
}

engine::Task RankingManager::LoadRanking(RankingMasterData master, FilteringType filteringType,
                                         int dataNum,
                                         std::function<void(const RankingData&)> onLoad) {
  // Shared with the callback, so the data lives as long as either side needs it. The master is
  // taken by value, so a replaced list cannot affect a running fetch.
  auto rankingData = std::make_shared<RankingData>();
  rankingData->master = std::move(master);
  auto* request = object().AddComponent<ConnectorGetRanking>();
  engine::Task fetch = request->Connect(rankingData, filteringType == FilteringType::Friend,
                                        dataNum, [rankingData, onLoad = std::move(onLoad)] {
                                          if (onLoad) onLoad(*rankingData);
                                        });
  co_await fetch;
  // The request component is removed only after the fetch it started has been awaited.
  engine::Object::Destroy(request);
}

engine::Task RankingManager::ReportScore(std::string ruleString, std::int32_t pointAdd,
                                         std::function<void()> onResult) {
  PendingUploads* uploads = PendingUploads::instance();
  // Without an upload queue nothing is stored and onResult is not called.
  if (uploads == nullptr) co_return;
  // Queued before Flush is called, so that the new entry is there for this flush.
  uploads->Put(ConnectorExecRanking::Upload(ruleString, pointAdd), false, std::move(onResult));
  engine::Task flush = uploads->Flush();
  co_await flush;
}

}  // namespace daifugo
