// The ranking cases: one client reading the best 100 rows and its own row of rankings of 1k,
// 10k and 100k rows, and get_status clients while others load the largest ranking.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "BenchRequests.h"
#include "BenchServer.h"
#include "HttpBenchCases.h"
#include "LatencyLog.h"

namespace daifugo::bench {
namespace {

constexpr int kRankingUser = 500;
constexpr long kSizes[] = {1000, 10000, 100000};
constexpr std::int64_t kOtherUsers = 10'000'000;  // user ids of the rows without an account

std::string RankingId(long rows) {
  return "bench_" + std::to_string(rows);
}

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The ranking user's id, once a status request has made its account.
std::int64_t RankingUserId(sqlite3* db) {
  TimedClient(BenchServer::The().Url("/index.php/get_status"), StatusBody(TermId(kRankingUser)))
      .Post();
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT user_id FROM accounts WHERE term_id = ?1", -1, &select, nullptr);
  const std::string termId = TermId(kRankingUser);
  sqlite3_bind_text(select, 1, termId.c_str(), -1, SQLITE_TRANSIENT);
  const std::int64_t id = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int64(select, 0) : 0;
  sqlite3_finalize(select);
  return id;
}

}  // namespace

std::string RankingLabel(long rows) {
  return "get_ranking/" + std::to_string(rows);
}

bool PrepareRankings() {
  sqlite3* db = nullptr;
  if (sqlite3_open(BenchServer::The().DatabasePath().c_str(), &db) != SQLITE_OK) return false;
  sqlite3_busy_timeout(db, 5000);
  const std::int64_t user = RankingUserId(db);
  bool ok = user > 0 && Exec(db, "BEGIN");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO ranking_scores VALUES (?1, ?2, ?3, ?4)", -1, &insert,
                     nullptr);
  std::mt19937 random(1);
  for (const long rows : kSizes) {
    const std::string id = RankingId(rows);
    for (long i = 0; ok && i < rows; ++i) {
      // The ranking user sits in the middle; scores run to 50,000, with ties.
      const bool own = i == rows / 2;
      sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(insert, 2, own ? user : kOtherUsers + i);
      sqlite3_bind_int64(insert, 3, own ? 25000 : 1 + static_cast<std::int64_t>(random() % 50000));
      sqlite3_bind_int64(insert, 4, i);
      ok = sqlite3_step(insert) == SQLITE_DONE;
      sqlite3_reset(insert);
    }
  }
  sqlite3_finalize(insert);
  ok = ok && Exec(db, "COMMIT");
  sqlite3_close(db);
  return ok;
}

void GetRanking(benchmark::State& state) {
  const long rows = static_cast<long>(state.range(0));
  TimedClient client(BenchServer::The().Url("/index.php/get_ranking"),
                     RankingBody(TermId(kRankingUser), RankingId(rows)));
  std::int64_t failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!client.Post()) ++failures;
  }
  state.counters["failures"] = static_cast<double>(failures);
  LatencyLog::The().Add(
      RankingLabel(rows), static_cast<std::int64_t>(state.max_iterations),
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
      client.latenciesMs());
}

void StatusUnderRankingLoad(benchmark::State& state) {
  // Each status client has a ranking client beside it from before its first request to after
  // its last.
  std::atomic<bool> stop{false};
  std::vector<double> rankingMs;
  std::thread load([&] {
    TimedClient ranking(BenchServer::The().Url("/index.php/get_ranking"),
                        RankingBody(TermId(kRankingUser), RankingId(kSizes[2])));
    while (!stop) ranking.Post();
    rankingMs = ranking.latenciesMs();
  });
  TimedClient status(BenchServer::The().Url("/index.php/get_status"),
                     StatusBody(TermId(2000 + state.thread_index())));
  std::int64_t failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!status.Post()) ++failures;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  stop = true;
  load.join();
  state.counters["failures"] = static_cast<double>(failures);
  const auto run = static_cast<std::int64_t>(state.max_iterations);
  LatencyLog::The().Add("status_under_rankings", run, seconds, status.latenciesMs());
  LatencyLog::The().Add("rankings_beside_status", run, seconds, rankingMs);
}

}  // namespace daifugo::bench
