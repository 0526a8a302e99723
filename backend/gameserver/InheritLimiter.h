#pragma once
// Limits transfer-code lookups: a code is a credential, so each asking device and each asking
// network address may try only a few within a window. The tries are counted against the
// asker, never against the account looked up, so others' wrong guesses cannot lock an owner
// out of his own transfer. An address is allowed more tries than a device (several devices can
// share one address). Thread-safe; memory is bounded by dropping the oldest keys.

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace daifugo::gameserver {

class InheritLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr int kDefaultPerWindow = 10;
  static constexpr int kAddressFactor = 3;
  static constexpr std::chrono::minutes kDefaultWindow{10};
  static constexpr std::size_t kMaxKeys = 100000;

  explicit InheritLimiter(int perWindow = kDefaultPerWindow,
                          Clock::duration window = kDefaultWindow);

  // Counts one lookup by `device` from `address` (empty in-process: not counted); false when
  // either is over its limit (the refused lookup is not counted).
  bool Allow(std::string_view device, std::string_view address,
             Clock::time_point now = Clock::now());

 private:
  bool UnderLimit(const std::string& key, int limit, Clock::time_point now);
  void Count(const std::string& key, Clock::time_point now);

  int perWindow_;
  Clock::duration window_;
  std::mutex mutex_;
  std::map<std::string, std::deque<Clock::time_point>, std::less<>> recent_;
};

}  // namespace daifugo::gameserver
