// push_back for the few hot lists that rarely grow. Inline while the list has room; growing
// stays out of line: inlined, it would make every caller save and restore registers on each
// call. The room is compared as pointers, the test push_back makes itself, so the compiler
// leaves out push_back's own growing path.
#pragma once

#include <vector>

namespace daifugo {

template <class T>
[[gnu::noinline]] void PushBackGrowing(std::vector<T>& list, T value) {
  list.push_back(value);
}

template <class T>
[[gnu::always_inline]] inline void PushBack(std::vector<T>& list, T value) {
  const T* end = list.data() + list.size();
  if (end == list.data() + list.capacity()) [[unlikely]] {
    PushBackGrowing(list, value);
    return;
  }
  list.push_back(value);
}

}  // namespace daifugo
