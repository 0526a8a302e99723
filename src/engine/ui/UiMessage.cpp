/*
 * Delivers a message to an object's enabled receivers, one of which can pass it on to handlers
 * registered by name.
 */
#include "engine/ui/UiMessage.h"

#include "engine/Object.h"
#include "engine/ui/UiHost.h"

namespace engine::ui {

void SendUiMessage(Object& target, const UiMessage& message) {
  // Receivers are gathered first, so the component list is not being walked while handlers run.
  std::vector<UiMessageReceiver*> receivers;
  host::ForEachComponent(target, [&](Component& c) {
    if (!host::Enabled(c)) return;
    if (auto* r = dynamic_cast<UiMessageReceiver*>(&c)) receivers.push_back(r);
  });
  for (auto* r : receivers) r->OnUiMessage(message);
}

void UiHandlers::On(std::string_view messageName, Handler handler) {
  handlers_.emplace(std::string(messageName), std::move(handler));
}

void UiHandlers::OnUiMessage(const UiMessage& message) {
  auto [from, to] = handlers_.equal_range(message.name);
  // Handlers run from copies, so one registered during a message waits for the next.
  std::vector<Handler> snapshot;
  for (auto it = from; it != to; ++it) snapshot.push_back(it->second);
  for (auto& h : snapshot) h(message);
}

}  // namespace engine::ui
