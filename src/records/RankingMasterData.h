#pragma once
// One ranking as the game server defines it: its id, title and description, its period and,
// for an event ranking, the one rule whose rounds it counts.

#include <optional>
#include <string>

#include "rules/DfRule.h"
#include "server/MessagePackData.h"

namespace daifugo {

struct RankingMasterData {
  // The start of a ranking without "start_time" (an all-time ranking) and the end of one
  // without "end_time".
  static DateTime Earliest();
  static DateTime Latest();

  std::string rankingId;
  std::string name;
  std::string detail;
  DateTime startTime = Earliest();
  DateTime endTime = Latest();
  std::string ruleString;      // "" for the free-rule ranking
  std::optional<DfRule> rule;  // parsed from ruleString

  // One value of the "ranking_master" map; a missing required key or a bad date or rule
  // throws to the answer's reader.
  static RankingMasterData Parse(const MessagePackData& value);

  // startTime <= now < endTime, on the device's local clock.
  bool isOpen() const;
  bool isOpen(DateTime now) const { return startTime <= now && now < endTime; }
  bool hasRule() const { return !ruleString.empty(); }
  bool isAllTime() const { return startTime == Earliest(); }
};

}  // namespace daifugo
