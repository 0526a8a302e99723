#pragma once
// The hub's driver of the networking service: connect, join the lobby of the current mode,
// create, join, random-join and leave rooms, keep the lobby's room list and remember why the
// connection ended. Each request has one completion, invoked at most once.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/net/NetListener.h"

namespace engine::net {
class NetClient;
}

namespace daifugo {

class MasterServerManager : public engine::Component, public engine::net::NetListener {
 public:
  enum class State {
    Disconnect = 0,
    RequestConnectLobby = 1,
    InLobby = 2,
    RequestConnectRoom = 3,
    InRoom = 4,
    RequestLeaveRoom = 5,
    RequestDisconnect = 6,
  };
  enum class ResultCode { SUCCESS = 0, ERROR_OTHER = 1, ERROR_MAX_CCU_REACHED = 2 };
  using OnFinish = std::function<void(ResultCode)>;
  using RoomList = std::map<std::string, engine::net::RoomListEntry, std::less<>>;

  static std::string_view StateName(State state);
  // Options of a room: that limit (0 = none), those properties, every key listed in the lobby.
  static engine::net::RoomOptions CreateRoomOption(engine::net::PropertyTable properties,
                                                   std::int32_t maxPlayers);

  // The client the hub drives; set once at creation.
  void Bind(engine::net::NetClient& net);

  void ConnectLobby(std::string lobbyName, OnFinish onFinish);
  // Outside InLobby these throw "state=" and the state's name; nothing is sent.
  // A room made with a join proof (a password room) admits only joiners presenting it.
  void CreateRoom(const std::string& roomName, const engine::net::RoomOptions& options,
                  OnFinish onFinish, const std::string& proof = {});
  void JoinRoom(const std::string& roomName, OnFinish onFinish, const std::string& proof = {});
  void JoinRoomRandom(const engine::net::RoomOptions& options, OnFinish onFinish);
  // Only in InRoom; otherwise nothing happens and onFinish is never called.
  void LeaveRoom(OnFinish onFinish);
  void Disconnect();

  const std::optional<RoomList>& GetRoomList() const { return roomList_; }
  // Set by every room-list update; the lobby reads and clears it.
  bool roomListUpdateFlag = false;
  State state() const { return state_; }
  engine::net::DisconnectCause disconnectCause() const { return disconnectCause_; }
  const std::string& lobbyName() const { return lobbyName_; }
  bool HasPendingRequest() const { return static_cast<bool>(onFinish_); }

  // Raised on every disconnect: SUCCESS when it was asked for, ERROR_OTHER otherwise.
  engine::Event<ResultCode> onDisconnect;
  // Raised when a room was left (voice chat ends there).
  engine::Event<> onLeftRoom;

  // ---- the service's notifications ----
  void OnConnectedToMaster() override;
  void OnJoinedLobby() override;
  void OnRoomListUpdate(std::span<const engine::net::RoomListEntry> rooms) override;
  void OnCreatedRoom() override;
  void OnJoinedRoom() override;
  void OnCreateRoomFailed(engine::net::ErrorCode code) override;
  void OnJoinRoomFailed(engine::net::ErrorCode code) override;
  void OnJoinRandomFailed(engine::net::ErrorCode code) override;
  void OnLeftRoom() override;
  void OnDisconnected(engine::net::DisconnectCause cause) override;

 private:
  void RequireInLobby() const;
  void Report(ResultCode result);
  void LobbyJoined();
  void RequestRoom(OnFinish onFinish);

  engine::net::NetClient* net_ = nullptr;
  State state_ = State::Disconnect;
  OnFinish onFinish_;
  std::optional<engine::net::RoomOptions> roomOptionsRandom_;
  std::string lobbyName_;
  std::optional<RoomList> roomList_;
  engine::net::DisconnectCause disconnectCause_ = engine::net::DisconnectCause::None;
};

}  // namespace daifugo
