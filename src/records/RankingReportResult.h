#pragma once
// The points one game gained in one ranking.

#include <cstdint>
#include <string>

namespace daifugo {

struct RankingReportResult {
  std::string rankingId;
  std::string gameId;
  std::int32_t point = 0;

  bool operator==(const RankingReportResult&) const = default;
};

}  // namespace daifugo
