#include "RankingPositions.h"

#include <limits>
#include <mutex>

namespace daifugo::gameserver {

std::int64_t RankingPositions::CountAbove(const Tree& scores, std::int64_t score) {
  // Every key before the first of this score belongs to a better one.
  return static_cast<std::int64_t>(
      scores.order_of_key({-score, std::numeric_limits<std::int64_t>::min()}));
}

std::int64_t RankingPositions::Above(std::string_view rankingId, std::int64_t score,
                                     const Loader& load) {
  if (const std::optional<std::int64_t> above = AboveIfLoaded(rankingId, score)) return *above;
  return LoadAndCount(rankingId, score, load);
}

std::optional<std::int64_t> RankingPositions::AboveIfLoaded(std::string_view rankingId,
                                                            std::int64_t score) {
  const std::shared_lock lock(mutex_);
  const auto found = rankings_.find(rankingId);
  if (found == rankings_.end()) return std::nullopt;
  // Several readers may stamp at once; any of their stamps is recent enough.
  std::atomic_ref(found->second.lastAsked).store(++asks_, std::memory_order_relaxed);
  return CountAbove(found->second.scores, score);
}

std::int64_t RankingPositions::LoadAndCount(std::string_view rankingId, std::int64_t score,
                                            const Loader& load) {
  const std::unique_lock lock(mutex_);
  auto found = rankings_.find(rankingId);
  if (found == rankings_.end()) {
    // Read under the lock: a change stored before this read is in it, and one stored after it
    // waits for the lock and finds the ranking loaded. A change stored and read both is the
    // same key inserted twice, which the tree keeps once.
    Ranking ranking;
    for (const Score& s : load(rankingId)) ranking.scores.insert({-s.score, s.userId});
    if (rankings_.size() >= maxLoaded_) DropLeastAsked();
    found = rankings_.emplace(std::string(rankingId), std::move(ranking)).first;
  }
  found->second.lastAsked = ++asks_;
  return CountAbove(found->second.scores, score);
}

void RankingPositions::DropLeastAsked() {
  auto oldest = rankings_.begin();
  for (auto it = rankings_.begin(); it != rankings_.end(); ++it) {
    if (it->second.lastAsked < oldest->second.lastAsked) oldest = it;
  }
  if (oldest != rankings_.end()) rankings_.erase(oldest);
}

void RankingPositions::Change(std::string_view rankingId, std::int64_t userId,
                              std::optional<std::int64_t> before, std::int64_t after) {
  const std::unique_lock lock(mutex_);
  const auto found = rankings_.find(rankingId);
  if (found == rankings_.end()) return;
  if (before) found->second.scores.erase({-*before, userId});
  found->second.scores.insert({-after, userId});
}

}  // namespace daifugo::gameserver
