#pragma once
// The ad results the ad server has received, in SQLite: one row per result with its kind
// (banner, movie, interstitial), the app and platform that sent it, the result type and the
// network code. Values reach SQL only as bound parameters.

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace daifugo::adserver {

struct AdResultRow {
  std::string kind;
  std::string appCode;
  std::int64_t osCode = 0;
  std::int64_t resultType = 0;
  std::string adCode;
};

class AdResultStore {
 public:
  explicit AdResultStore(const std::string& path);
  ~AdResultStore();
  AdResultStore(const AdResultStore&) = delete;
  AdResultStore& operator=(const AdResultStore&) = delete;

  void Add(const AdResultRow& row);
  std::int64_t Count(const std::string& kind);

 private:
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace daifugo::adserver
