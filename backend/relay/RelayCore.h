// The relay's rules: admission, lobbies and their room lists, rooms, properties, master
// hand-over and call forwarding. It knows nothing of ENet, so it runs the same behind the
// real transport and in-process. Everything happens on one thread, in arrival order, which is
// what gives every member of a room the same sequence of events.
#pragma once

#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "RelayConfig.h"
#include "RelayConnection.h"
#include "RelayLobby.h"
#include "RelayLog.h"
#include "RelayOutbox.h"
#include "RelayRoom.h"
#include "wire/Messages.h"

namespace daifugo::relay {

class RelayCore {
 public:
  RelayCore(const RelayConfig& config, RelayOutbox& outbox, RelayLog& log);

  void OnConnected(ConnId conn, Clock::time_point now);
  void OnFrame(ConnId conn, std::span<const std::uint8_t> frame, Clock::time_point now);
  // The transport lost the connection (or finished closing it).
  void OnDisconnected(ConnId conn);
  // Hello deadlines, and the room-list changes collected since the last call.
  void Tick(Clock::time_point now);

  std::size_t connectionCount() const { return connections_.size(); }
  std::size_t roomCount() const { return rooms_.size(); }

 private:
  using Msg = engine::net::wire::Message;
  using LobbyMap = std::map<std::string, RelayLobby, std::less<>>;

  void Dispatch(RelayConnection& c, Msg& message);
  void OnHello(RelayConnection& c, engine::net::wire::HelloMsg& m);
  void OnJoinLobby(RelayConnection& c, const engine::net::wire::JoinLobbyMsg& m);
  void OnCreateRoom(RelayConnection& c, engine::net::wire::CreateRoomMsg& m);
  void OnJoinRoom(RelayConnection& c, const engine::net::wire::JoinRoomMsg& m);
  void OnJoinRandom(RelayConnection& c, const engine::net::wire::JoinRandomMsg& m);
  void OnLeaveRoom(RelayConnection& c);
  void OnSetRoomProperties(RelayConnection& c, engine::net::wire::SetRoomPropertiesMsg& m);
  void OnSetMemberProperties(RelayConnection& c, engine::net::wire::SetMemberPropertiesMsg& m);
  void OnSetRoomFlags(RelayConnection& c, const engine::net::wire::SetRoomFlagsMsg& m);
  void OnSendCall(RelayConnection& c, engine::net::wire::SendCallMsg& m);
  void OnSetScene(RelayConnection& c, const engine::net::wire::SetSceneMsg& m);
  void OnCloseMember(RelayConnection& c, const engine::net::wire::CloseMemberMsg& m);
  void OnSendVoice(RelayConnection& c, engine::net::wire::SendVoiceMsg& m, Clock::time_point now);

  bool TakeToken(RelayConnection& c, Clock::time_point now);
  bool TakeVoiceToken(RelayConnection& c, Clock::time_point now);
  void Fail(RelayConnection& c, engine::net::wire::MessageType request,
            engine::net::wire::ErrorCode code);
  void CloseConnection(ConnId conn, engine::net::wire::DisconnectCause cause);
  void Forget(ConnId conn);

  void EnterRoom(RelayConnection& c, RelayRoom& room, bool created);
  void RemoveFromRoom(RelayConnection& c);
  void LeaveLobby(RelayConnection& c);
  void RemoveLobbyIfUnused(LobbyMap::iterator lobby);
  void MarkListingChanged(const RelayRoom& room);
  void SendFullList(RelayConnection& c, const RelayLobby& lobby);
  void FlushLobby(RelayLobby& lobby);
  engine::net::wire::RoomListEntry ListEntry(const RelayRoom& room) const;
  std::string NewRoomName();

  void SendTo(ConnId conn, const Msg& message);
  void SendToRoom(const RelayRoom& room, const Msg& message, ConnId except = 0);

  RelayConnection* FindConnection(ConnId conn);
  RelayRoom* FindRoom(const std::string& name);

  const RelayConfig& config_;
  RelayOutbox& outbox_;
  RelayLog& log_;
  std::map<ConnId, RelayConnection> connections_;
  std::map<std::string, std::unique_ptr<RelayRoom>, std::less<>> rooms_;
  LobbyMap lobbies_;
  std::size_t admittedUsers_ = 0;
  std::uint64_t nextRoomSeq_ = 1;
  Clock::time_point nextListFlush_{};
  std::mt19937_64 random_;
  std::vector<ConnId> voiceTo_;  // a voice frame's receivers, kept for the next frame's list
};

}  // namespace daifugo::relay
