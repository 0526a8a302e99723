#pragma once
// The rankings the server keeps, from its settings ("ranking.<id>.<field>"): each ranking
// counts every nationwide round (no rule) or only rounds under one rule, per calendar month,
// for all time, or both. At a given time it gives the ranking masters the client sees: one
// per month for the current and the two months before, and one for all time.
//
// Fields: name, detail, rule (a rule string; empty for every rule), period ("monthly",
// "total" or "both"), start and end (date texts bounding an event). Without any ranking
// setting there are two: "free" (every rule, both periods) and "event" (the default rule,
// monthly).

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "wire/GameServerDate.h"
#include "wire/ProtocolValue.h"

namespace daifugo::gameserver {

using engine::net::wire::DateTime;
using engine::net::wire::ProtocolValue;

class RankingCatalog {
 public:
  struct Master {
    std::string rankingId;
    std::string name;
    std::string detail;
    std::optional<DateTime> startTime;  // none: all time
    std::optional<DateTime> endTime;    // none: open-ended
    std::string rule;

    bool IsOpen(DateTime now) const {
      return (!startTime || *startTime <= now) && (!endTime || now < *endTime);
    }
  };

  // The rule string of the default rule, the default event ranking's rule.
  static constexpr const char* kDefaultRule = "ATYMPKsKTkA8IAnBEcEA";

  // Fails (returns nothing, *error set) on an unknown field, period or date.
  static std::optional<RankingCatalog> FromSettings(const std::map<std::string, std::string>& s,
                                                    std::string* error);

  // The masters at that local date-time, in the order of the rankings' ids.
  std::vector<Master> MastersAt(DateTime localNow) const;
  // The "ranking_master" block of those masters.
  static ProtocolValue Block(const std::vector<Master>& masters);

 private:
  struct Ranking {
    std::string id;
    std::string name;
    std::string detail;
    std::string rule;
    bool monthly = true;
    bool total = false;
    std::optional<DateTime> start;
    std::optional<DateTime> end;
  };
  bool Apply(Ranking& ranking, const std::string& field, const std::string& value);
  void AddMonthly(const Ranking& r, DateTime localNow, std::vector<Master>& out) const;

  std::vector<Ranking> rankings_;
};

}  // namespace daifugo::gameserver
