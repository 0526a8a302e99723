/*
 * Hands out slot and generation pairs for raw pointers, reuses freed slots first, and turns old
 * pairs stale by raising the slot's generation when its target dies.
 */
#include "engine/HandleTable.h"

namespace engine {

HandleTable& HandleTable::Instance() {
  static HandleTable table;
  return table;
}

Handle HandleTable::Acquire(void* target) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].target = target;
  return {index, slots_[index].generation};
}

void HandleTable::Invalidate(Handle h) {
  if (h.generation == 0 || h.index >= slots_.size()) return;
  Slot& s = slots_[h.index];
  // Stops a repeated Invalidate with the same handle, which would otherwise put the slot on the
  // free list twice.
  if (s.generation != h.generation) return;
  s.target = nullptr;
  // Skip 0 on wrap-around so that a default handle never resolves.
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(h.index);
}

}  // namespace engine
