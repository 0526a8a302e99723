#pragma once
// Friendships, pending friend requests and blocks in the accounts' database, with a version
// per user and list that grows at every change of that user's list: the lists' stamps. Each
// friendship and request is held from both sides (friend, sent, received), so one user's
// lists are one lookup. Reads run side by side on connections of their own.

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "SqliteReaders.h"

namespace daifugo::gameserver {

class SocialStore {
 public:
  enum class Link { None = 0, Friend = 1, Sent = 2, Received = 3 };
  struct Person {
    std::int64_t userId = 0;
    std::string nickname;
    std::string friendId;
    Link link = Link::None;
  };
  struct Block {
    std::int64_t userId = 0;
    std::string nickname;
    int reason = 0;
    std::string gameId;
  };

  explicit SocialStore(const std::string& path);
  ~SocialStore();
  SocialStore(const SocialStore&) = delete;
  SocialStore& operator=(const SocialStore&) = delete;

  static constexpr int kSchemaVersion = 1;

  // The user's friends, sent and received requests, in the order they came about.
  std::vector<Person> People(std::int64_t userId);
  Link LinkOf(std::int64_t userId, std::int64_t otherId);
  // Friends plus sent requests.
  int CountFriendsAndSent(std::int64_t userId);
  // A request from `from` to `to` (both sides: sent and received).
  void AddRequest(std::int64_t from, std::int64_t to);
  // Both become friends.
  void MakeFriends(std::int64_t a, std::int64_t b);
  // Whatever links the two is gone.
  void Unlink(std::int64_t a, std::int64_t b);

  std::vector<Block> Blocks(std::int64_t userId);
  bool IsBlocking(std::int64_t userId, std::int64_t targetId);
  void SetBlock(std::int64_t userId, std::int64_t targetId, int reason, std::string_view gameId);
  void ClearBlock(std::int64_t userId, std::int64_t targetId);

  // The list's stamp: the account and the version, so no stamp of one account fits another.
  std::string FriendStamp(std::int64_t userId);
  std::string BlockStamp(std::int64_t userId);
  // Both stamps, read at once.
  struct Stamps {
    std::string friends;
    std::string blocks;
  };
  Stamps StampsOf(std::int64_t userId);
  // While the batch lives, this thread's reads share one read transaction.
  SqliteReaders::Batch BatchReads() { return SqliteReaders::Batch(readers_); }

 private:
  void Migrate();
  void Bump(std::int64_t userId, std::string_view column);
  std::int64_t Version(std::int64_t userId, std::string_view column);

  std::mutex mutex_;  // one write at a time; reads take a connection of their own
  sqlite3* db_ = nullptr;
  SqliteReaders readers_;
};

}  // namespace daifugo::gameserver
