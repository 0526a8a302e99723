// Calls a stored callback once: it is taken out of its field first, so the field is clear
// when the call runs (a callback that stores a new one keeps it) and a second call does
// nothing.
#pragma once

#include <functional>
#include <utility>

namespace daifugo {

template <class... Args>
void CallOnce(std::function<void(Args...)>& callback, Args... args) {
  std::function<void(Args...)> call = std::move(callback);
  callback = nullptr;
  if (call) call(std::forward<Args>(args)...);
}

}  // namespace daifugo
