// The relay's rules: admission, lobbies and their room lists, rooms, properties, master
// hand-over and call forwarding. It knows nothing of ENet, so it runs the same behind the
// real transport and in-process. Frames are handled one at a time, in arrival order, which is
// what gives every member of a room the same sequence of events.
//
// A room lives on one of the relay's ports: the port of its creator. Only connections of that
// port enter it; a join from another port is answered with MoveToPort, and the client asks
// again on the room's port, where every check is made again. So whatever changes a room, or
// which connections are seated in it, runs on its port's thread, and that thread may deliver
// the calls and voice frames of its seated connections (OnRoomFrame) without the lock under
// which everything else runs: the ports share nothing on that path.
#pragma once

#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <unordered_map>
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

  // `port` is the index of the relay port the connection came in on.
  void OnConnected(ConnId conn, Clock::time_point now, std::size_t port = 0);
  void OnFrame(ConnId conn, std::span<const std::uint8_t> frame, Clock::time_point now);
  // A frame of a connection seated in a room on `port`, on that port's thread and without
  // the lock: a call or a voice frame is delivered through `out`, which sends on that port.
  // False (nothing done) for any other frame, a connection not seated there, or one over its
  // rate: such a frame goes to OnFrame.
  bool OnRoomFrame(std::size_t port, ConnId conn, std::span<const std::uint8_t> frame,
                   Clock::time_point now, RelayOutbox& out);
  // Whether the connection is seated in a room of `port`; on that port's thread only.
  bool IsSeated(std::size_t port, ConnId conn) const;
  // The transport lost the connection (or finished closing it).
  void OnDisconnected(ConnId conn);
  // Hello deadlines, and the room-list changes collected since the last call.
  void Tick(Clock::time_point now);

  std::size_t connectionCount() const { return connections_.size(); }
  std::size_t roomCount() const { return rooms_.size(); }

 private:
  using Msg = engine::net::wire::Message;
  using LobbyMap = std::map<std::string, RelayLobby, std::less<>>;
  // A connection in a room, as its port's thread finds it without the lock.
  struct Seat {
    RelayConnection* connection = nullptr;
    RelayRoom* room = nullptr;
  };
  // What belongs to one port's thread: its seated connections, and the receivers of the
  // frame being delivered.
  struct PortSeats {
    std::unordered_map<ConnId, Seat> seats;
    std::vector<ConnId> to;
  };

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
  void DeliverCall(RelayConnection& c, const RelayRoom& room, engine::net::wire::SendCallMsg& m,
                   RelayOutbox& out);
  void DeliverVoice(RelayConnection& c, const RelayRoom& room, engine::net::wire::SendVoiceMsg& m,
                    Clock::time_point now, RelayOutbox& out);
  // Sends the client to the port the room lives on, where it asks to join again.
  void MoveToRoomPort(RelayConnection& c, const RelayRoom& room);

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
  std::vector<PortSeats> seats_;  // one for each port
};

}  // namespace daifugo::relay
