#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Component;
class World;

// Delayed and repeating calls of components, due in game time, run in the frame's
// delayed-call phase in order of due time (then of scheduling).
class InvokeScheduler {
 public:
  void Add(Component& owner, std::string_view name, double due, double rate,
           std::function<void()> call);
  void Cancel(const Component& owner);
  void Cancel(const Component& owner, std::string_view name);
  bool IsInvoking(const Component& owner, std::string_view name) const;
  bool IsInvoking(const Component& owner) const;
  void RunPhase(World& world, double time);
  void Clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Ref<Component> owner;
    Component* raw;  // identity only, never dereferenced without owner
    std::string name;
    double due;
    double rate;  // < 0: once
    std::function<void()> call;
    std::uint64_t seq;
    bool cancelled = false;
  };
  void Drop(Entry& e);
  std::vector<Entry> entries_;
  std::uint64_t nextSeq_ = 0;
};

}  // namespace engine
