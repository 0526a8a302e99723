#pragma once
// The scores of the rankings in memory, ordered, so that the number of users above a score
// is found in logarithmic time however many rows a ranking has. A ranking is loaded from the
// store the first time it is asked about and kept in step by every score change after that;
// the rankings asked about least recently are dropped beyond a limit. The server is the only
// writer of its rankings: a score written by another program is seen once its ranking is
// loaded again. Safe from any thread:
// questions share a lock, held for one tree walk.

#include <atomic>
#include <cstdint>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <functional>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace daifugo::gameserver {

class RankingPositions {
 public:
  struct Score {
    std::int64_t userId = 0;
    std::int64_t score = 0;
  };
  // Every score of one ranking, read after the load began.
  using Loader = std::function<std::vector<Score>(std::string_view rankingId)>;

  explicit RankingPositions(std::size_t maxLoaded = 32) : maxLoaded_(maxLoaded) {}

  // How many users of the ranking have a score above `score`.
  std::int64_t Above(std::string_view rankingId, std::int64_t score, const Loader& load);
  // A user's score changed (from nothing when `before` is empty); ignored for a ranking that
  // is not loaded. Changes must be told in the order they were stored.
  void Change(std::string_view rankingId, std::int64_t userId, std::optional<std::int64_t> before,
              std::int64_t after);

 private:
  // Keys sort the best score first; the user id makes each key unique.
  using Key = std::pair<std::int64_t, std::int64_t>;  // (-score, user id)
  using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                __gnu_pbds::tree_order_statistics_node_update>;
  struct Ranking {
    Tree scores;
    std::uint64_t lastAsked = 0;
  };

  std::optional<std::int64_t> AboveIfLoaded(std::string_view rankingId, std::int64_t score);
  std::int64_t LoadAndCount(std::string_view rankingId, std::int64_t score, const Loader& load);
  void DropLeastAsked();
  static std::int64_t CountAbove(const Tree& scores, std::int64_t score);

  const std::size_t maxLoaded_;
  std::shared_mutex mutex_;
  std::map<std::string, Ranking, std::less<>> rankings_;
  std::atomic<std::uint64_t> asks_{0};
};

}  // namespace daifugo::gameserver
