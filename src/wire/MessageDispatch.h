// Hands a decoded frame to the handler of its kind. The handlers of one end cover every kind
// that end receives: a kind without a handler does not compile. Frames of the kinds the end
// itself sends (a confused or hostile peer) go to `stray`.
#pragma once

#include <type_traits>
#include <utility>
#include <variant>

#include "wire/Messages.h"

namespace engine::net::wire {

// One callable of several lambdas, each taking one message kind (a generic lambda among them
// would take every kind and so hide a missing handler).
template <class... Fs>
struct MessageHandlers : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
MessageHandlers(Fs...) -> MessageHandlers<Fs...>;

template <class T, class Variant>
struct IsKindOf : std::false_type {};
template <class T, class... Kinds>
struct IsKindOf<T, std::variant<Kinds...>> : std::bool_constant<(std::is_same_v<T, Kinds> || ...)> {
};

// Calls handlers(m) when the message is one of `Received`, else stray(m).
template <class Received, class OnKind, class OnStray>
void DispatchReceived(Message& message, OnKind&& handlers, OnStray&& stray) {
  std::visit(
      [&](auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (IsKindOf<M, Received>::value) {
          static_assert(std::is_invocable_v<OnKind&, M&>, "a received message kind has no handler");
          handlers(m);
        } else {
          stray(m);
        }
      },
      message);
}

}  // namespace engine::net::wire
