/*
 * Gathers the latencies that client threads hand in under a label and turns them into a rate and
 * percentiles. Add keeps the data of the run with the most iterations, and Of sorts that data in
 * place to pick its figures. Both lock the same mutex.
 */
#include "LatencyLog.h"

#include <algorithm>

namespace daifugo::bench {

LatencyLog& LatencyLog::The() {
  static LatencyLog log;
  return log;
}

void LatencyLog::Add(const std::string& label, std::int64_t runIterations, double seconds,
                     const std::vector<double>& latenciesMs) {
  const std::lock_guard lock(mutex_);
  Case& c = cases_[label];
  // Only the longest run counts: the shorter ones only sized it.
  if (runIterations < c.runIterations) return;
  if (runIterations > c.runIterations) c = Case{runIterations, 0, {}};
  // Clients of a run overlap in time, so the longest span counts, not the sum: 4 clients of 500
  // requests over 2 s give 1000 per second.
  c.seconds = std::max(c.seconds, seconds);
  c.latenciesMs.insert(c.latenciesMs.end(), latenciesMs.begin(), latenciesMs.end());
}

LatencyLog::Figures LatencyLog::Of(const std::string& label) {
  const std::lock_guard lock(mutex_);
  Figures f;
  const auto found = cases_.find(label);
  if (found == cases_.end() || found->second.latenciesMs.empty()) return f;
  std::vector<double>& ms = found->second.latenciesMs;
  std::sort(ms.begin(), ms.end());
  const auto at = [&ms](double q) {
    return ms[std::min(ms.size() - 1,
                       static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
  };
  f.requests = ms.size();
  f.requestsPerSecond =
      found->second.seconds > 0 ? static_cast<double>(ms.size()) / found->second.seconds : 0;
  f.p50Ms = at(0.50);
  f.p99Ms = at(0.99);
  f.maxMs = ms.back();
  return f;
}

}  // namespace daifugo::bench
