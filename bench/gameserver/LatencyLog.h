#pragma once
// The figures the HTTP benchmarks print at the end: for each labelled case, the requests per
// second and the latency percentiles over every client's requests of its final (longest)
// run. Safe from the benchmark's threads.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace daifugo::bench {

class LatencyLog {
 public:
  struct Figures {
    double requestsPerSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double maxMs = 0;
    std::size_t requests = 0;
  };

  static LatencyLog& The();

  // One client's requests of a run of `runIterations` per client, over `seconds`.
  void Add(const std::string& label, std::int64_t runIterations, double seconds,
           const std::vector<double>& latenciesMs);
  // Nothing (all zero) for a label without requests.
  Figures Of(const std::string& label);

 private:
  struct Case {
    std::int64_t runIterations = -1;
    double seconds = 0;
    std::vector<double> latenciesMs;
  };
  std::mutex mutex_;
  std::map<std::string, Case> cases_;
};

}  // namespace daifugo::bench
