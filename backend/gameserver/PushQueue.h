#pragma once
// The push messages waiting for their devices: per device token, the data maps queued by
// "exec_send_pn", handed out (and forgotten) by the device's poll. Bounded: a token keeps its
// newest messages only, and the tokens waiting are capped. Safe from any thread.

#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace daifugo::gameserver {

class PushQueue {
 public:
  using Message = std::map<std::string, std::string>;

  PushQueue(std::size_t perToken, std::size_t maxTokens);

  // Queues the message; false when no token could take it (the token cap is reached).
  bool Push(const std::string& token, Message message);
  // The token's queued messages, oldest first; they are gone from the queue afterwards.
  std::vector<Message> Take(std::string_view token);

 private:
  std::size_t perToken_;
  std::size_t maxTokens_;
  std::mutex mutex_;
  std::map<std::string, std::deque<Message>, std::less<>> queued_;
};

}  // namespace daifugo::gameserver
