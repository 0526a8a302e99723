#pragma once
// The ad results the ad server has received, in SQLite: one row per result with its kind
// (banner, movie, interstitial), the app and platform that sent it, the result type and the
// network code. A batch is stored whole in one transaction or not at all; a batch with an id
// stores each of its results once however often it is sent (a unique index on the sending
// install and the result's serial number). Values reach SQL only as bound parameters.

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AdRequest.h"

namespace daifugo::adserver {

struct AdResultBatch {
  std::string kind;
  std::string appCode;
  std::int64_t osCode = 0;
  std::vector<AdResultEntry> entries;
  std::optional<AdBatchId> id;
};

class AdResultStore {
 public:
  explicit AdResultStore(const std::string& path);
  ~AdResultStore();
  AdResultStore(const AdResultStore&) = delete;
  AdResultStore& operator=(const AdResultStore&) = delete;

  // Stores every result of the batch, or none (and throws) when one cannot be stored.
  void AddBatch(const AdResultBatch& batch);
  std::int64_t Count(const std::string& kind);

 private:
  void Migrate();
  bool HasColumn(const char* column);

  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace daifugo::adserver
