// Desktop stand-in of the push-messaging client: a start-up dependency check that completes
// on another thread, and token and message events carrying a data map, always raised on the
// main thread. Messages come from the local game server's push delivery, or from tests.
//
// Subscribing and unsubscribing are safe from any thread (the dependency check's
// continuation unsubscribes on its own thread when the check fails).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine::sdk {

class PushClient {
 public:
  enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableOther
  };
  using Data = std::map<std::string, std::string>;
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const Data& data)>;
  using HandlerId = std::uint64_t;

  PushClient() = delete;

  // Runs the check on a worker thread and calls `continuation` there with the status.
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);

  static HandlerId AddTokenHandler(TokenHandler handler);
  static HandlerId AddMessageHandler(MessageHandler handler);
  static void RemoveTokenHandler(HandlerId id);
  static void RemoveMessageHandler(HandlerId id);
  static std::size_t handlerCount();

  // Thread-safe: raised on the main thread at the start of the next frame.
  static void DeliverToken(std::string token);
  static void DeliverMessage(Data data);

  // --- settings ---
  static void SetDependencyStatus(DependencyStatus status);
  // Waits for a running check's worker thread, then restores the defaults.
  static void Reset();
};

std::string_view DependencyStatusName(PushClient::DependencyStatus status);

}  // namespace engine::sdk
