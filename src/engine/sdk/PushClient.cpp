/*
 * Delivers push tokens and messages to subscribed handlers and, when a poll server is set, fetches
 * messages from it by repeated HTTP posts. A dependency check starts on a worker thread, moves to
 * the main thread if the service is available, raises the token and then waits for one poll before
 * it continues. That first poll also adds a pump to the running engine, which keeps polling from
 * then on. Settings and handler lists are shared between threads under one mutex, while the poller
 * belongs to the main thread.
 */
#include "engine/sdk/PushClient.h"

#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequest.h"
#include "wire/ProtocolCodec.h"

namespace engine::sdk {
namespace {

// The poll of one running engine, owned by its frame pump: it goes with the engine, and with
// it the exchange in flight.
struct Poller {
  // Set while a request is under way; there is at most one at a time.
  std::unique_ptr<http::HttpRequest> inflight;
  // Engine time from which the next poll may be sent.
  double nextPoll = 0;
  // Check continuations waiting for the answer in flight.
  std::vector<std::function<void()>> waiters;
};

// The mutex guards the settings, handler lists, last id and workers, but not the three poller
// fields.
struct State {
  std::mutex mutex;
  PushClient::DependencyStatus status = PushClient::DependencyStatus::Available;
  std::string pollServer;
  double pollInterval = 2.0;
  // Main thread only.
  std::weak_ptr<Poller> poller;
  Application* pollerApp = nullptr;
  FrameHookId pollerHook = 0;
  std::vector<std::pair<PushClient::HandlerId, PushClient::TokenHandler>> tokenHandlers;
  std::vector<std::pair<PushClient::HandlerId, PushClient::MessageHandler>> messageHandlers;
  // Shared by both lists and not set back by Reset, so an old id can't remove a newer handler.
  PushClient::HandlerId lastId = 0;
  std::vector<std::thread> workers;

