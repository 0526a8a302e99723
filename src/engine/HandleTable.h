#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A generation-checked handle: a slot index and the generation the slot had when the handle
// was taken. The slot's generation moves on when its target is destroyed, so every old handle
// reads as none from then on, even after the slot is reused.
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live target

  friend bool operator==(Handle, Handle) = default;
};

// The process-wide table behind Ref<T>. Main thread only.
class HandleTable {
 public:
  static HandleTable& Instance();

  Handle Acquire(void* target);
  // Marks the target dead: handles read none from now on. The slot is recycled later.
  void Invalidate(Handle h);
  void* Resolve(Handle h) const {
    if (h.generation == 0 || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.generation == h.generation ? s.target : nullptr;
  }

 private:
  struct Slot {
    void* target = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace engine
