#pragma once
// The one persistent object through which the app takes part in the networking service. It
// carries the online components on one engine object, owns the app-level online state, knows
// the local user's numeric id, turns errors, long pauses and a lost connection during online
// play into the error scene, and is the networked object on which every networked call of the
// app travels (services::Services::Calls(), the app's table, runs them by name).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetListener.h"
#include "online/MasterServerManager.h"

namespace engine::net {
class NetEngineBinding;
}

namespace daifugo::table {
class GameManager;
}

namespace daifugo {

class HubMatch;
class RoomManager;
class ResultManager;
class VoiceChatManager;

class RPCManager : public engine::Component, public engine::net::NetListener {
 public:
  enum class State { IDLE = 0, IN_ROOM = 1, IN_GAME = 2 };

  // What a test gives the hub before it is first made; the app gives none.
  struct TestSetup {
    // Adds a match component in place of the table's and returns it (none: no match).
    std::function<HubMatch*(engine::Object&)> addGameManager;
    // The local clock in ticks of 100 ns (the pause rule); the system clock when none.
    std::function<std::int64_t()> clockTicks;
  };
  static void SetForTesting(TestSetup setup);
  // Where the relay is; taken by the hub now or when it is made. Without one the hub reads
  // DAIFUGO_RELAY ("host:port") from the environment, else the client's defaults.
  static void SetNetSettings(const engine::net::NetSettings& settings);

  // The error text of a connection lost in a room or a game.
  static constexpr std::string_view kDisconnectedMessage = "通信が切断されました。";
  // A log line with this beginning never ends online play.
  static constexpr std::string_view kIgnoredLogPrefix = "Starting Microphone failed.";
  // A pause longer than this (ticks of 100 ns) ends an online game.
  static constexpr std::int64_t kPauseLimitTicks = 100000000;

  // The hub, made on first access (none when no engine runs).
  static RPCManager* instance();
  static bool HasInstance();
  // The hub's roster and ready synchronisation, made with the hub (none without an engine).
  static RoomManager* Rooms();
  static ResultManager* Results();
  // Disconnects the hub; its object, components and state stay.
  static void DestroyInstance();

  static bool isIdle() { return StateNow() == State::IDLE; }
  static bool isInRoom() { return StateNow() == State::IN_ROOM; }
  static bool isInGame() { return StateNow() == State::IN_GAME; }
  static void StartRoom() { SetStateNow(State::IN_ROOM); }
  static void StartRound() { SetStateNow(State::IN_GAME); }
  static void FinishRound() { SetStateNow(State::IN_ROOM); }
  // State IDLE, then the match state ends.
  static void FinishGame();

  // The local user's numeric id, parsed once from the account's user id and cached.
  static std::int32_t GetUniqueId();
  // Forgets the cached id (a new account in tests).
  static void ResetUniqueIdCache() { uniqueIdCache_ = -1; }
  static void SetOfflineMode(bool offline);
  static bool IsOfflineMode();
  // A scene change, synchronised with the master client when not offline.
  static void LoadLevel(const std::string& sceneName);

  // Ends online play on the error scene in a room or game; in the lobby only with a message.
  void LoadError(const std::string& message);
  // The engine-log hook: an error or exception in a room or a game ends online play.
  void HandleLog(engine::LogType type, std::string_view message);
  // The disconnect reaction: a lost connection in a room or game shows the error scene.
  void OnDisconnect(MasterServerManager::ResultCode result);

  engine::net::NetClient& net() { return *net_; }
  State state = State::IDLE;
  std::int64_t pauseTime = 0;

  MasterServerManager* masterServerManager = nullptr;
  RoomManager* roomManager = nullptr;
  HubMatch* gameManager = nullptr;
  // The table's match component when the hub made it (none when a setup gave another).
  table::GameManager* tableGameManager = nullptr;
  ResultManager* resultManager = nullptr;
  VoiceChatManager* voiceChatManager = nullptr;

  // The wall clock in 100 ns ticks (the setup's clock when it gives one).
  std::int64_t NowTicks() const;

  // ---- the networked object ----
  void OnCall(const engine::net::NetCall& call) override;
  void OnLoadScene(std::string_view scene) override;

  RPCManager();
  ~RPCManager() override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  static State StateNow();
  static void SetStateNow(State state);
  void OnLeftRoom() override;

  std::unique_ptr<engine::net::NetClient> net_;
  std::unique_ptr<engine::net::NetEngineBinding> binding_;
  std::unique_ptr<HubMatch> ownMatch_;
  engine::EventHandle logHandle_ = 0;
  static inline std::int32_t uniqueIdCache_ = -1;
};

}  // namespace daifugo