  // A check still running at exit finishes before the process does.
  ~State() {
    // Destroying a std::thread that is still joinable would end the program.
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

void RaiseToken(const std::string& token) {
  std::vector<PushClient::TokenHandler> handlers;
  {
    // Held only for the copy: the mutex isn't recursive, so a handler that unsubscribes under it
    // would deadlock. A handler removed during the round is still called in that round.
    std::lock_guard lock(Get().mutex);
    handlers = Snapshot(Get().tokenHandlers);
  }
  for (const auto& handler : handlers) handler(token);
}

void RaiseMessage(const PushClient::Data& data) {
  std::vector<PushClient::MessageHandler> handlers;
  {
    std::lock_guard lock(Get().mutex);
    handlers = Snapshot(Get().messageHandlers);
  }
  for (const auto& handler : handlers) handler(data);
}

std::string PollServer() {
  std::lock_guard lock(Get().mutex);
  return Get().pollServer;
}

double PollInterval() {
  std::lock_guard lock(Get().mutex);
  return Get().pollInterval;
}

// The poller of the running engine, or none.
std::shared_ptr<Poller> CurrentPoller() {
  State& s = Get();
  // The poller of an earlier engine doesn't count. Its weak pointer also expires along with that
  // engine's pump.
  if (s.pollerApp != Application::Current()) return nullptr;
  return s.poller.lock();
}

void SendPoll(Poller& poller, Application& app) {
  // Counted from sending, not from the answer: sent at 10 with an interval of 2, the next poll is
  // due at 12.
  poller.nextPoll = app.time() + PollInterval();
  poller.inflight = http::HttpClient::Instance().Post(
      PollServer() + std::string(PushClient::kPollPath), PushClient::DeviceToken(), {});
}

void TakeAnswer(Poller& poller) {
  // Taken out first, so the poller is free for a new request while handlers and waiters run.
  const std::unique_ptr<http::HttpRequest> answer = std::move(poller.inflight);
  if (answer->error().empty()) {
    for (const PushClient::Data& data : PushClient::ParsePollAnswer(answer->bytes())) {
      RaiseMessage(data);
    }
  } else {
    LogWarning("push poll: " + answer->error());
  }
  std::vector<std::function<void()>> waiters;
  // Swapped out, so a waiter added during the loop waits for the next answer. Waiters run after
  // the messages, and also when the poll failed, so a check doesn't hang on a dead server.
  waiters.swap(poller.waiters);
  for (const auto& waiter : waiters) waiter();
}

void Pump(Poller& poller, Application& app) {
  if (poller.inflight) {
    if (!poller.inflight->isDone()) return;
    TakeAnswer(poller);
  }
  // An answer that came late is followed by the next poll in the same call: due at 12 and answered
  // at 13, it is sent at 13.
  if (app.time() >= poller.nextPoll) SendPoll(poller, app);
}

// The running engine's poller, its pump added at the first call.
Poller& StartPoller() {
  if (std::shared_ptr<Poller> running = CurrentPoller()) return *running;
  Application& app = Application::Get();
  auto poller = std::make_shared<Poller>();
  poller->nextPoll = app.time();
  State& s = Get();
  s.poller = poller;
  s.pollerApp = &app;
  // The pump's copy is the one that keeps the poller alive, as State holds only a weak pointer.
  s.pollerHook = app.AddPump("push", [poller, &app] { Pump(*poller, app); });
  return *poller;
}

void StopPoller() {
  State& s = Get();
  // The hook id means something only to the engine that gave it, so it is removed only while that
  // engine still runs.
  if (Application* app = Application::Current(); app != nullptr && app == s.pollerApp) {
    if (!s.poller.expired()) app->RemoveFrameHook(s.pollerHook);
  }
  s.poller.reset();
  s.pollerApp = nullptr;
}

// On the main thread once the service is known to be available: one poll whose answer
// completes the check.
void PollThenContinue(std::function<void()> completeCheck) {
  Poller& poller = StartPoller();
  poller.waiters.push_back(std::move(completeCheck));
  // A check that finds a poll in flight shares its answer instead of sending a second one.
  if (!poller.inflight) SendPoll(poller, Application::Get());
}

}  // namespace

void PushClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  // Copied under the lock, so later changes to the settings don't affect a check already started.
  const DependencyStatus status = s.status;
  const bool poll = !s.pollServer.empty();
  s.workers.emplace_back([status, poll, continuation = std::move(continuation)] {
    if (status != DependencyStatus::Available) {
      // Runs on the worker thread, unlike the continuations for an available service, which run on
      // the main thread.
      continuation(status);
    } else {
      Application::PostToMainThread([poll, continuation] {
        // The token comes before the continuation and before any message of this check's poll.
        RaiseToken(DeviceToken());
        if (!poll) {
          continuation(DependencyStatus::Available);
          return;
        }
        PollThenContinue([continuation] { continuation(DependencyStatus::Available); });
      });
    }
  });
}

PushClient::HandlerId PushClient::AddTokenHandler(TokenHandler handler) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  // Counts up before use, so the first id is 1.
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
  Application::PostToMainThread([token = std::move(token)] { RaiseToken(token); });
}

void PushClient::DeliverMessage(Data data) {
  Application::PostToMainThread([data = std::move(data)] { RaiseMessage(data); });
}

std::string PushClient::DeviceToken() {
  return Device::KeptHexId(kTokenFile);
}

std::vector<PushClient::Data> PushClient::ParsePollAnswer(std::string_view bytes) {
  std::string error;
  const auto value = net::wire::ProtocolCodec::Decode(bytes, {}, &error);
  std::vector<Data> out;
  // An answer that can't be decoded or isn't an array gives no messages.
  if (!value || value->array() == nullptr) return out;
  for (const net::wire::ProtocolValue& item : *value->array()) {
    // Counts accepted messages only; items skipped below don't use up the limit.
    if (out.size() == kMaxMessagesPerPoll) break;
    const net::wire::ProtocolValue::Map* map = item.map();
    if (map == nullptr || map->size() > kMaxEntries) continue;
    Data data;
    for (const auto& [key, text] : *map) {
      const std::string* raw = text.raw();
      // Drops just this entry, so a message can arrive with fewer entries than were sent, or with
      // none.
      if (raw == nullptr || key.size() > kMaxTextBytes || raw->size() > kMaxTextBytes) continue;
      data[key] = *raw;
    }
    out.push_back(std::move(data));
  }
  return out;
}

bool PushClient::polling() {
  return CurrentPoller() != nullptr;
}

void PushClient::SetPollServer(std::string base) {
  std::lock_guard lock(Get().mutex);
  Get().pollServer = std::move(base);
}

void PushClient::SetPollInterval(double seconds) {
  std::lock_guard lock(Get().mutex);
  Get().pollInterval = seconds;
}

void PushClient::SetDependencyStatus(DependencyStatus status) {
  std::lock_guard lock(Get().mutex);
  Get().status = status;
}

// Main thread only, because of StopPoller. Waits for running checks before it clears the settings
// and handlers.
void PushClient::Reset() {
  State& s = Get();
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(s.mutex);
    // Moved out so that the joins happen without the lock; a continuation on a worker may call
    // back into PushClient and need it.
    workers.swap(s.workers);
  }
  for (std::thread& worker : workers) worker.join();
  StopPoller();
  std::lock_guard lock(s.mutex);
  s.status = DependencyStatus::Available;
  s.pollServer.clear();
  s.pollInterval = 2.0;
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
  // Reached only by a value outside the enumerators.
  return "Unknown";
}

}  // namespace engine::sdk
