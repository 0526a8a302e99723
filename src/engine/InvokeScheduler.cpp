/*
 * Keeps delayed calls in one list and runs the due ones when RunPhase is called. Cancelling only
 * marks an entry; RunPhase erases the marked ones at its end, which keeps its indices valid while
 * calls add or cancel others. Add raises the owner's invokeCount_, and Drop and Cancel lower it
 * again.
 */
#include "engine/InvokeScheduler.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void InvokeScheduler::Add(Component& owner, std::string_view name, double due, double rate,
                          std::function<void()> call) {
  // A destroyed owner, or one on an inactive object, gets no entry, and the caller is not told.
  if (owner.destroyed() || !owner.object().activeInHierarchy()) return;
  entries_.push_back(
      {Ref<Component>(&owner), &owner, std::string(name), due, rate, std::move(call), nextSeq_++});
  ++owner.invokeCount_;
}

void InvokeScheduler::Drop(Entry& e) {
  if (e.cancelled) return;
  e.cancelled = true;
  // The owner may be gone; its count then no longer matters.
  if (Component* c = e.owner.get()) --c->invokeCount_;
}

void InvokeScheduler::Cancel(const Component& owner) {
  for (Entry& e : entries_) {
    if (e.raw == &owner && !e.cancelled) {
      e.cancelled = true;
      --e.raw->invokeCount_;
    }
  }
}

void InvokeScheduler::Cancel(const Component& owner, std::string_view name) {
  for (Entry& e : entries_) {
    if (e.raw == &owner && e.name == name && !e.cancelled) {
      e.cancelled = true;
      --e.raw->invokeCount_;
    }
  }
}

bool InvokeScheduler::IsInvoking(const Component& owner, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    // The owner check keeps an entry left by a dead component from answering for a new one at the
    // same address.
    return !e.cancelled && e.raw == &owner && e.name == name && e.owner.get();
  });
}

bool InvokeScheduler::IsInvoking(const Component& owner) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.cancelled && e.raw == &owner && e.owner.get();
  });
}

void InvokeScheduler::RunPhase(World& world, double time) {
  // Pick the due calls first. Calls may add entries (appended, so indices stay good) or cancel
  // others while we run; nothing is erased until the end.
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.cancelled && !e.owner.get()) e.cancelled = true;
    if (!e.cancelled && e.due <= time) due.push_back(i);
  }
  std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
    const Entry& ea = entries_[a];
    const Entry& eb = entries_[b];
    // Equal due times fall back to scheduling order, which std::sort would not preserve by itself.
    return ea.due != eb.due ? ea.due < eb.due : ea.seq < eb.seq;
  });
  for (std::size_t index : due) {
    Entry& e = entries_[index];
    // An earlier call in this same phase may have cancelled this one after it was picked.
    if (e.cancelled) continue;
    Component* owner = e.owner.get();
    if (!owner) {
      e.cancelled = true;
      continue;
    }
    std::function<void()> call = e.call;  // the vector may grow while the call runs
    if (e.rate < 0) {
      // A one-shot entry is dropped before its call runs, so IsInvoking no longer counts it inside
      // the call.
      Drop(e);
    } else {
      e.due += e.rate;
      // With rate 0.5, due 1.0 and time 3.2, the step gives 1.5, already past, so the next call is
      // due at 3.7.
      if (e.due <= time) e.due = time + e.rate;  // no burst of catch-up calls
    }
    Component* outer = world.ExchangeCurrent(owner);
    try {
      call();
    } catch (...) {
      LogException(std::current_exception(), owner->TypeName() + " delayed call");
    }
    world.ExchangeCurrent(outer);
  }
  std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace engine
