/*
 * Drives the network client through a state machine. A request stores its completion in onFinish_,
 * sets a Request state and calls the client; the client's notifications later set the resulting
 * state and pass the outcome to Report. There is one slot for the completion, so a new request
 * replaces a waiting one. Bind must come before any request, because net_ is used without a test.
 */
#include "online/MasterServerManager.h"

#include <stdexcept>

#include "engine/Log.h"
#include "engine/net/NetClient.h"

namespace daifugo {

using engine::net::DisconnectCause;

std::string_view MasterServerManager::StateName(State state) {
  switch (state) {
    case State::Disconnect:
      return "Disconnect";
    case State::RequestConnectLobby:
      return "RequestConnectLobby";
    case State::InLobby:
      return "InLobby";
    case State::RequestConnectRoom:
      return "RequestConnectRoom";
    case State::InRoom:
      return "InRoom";
    case State::RequestLeaveRoom:
      return "RequestLeaveRoom";
    case State::RequestDisconnect:
      return "RequestDisconnect";
  }
  return "?";
}

engine::net::RoomOptions MasterServerManager::CreateRoomOption(
    engine::net::PropertyTable properties, std::int32_t maxPlayers) {
  engine::net::RoomOptions options;
  options.maxPlayers = maxPlayers;
  // The keys are copied before the table is moved into the options on the next line.
  for (const auto& [key, value] : properties) options.lobbyKeys.push_back(key);
  options.properties = std::move(properties);
  return options;
}

void MasterServerManager::Bind(engine::net::NetClient& net) {
  net_ = &net;
}

void MasterServerManager::ConnectLobby(std::string lobbyName, OnFinish onFinish) {
  disconnectCause_ = DisconnectCause::None;
  lobbyName_ = std::move(lobbyName);
  onFinish_ = std::move(onFinish);
  state_ = State::RequestConnectLobby;
  // Offline there is no lobby to wait for: the state goes to InLobby and onFinish runs before this
  // call returns.
  if (net_->IsOfflineMode()) {
    if (!net_->IsConnected()) net_->Connect();
    LobbyJoined();
    return;
  }
  if (!net_->Connect()) {
    // The client could not even start (no socket, or a connection still ending).
    disconnectCause_ = DisconnectCause::CouldNotConnect;
    state_ = State::Disconnect;
    Report(ResultCode::ERROR_OTHER);
  }
}

void MasterServerManager::RequireInLobby() const {
  if (state_ != State::InLobby) throw std::logic_error("state=" + std::string(StateName(state_)));
}

// Completion and state are set before the client is called, so an answer that arrives during that
// call finds both in place.
void MasterServerManager::RequestRoom(OnFinish onFinish) {
  onFinish_ = std::move(onFinish);
  state_ = State::RequestConnectRoom;
}

void MasterServerManager::CreateRoom(const std::string& roomName,
                                     const engine::net::RoomOptions& options, OnFinish onFinish,
                                     const std::string& proof) {
  RequireInLobby();
  RequestRoom(std::move(onFinish));
  // Options left from a random join must not serve as the fallback of this request.
  roomOptionsRandom_.reset();
  // A refused start brings no notification to wait for, so the failure handler is called directly;
  // it restores InLobby and reports.
  if (!net_->CreateRoom(roomName, options, proof))
    OnCreateRoomFailed(engine::net::ErrorCode::InvalidState);
}

void MasterServerManager::JoinRoom(const std::string& roomName, OnFinish onFinish,
                                   const std::string& proof) {
  RequireInLobby();
  RequestRoom(std::move(onFinish));
  roomOptionsRandom_.reset();
  if (!net_->JoinRoom(roomName, proof)) OnJoinRoomFailed(engine::net::ErrorCode::InvalidState);
}

void MasterServerManager::JoinRoomRandom(const engine::net::RoomOptions& options,
                                         OnFinish onFinish) {
  RequireInLobby();
  RequestRoom(std::move(onFinish));
  // Kept for OnJoinRandomFailed, which creates a room with the same options when none can be
  // joined.
  roomOptionsRandom_ = options;
  if (!net_->JoinRandomRoom(options.properties, options.maxPlayers)) {
    OnJoinRoomFailed(engine::net::ErrorCode::InvalidState);
  }
}

// Online, onFinish runs only when the lobby has been joined again: after the leave
// OnConnectedToMaster asks for the lobby, and LobbyJoined reports.
void MasterServerManager::LeaveRoom(OnFinish onFinish) {
  if (state_ != State::InRoom) return;
  onFinish_ = std::move(onFinish);
  state_ = State::RequestLeaveRoom;
  net_->LeaveRoom();
}

void MasterServerManager::Disconnect() {
  const auto client = net_->state();
  if (client == engine::net::ClientState::Disconnecting) {
    // The disconnect already under way now counts as requested, so OnDisconnected will raise
    // SUCCESS.
    state_ = State::RequestDisconnect;
    return;
  }
  if (client == engine::net::ClientState::Disconnected) {
    // With no connection there is nothing to end, and onDisconnect is not raised from here.
    state_ = State::Disconnect;
    return;
  }
  // The client's own disconnect leaves an offline room first.
  state_ = State::RequestDisconnect;
  net_->Disconnect();
}

void MasterServerManager::Report(ResultCode result) {
  // The completion leaves its slot before it runs, so a request started inside it can store its
  // own without having it erased here.
  OnFinish callback = std::move(onFinish_);
  // A moved-from std::function has an unspecified value; clearing it keeps HasPendingRequest and
  // the at-most-once rule right.
  onFinish_ = nullptr;
  if (callback) callback(result);
  roomOptionsRandom_.reset();
}

void MasterServerManager::LobbyJoined() {
  // The list of an earlier lobby stay is dropped; GetRoomList gives none until the first update
  // arrives.
  roomList_.reset();
  state_ = State::InLobby;
  Report(ResultCode::SUCCESS);
}

void MasterServerManager::OnConnectedToMaster() {
  if (net_->IsOfflineMode()) return;
  // Also after every room leave: the lobby is joined again.
  net_->JoinLobby(lobbyName_);
}

void MasterServerManager::OnJoinedLobby() {
  if (net_->IsOfflineMode()) return;  // the lobby counted as joined already
  LobbyJoined();
}

void MasterServerManager::OnRoomListUpdate(std::span<const engine::net::RoomListEntry> rooms) {
  // Even an update without entries creates the list, so "no rooms" differs from "not known yet".
  if (!roomList_) roomList_.emplace();
  // Updates are changes, not full lists: rooms they do not name stay as they were, and removing an
  // unknown room does nothing.
  for (const auto& entry : rooms) {
    if (entry.removed) {
      auto it = roomList_->find(entry.name);
      if (it != roomList_->end()) roomList_->erase(it);
    } else {
      roomList_->insert_or_assign(entry.name, entry);
    }
  }
  roomListUpdateFlag = true;
}

void MasterServerManager::OnCreatedRoom() {
  state_ = State::InRoom;
  Report(ResultCode::SUCCESS);
}

void MasterServerManager::OnJoinedRoom() {
  state_ = State::InRoom;
  Report(ResultCode::SUCCESS);
}

void MasterServerManager::OnCreateRoomFailed(engine::net::ErrorCode) {
  state_ = State::InLobby;
  Report(ResultCode::ERROR_OTHER);
}

void MasterServerManager::OnJoinRoomFailed(engine::net::ErrorCode) {
  state_ = State::InLobby;
  Report(ResultCode::ERROR_OTHER);
}

// No match is not yet a failure: the request goes on as a create with the stored options, and its
// caller hears only of the final outcome.
void MasterServerManager::OnJoinRandomFailed(engine::net::ErrorCode) {
  engine::Logger::Write(engine::LogType::Log, "master server: no room to join at random");
  if (!roomOptionsRandom_ || !net_->CreateRoom("", *roomOptionsRandom_)) {
    OnCreateRoomFailed(engine::net::ErrorCode::InvalidState);
  }
  // state stays RequestConnectRoom; the create reports.
}

void MasterServerManager::OnLeftRoom() {
  // An offline room left on the way to a requested disconnect joins no lobby again: the
  // disconnect that follows stays the one asked for.
  if (net_->IsOfflineMode() && state_ != State::RequestDisconnect) LobbyJoined();
  onLeftRoom.Raise();
}

void MasterServerManager::OnDisconnected(DisconnectCause cause) {
  // Read before state_ is overwritten, as the event at the end needs to know whether the
  // disconnect was asked for.
  const bool requested = state_ == State::RequestDisconnect;
  disconnectCause_ = cause;
  state_ = State::Disconnect;
  // A request still waiting learns of the loss, so no screen waits for it forever.
  if (onFinish_) {
    Report(cause == DisconnectCause::MaxUsersReached ? ResultCode::ERROR_MAX_CCU_REACHED
                                                     : ResultCode::ERROR_OTHER);
  }
  onDisconnect.Raise(requested ? ResultCode::SUCCESS : ResultCode::ERROR_OTHER);
}

}  // namespace daifugo
