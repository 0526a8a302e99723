// Desktop stand-in of the push-messaging client: a start-up dependency check that completes
// on another thread, and token and message events carrying a data map, always raised on the
// main thread.
//
// The device's token is made once per data folder and delivered during the check. Messages
// come from the local game server's push queue, which the client polls ("POST /push/poll"
// with the token, every pollInterval seconds of engine time from a frame pump, never waiting)
// once a check has found the service available, or from tests (DeliverMessage). The check
// that starts polling completes only after the first poll has been answered and its
// messages raised, so a message queued before the app started is stored before the app
// reads what it was opened with.
//
// Subscribing and unsubscribing are safe from any thread (the dependency check's
// continuation unsubscribes on its own thread when the check fails).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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

  // The data-folder file of the device token.
  static constexpr std::string_view kTokenFile = "pushDeviceToken";
  // The poll's path on the game server.
  static constexpr std::string_view kPollPath = "/push/poll";
  // Bounds of one poll answer: maps taken, entries of a map, bytes of a key or value.
  static constexpr std::size_t kMaxMessagesPerPoll = 64;
  static constexpr std::size_t kMaxEntries = 16;
  static constexpr std::size_t kMaxTextBytes = 4096;

  PushClient() = delete;

  // Runs the check on a worker thread. When the service is unavailable, calls
  // `continuation` there with the status. Otherwise the main thread delivers the device
  // token and, with a poll server set, sends one poll; then it calls `continuation` (after
  // the poll's answer or failure).
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);

  static HandlerId AddTokenHandler(TokenHandler handler);
  static HandlerId AddMessageHandler(MessageHandler handler);
  static void RemoveTokenHandler(HandlerId id);
  static void RemoveMessageHandler(HandlerId id);
  static std::size_t handlerCount();

  // Thread-safe: raised on the main thread at the start of the next frame.
  static void DeliverToken(std::string token);
  static void DeliverMessage(Data data);

  // The device's token: 32 hexadecimal digits kept in the data folder's kTokenFile.
  static std::string DeviceToken();
  // The text maps of a poll answer (a MessagePack array of maps); entries that are not
  // text, maps beyond the bounds and anything malformed are left out.
  static std::vector<Data> ParsePollAnswer(std::string_view bytes);
  // True while polling runs (a check found the service available with a poll server set).
  static bool polling();

  // --- settings ---
  static void SetDependencyStatus(DependencyStatus status);
  // The game server's base address ("http://127.0.0.1:8080"); empty: no polling.
  static void SetPollServer(std::string base);
  // Seconds between polls (2 by default).
  static void SetPollInterval(double seconds);
  // Waits for a running check's worker thread, stops polling, then restores the defaults.
  static void Reset();
};

std::string_view DependencyStatusName(PushClient::DependencyStatus status);

}  // namespace engine::sdk
