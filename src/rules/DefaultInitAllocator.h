// An allocator whose value-initialisation is default-initialisation: a vector of plain numbers
// grown by resize gets its new entries uninitialised instead of zeroed, for lists that are
// written in full right after they grow.
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace daifugo {

template <class T, class A = std::allocator<T>>
class DefaultInitAllocator : public A {
  using Traits = std::allocator_traits<A>;

 public:
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U, typename Traits::template rebind_alloc<U>>;
  };

  using A::A;

  template <class U>
  void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    Traits::construct(static_cast<A&>(*this), at, std::forward<Args>(args)...);
  }
};

}  // namespace daifugo
