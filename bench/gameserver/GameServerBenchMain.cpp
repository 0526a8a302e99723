// The game server's benchmarks against daifugo-gameserver on loopback: get_status with 1, 2, 4
// and 8 keep-alive clients, each beside the trivial thread-per-connection server with as many
// clients (the anchor, run alternately in the same program); get_ranking on rankings of 1k,
// 10k and 100k rows; get_status while 8 clients load rankings; a burst of fresh connections.
// The figures and their targets are printed at the end.
#include <curl/curl.h>

#include <cstdio>

#include "BenchServer.h"
#include "HttpBenchCases.h"
#include "TrivialHttpServer.h"

namespace {

using namespace daifugo::bench;

void RegisterCases() {
  constexpr double kSeconds = 2.0;
  for (const int clients : {1, 2, 4, 8}) {
    benchmark::RegisterBenchmark("TrivialAnchor", &TrivialAnchor)
        ->Threads(clients)
        ->UseRealTime()
        ->MinTime(kSeconds);
    benchmark::RegisterBenchmark("GetStatus", &GetStatus)
        ->Threads(clients)
        ->UseRealTime()
        ->MinTime(kSeconds);
  }
  benchmark::RegisterBenchmark("GetRanking", &GetRanking)
      ->Arg(1000)
      ->Arg(10000)
      ->Arg(100000)
      ->UseRealTime()
      ->MinTime(kSeconds);
  benchmark::RegisterBenchmark("StatusUnderRankingLoad", &StatusUnderRankingLoad)
      ->Threads(8)
      ->UseRealTime()
      ->MinTime(kSeconds);
  benchmark::RegisterBenchmark("ConnectBurst", &ConnectBurst)
      ->Threads(64)
      ->Iterations(3)
      ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  // The options first: --help and a bad option end the program before any server runs.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  if (!BenchServer::The().Start() || !TrivialHttpServer::The().Start() || !PrepareRankings()) {
    std::fprintf(stderr, "cannot start %s or the anchor\n", BenchServer::Binary().c_str());
    BenchServer::The().Stop();
    TrivialHttpServer::The().Stop();
    return 1;
  }
  RegisterCases();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  BenchServer::The().Stop();
  TrivialHttpServer::The().Stop();
  PrintReport();
  curl_global_cleanup();
  return 0;
}
