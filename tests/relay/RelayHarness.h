// Runs the real daifugo-relay executable on a free loopback port for one test, and drives
// client-library instances against it, each its own ENet host, pumped in turns.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/NetClient.h"
#include "engine/net/NetListener.h"

namespace relaytest {

inline constexpr const char* kSecret = "test-relay-secret";

class RelayProcess {
 public:
  // Starts the relay with `extraArgs`; ok() tells whether it is listening.
  explicit RelayProcess(std::vector<std::string> extraArgs = {});
  ~RelayProcess();
  RelayProcess(const RelayProcess&) = delete;
  RelayProcess& operator=(const RelayProcess&) = delete;

  bool ok() const { return listening_; }
  std::uint16_t port() const { return port_; }
  pid_t pid() const { return pid_; }
  bool IsRunning();
  // Sends SIGTERM and waits; true when it exited with status 0.
  bool Stop();
  std::string Log() const;

 private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  bool listening_ = false;
  std::string dir_;
};

std::uint16_t FreeUdpPort();

// Relay options for tests whose clients all connect from 127.0.0.1, several at once: the
// limits of pending peers per address are lifted (the hostile tests keep the defaults).
inline const std::vector<std::string> kRelaxedPendingPeers = {"--max-pending-per-address", "1024",
                                                              "--max-pending-peers", "1024"};

// Writes a secret file as the servers accept it: readable by its owner only.
void WriteSecretFile(const std::string& path, const std::string& text);

// A client that writes every notification into `events` as a short text.
class RecordingClient : public engine::net::NetListener {
 public:
  RecordingClient(std::uint16_t port, const std::string& userId);
  ~RecordingClient() override;

  engine::net::NetClient client;
  std::vector<std::string> events;
  std::vector<engine::net::RoomListEntry> lastList;
  std::vector<engine::net::NetCall> calls;
  struct Voice {
    std::string sender;  // the member's nickname, "?" when unknown
    std::uint32_t sequence = 0;
    engine::net::wire::Bytes opus;
  };
  std::vector<Voice> voice;
  bool autoSceneLoad = false;

  bool Has(const std::string& event) const;
  void Clear() { events.clear(); }

  void OnConnectedToMaster() override;
  void OnJoinedLobby() override;
  void OnRoomListUpdate(std::span<const engine::net::RoomListEntry> rooms) override;
  void OnCreatedRoom() override;
  void OnJoinedRoom() override;
  void OnCreateRoomFailed(engine::net::ErrorCode code) override;
  void OnJoinRoomFailed(engine::net::ErrorCode code) override;
  void OnJoinRandomFailed(engine::net::ErrorCode code) override;
  void OnRequestFailed(engine::net::wire::MessageType request,
                       engine::net::ErrorCode code) override;
  void OnLeftRoom() override;
  void OnMemberEntered(const engine::net::MemberInfo& member) override;
  void OnMemberLeft(const engine::net::MemberInfo& member) override;
  void OnMasterClientSwitched(const engine::net::MemberInfo& newMaster) override;
  void OnRoomPropertiesChanged(const engine::net::PropertyTable& changed) override;
  void OnMemberPropertiesChanged(const engine::net::MemberInfo& member,
                                 const engine::net::PropertyTable& changed) override;
  void OnCall(const engine::net::NetCall& call) override;
  void OnVoiceFrame(const engine::net::NetVoiceFrame& frame) override;
  void OnLoadScene(std::string_view scene) override;
  void OnDisconnected(engine::net::DisconnectCause cause) override;
};

// Pumps every client once a millisecond until `done` holds or `timeout` passes.
bool PumpUntil(const std::vector<RecordingClient*>& clients, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Connects and joins `lobby`; true when the first room list has arrived.
bool ConnectToLobby(RecordingClient& c, const std::string& lobby);

}  // namespace relaytest
