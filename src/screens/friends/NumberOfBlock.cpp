/*
 * Supplies the base counter with the block list's size, limit and update event; without a manager
 * the count is 0 and there is no event.
 */
#include "screens/friends/NumberOfBlock.h"

#include "social/BlockListManager.h"

namespace daifugo {

int NumberOfBlock::Count() const {
  const BlockListManager* blocks = BlockListManager::instance();
  return blocks != nullptr ? static_cast<int>(blocks->playerInfos.size()) : 0;
}

int NumberOfBlock::Capacity() const {
  return BlockListManager::BLACKLIST_MAX;
}

engine::Event<>* NumberOfBlock::Updates() const {
  BlockListManager* blocks = BlockListManager::instance();
  return blocks != nullptr ? &blocks->onUpdate : nullptr;
}

}  // namespace daifugo
