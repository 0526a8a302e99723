#pragma once
// One ranking definition as the table reads it when it reports a round's points.

#include <string>

namespace daifugo::services {

struct RankingMaster {
  std::string rankingId;
  std::string ruleString;  // empty: the ranking takes every rule
  bool isOpen = false;     // start time <= now < end time

  bool hasRule() const { return !ruleString.empty(); }
};

}  // namespace daifugo::services
