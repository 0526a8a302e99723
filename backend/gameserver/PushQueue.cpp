/*
 * Holds a bounded queue of messages per token under one mutex; Push adds to it and Take empties
 * it, which frees the token's place under the cap.
 */
#include "PushQueue.h"

namespace daifugo::gameserver {

// At least one message is kept per token, so Push never leaves an empty queue behind.
PushQueue::PushQueue(std::size_t perToken, std::size_t maxTokens)
    : perToken_(perToken == 0 ? 1 : perToken), maxTokens_(maxTokens) {}

bool PushQueue::Push(const std::string& token, Message message) {
  std::lock_guard lock(mutex_);
  auto found = queued_.find(token);
  if (found == queued_.end()) {
    // Only a new token is refused at the cap; one already waiting still takes messages, dropping
    // its oldest.
    if (queued_.size() >= maxTokens_) return false;
    found = queued_.emplace(token, std::deque<Message>{}).first;
  }
  found->second.push_back(std::move(message));
  while (found->second.size() > perToken_) found->second.pop_front();
  return true;
}

std::vector<PushQueue::Message> PushQueue::Take(std::string_view token) {
  std::lock_guard lock(mutex_);
  const auto found = queued_.find(token);
  if (found == queued_.end()) return {};
  std::vector<Message> messages(std::make_move_iterator(found->second.begin()),
                                std::make_move_iterator(found->second.end()));
  queued_.erase(found);
  return messages;
}

}  // namespace daifugo::gameserver
