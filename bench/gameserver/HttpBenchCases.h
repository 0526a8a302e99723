#pragma once
// The benchmark cases of the game server, each a Google Benchmark function, and the report
// printed after them (HttpBenchReport.cpp).

#include <benchmark/benchmark.h>

#include <string>

namespace daifugo::bench {

// Keep-alive clients POSTing `get_status`, each client a thread, to the game server or, as the
// anchor, to the trivial server.
void GetStatus(benchmark::State& state);
void TrivialAnchor(benchmark::State& state);
// 64 clients at once, each on a fresh connection.
void ConnectBurst(benchmark::State& state);
// One client asking for the best rows of a ranking of state.range(0) rows.
void GetRanking(benchmark::State& state);
// `get_status` clients while as many other clients load the 100k-row ranking.
void StatusUnderRankingLoad(benchmark::State& state);

// Fills the rankings the ranking cases read, straight into the server's database.
bool PrepareRankings();
// The figures beside their anchors and targets.
void PrintReport();

// Labels of the cases in the report.
std::string StatusLabel(int clients);
std::string AnchorLabel(int clients);
std::string RankingLabel(long rows);

}  // namespace daifugo::bench
