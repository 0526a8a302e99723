#include "engine/sdk/PushClient.h"

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Application.h"

namespace engine::sdk {
namespace {

struct State {
  std::mutex mutex;
  PushClient::DependencyStatus status = PushClient::DependencyStatus::Available;
  std::vector<std::pair<PushClient::HandlerId, PushClient::TokenHandler>> tokenHandlers;
  std::vector<std::pair<PushClient::HandlerId, PushClient::MessageHandler>> messageHandlers;
  PushClient::HandlerId lastId = 0;
  std::vector<std::thread> workers;

  // A check still running at exit finishes before the process does.
  ~State() {
    for (std::thread& worker : workers) {
      if (worker.joinable()) worker.join();
    }
  }
};

State& Get() {
  static State state;
  return state;
}

template <class H>
void Remove(std::vector<std::pair<PushClient::HandlerId, H>>& list, PushClient::HandlerId id) {
  std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}

// The handlers as they are now, so a handler may unsubscribe while being called.
template <class H>
std::vector<H> Snapshot(const std::vector<std::pair<PushClient::HandlerId, H>>& list) {
  std::vector<H> out;
  for (const auto& entry : list) out.push_back(entry.second);
  return out;
}

}  // namespace

void PushClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  const DependencyStatus status = s.status;
  s.workers.emplace_back(
      [status, continuation = std::move(continuation)] { continuation(status); });
}

PushClient::HandlerId PushClient::AddTokenHandler(TokenHandler handler) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  s.tokenHandlers.emplace_back(++s.lastId, std::move(handler));
  return s.lastId;
}

PushClient::HandlerId PushClient::AddMessageHandler(MessageHandler handler) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  s.messageHandlers.emplace_back(++s.lastId, std::move(handler));
  return s.lastId;
}

void PushClient::RemoveTokenHandler(HandlerId id) {
  std::lock_guard lock(Get().mutex);
  Remove(Get().tokenHandlers, id);
}

void PushClient::RemoveMessageHandler(HandlerId id) {
  std::lock_guard lock(Get().mutex);
  Remove(Get().messageHandlers, id);
}

std::size_t PushClient::handlerCount() {
  std::lock_guard lock(Get().mutex);
  return Get().tokenHandlers.size() + Get().messageHandlers.size();
}

void PushClient::DeliverToken(std::string token) {
  Application::PostToMainThread([token = std::move(token)] {
    std::vector<TokenHandler> handlers;
    {
      std::lock_guard lock(Get().mutex);
      handlers = Snapshot(Get().tokenHandlers);
    }
    for (const auto& handler : handlers) handler(token);
  });
}

void PushClient::DeliverMessage(Data data) {
  Application::PostToMainThread([data = std::move(data)] {
    std::vector<MessageHandler> handlers;
    {
      std::lock_guard lock(Get().mutex);
      handlers = Snapshot(Get().messageHandlers);
    }
    for (const auto& handler : handlers) handler(data);
  });
}

void PushClient::SetDependencyStatus(DependencyStatus status) {
  std::lock_guard lock(Get().mutex);
  Get().status = status;
}

void PushClient::Reset() {
  State& s = Get();
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(s.mutex);
    workers.swap(s.workers);
  }
  for (std::thread& worker : workers) worker.join();
  std::lock_guard lock(s.mutex);
  s.status = DependencyStatus::Available;
  s.tokenHandlers.clear();
  s.messageHandlers.clear();
}

std::string_view DependencyStatusName(PushClient::DependencyStatus status) {
  switch (status) {
    case PushClient::DependencyStatus::Available:
      return "Available";
    case PushClient::DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case PushClient::DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case PushClient::DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "Unknown";
}

}  // namespace engine::sdk
