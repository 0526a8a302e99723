#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// Defined with the log; kept apart so that the log itself can use events.
void LogCaughtException(std::exception_ptr error, std::string_view where);
}  // namespace detail

// Identifies one subscription of an Event; 0 is never issued.
using EventHandle = std::uint64_t;

// A multicast callback list. Handlers run in the order they were added. A raise works on a
// snapshot taken when it starts: a handler added during the raise waits for the next one, a
// handler removed during the raise still gets this one. A handler that throws is logged as an
// exception and the remaining handlers still run, so one faulty listener cannot silence others.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventHandle Add(Handler handler) {
    const EventHandle id = ++lastId_;
    handlers_.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }
  EventHandle operator+=(Handler handler) { return Add(std::move(handler)); }

  // Returns whether the handle named a current subscription.
  bool Remove(EventHandle id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if (it->id == id) {
        handlers_.erase(it);
        return true;
      }
    }
    return false;
  }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  std::size_t size() const { return handlers_.size(); }

  void Raise(Args... args) const {
    if (handlers_.empty()) return;
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& e : snapshot) {
      try {
        (*e.handler)(args...);
      } catch (...) {
        detail::LogCaughtException(std::current_exception(), "event handler");
      }
    }
  }
  void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

 private:
  struct Entry {
    EventHandle id;
    std::shared_ptr<Handler> handler;
  };
  std::vector<Entry> handlers_;
  EventHandle lastId_ = 0;
};

}  // namespace engine
