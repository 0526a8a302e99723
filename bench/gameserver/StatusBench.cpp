// The get_status cases: keep-alive clients against the game server and the trivial anchor,
// and a burst of fresh connections.
#include <chrono>

#include "BenchRequests.h"
#include "BenchServer.h"
#include "HttpBenchCases.h"
#include "LatencyLog.h"
#include "TrivialHttpServer.h"

namespace daifugo::bench {
namespace {

// Shared loop of the three cases below: posts until the framework ends the run, then hands the
// client's latencies to the log under the given label.
void RunClient(benchmark::State& state, const std::string& label, TimedClient& client) {
  std::int64_t failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!client.Post()) ++failures;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["req/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["failures"] = static_cast<double>(failures);
  // max_iterations is the count per thread, the same for every client of a run, which lets the log
  // tell a longer run from the shorter ones before it.
  LatencyLog::The().Add(label, static_cast<std::int64_t>(state.max_iterations), seconds,
                        client.latenciesMs());
}

}  // namespace

std::string StatusLabel(int clients) {
  return "get_status/" + std::to_string(clients);
}

std::string AnchorLabel(int clients) {
  return "trivial/" + std::to_string(clients);
}

// The thread count is part of the label, so runs with 1 and 8 clients are logged apart, as
// "get_status/1" and "get_status/8".
void GetStatus(benchmark::State& state) {
  TimedClient client(BenchServer::The().Url("/index.php/get_status"),
                     StatusBody(TermId(state.thread_index())));
  RunClient(state, StatusLabel(state.threads()), client);
}

void TrivialAnchor(benchmark::State& state) {
  TimedClient client(TrivialHttpServer::The().Url("/index.php/get_status"),
                     StatusBody(TermId(state.thread_index())));
  RunClient(state, AnchorLabel(state.threads()), client);
}

// Thread indexes start at 1000 here, which keeps these term ids apart from those GetStatus uses.
void ConnectBurst(benchmark::State& state) {
  TimedClient client(BenchServer::The().Url("/index.php/get_status"),
                     StatusBody(TermId(1000 + state.thread_index())));
  client.ForbidReuse();
  RunClient(state, "burst", client);
}

}  // namespace daifugo::bench
