// The client of the relay: connection, lobby, rooms, properties, networked calls, scene
// synchronisation and an offline mode that plays the same part without traffic.
//
// Nothing happens behind the caller's back: network traffic is read, and every notification
// delivered, only inside Service(), which the app calls once a frame on its main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/NetListener.h"
#include "engine/net/NetTypes.h"
#include "wire/Messages.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace engine::net {

class NetClient {
 public:
  NetClient();
  ~NetClient();
  NetClient(const NetClient&) = delete;
  NetClient& operator=(const NetClient&) = delete;

  // Settings, identity and what travels with the connection.
  void SetSettings(const NetSettings& settings) { settings_ = settings; }
  const NetSettings& settings() const { return settings_; }
  void SetNickname(std::string nickname) { nickname_ = std::move(nickname); }
  const std::string& nickname() const { return nickname_; }
  // The online ticket from the game server; the relay admits only its user id as nickname.
  void SetTicket(std::string ticket) { ticket_ = std::move(ticket); }
  // Merges into the local member's properties; in a room they are announced to every member.
  bool SetLocalProperties(const PropertyTable& changes);
  const PropertyTable& localProperties() const { return localProperties_; }

  void AddListener(NetListener* listener);
  void RemoveListener(NetListener* listener);

  // Offline mode: no traffic; the client counts as connected at once, rooms are local.
  void SetOfflineMode(bool offline);
  bool IsOfflineMode() const { return offline_; }

  bool Connect();
  void Disconnect();
  bool JoinLobby(std::string_view name);
  // An empty name lets the relay choose one. A room made with a proof admits only joiners
  // that present the same proof (and members coming back).
  bool CreateRoom(std::string_view name, const RoomOptions& options, std::string_view proof = {});
  bool JoinRoom(std::string_view name, std::string_view proof = {});
  bool JoinRandomRoom(const PropertyTable& filter, std::int32_t maxPlayers);
  bool LeaveRoom();
  // Master only: the room's properties are the master's description of the room.
  bool SetRoomProperties(const PropertyTable& changes);
  bool SetRoomFlags(bool isOpen, bool isVisible);
  // A networked call on object 1. `actor` names the receiver when `target` is Actor.
  bool Call(std::string_view method, CallTarget target, const CallArgs& args = {},
            std::int32_t actor = 0);
  // Master only: ends another member's connection.
  bool CloseConnection(std::int32_t actor);
  // Sends one voice frame to the room's other members, unreliable; false outside a room.
  bool SendVoice(std::uint32_t sequence, std::span<const std::uint8_t> opus);
  // Master only: the room's scene becomes `scene`; every member, this one included, is told
  // to load it through OnLoadScene.
  bool LoadScene(std::string_view scene);
  // The scene asked for by OnLoadScene is loaded: delivery resumes.
  void NotifySceneLoaded();
  void SetMessageQueuePaused(bool paused) { paused_ = paused; }
  bool IsMessageQueuePaused() const { return paused_; }

  // Reads the network and delivers notifications. Call once a frame.
  void Service();

  ClientState state() const { return state_; }
  bool IsConnected() const;  // connected to the relay (or offline), in any stage after hello
  bool InLobby() const { return state_ == ClientState::InLobby; }
  bool InRoom() const { return state_ == ClientState::InRoom && room_.has_value(); }
  DisconnectCause lastDisconnectCause() const { return lastCause_; }
  const std::string& lobbyName() const { return lobbyName_; }
  const NetRoom* room() const { return room_ ? &*room_ : nullptr; }
  std::int32_t localActor() const { return localActor_; }
  bool IsMasterClient() const;
  const MemberInfo* FindMember(std::int32_t actor) const;
  const MemberInfo* MasterClient() const;

  // The socket of the connection, or -1: lets a caller that runs many clients wait for
  // traffic instead of servicing each one every round.
  int socketHandle() const;

  // Handles one frame as if the relay had sent it. For diagnostics and decoder tests.
  void FeedFrame(std::span<const std::uint8_t> frame);

 private:
  bool Send(const wire::Message& message);
  bool SendOn(const wire::Message& message, std::uint8_t channel, std::uint32_t flags);
  void OnVoiceDelivered(const wire::VoiceDeliveredMsg& m);
  void Enqueue(wire::Message message) { incoming_.push_back(std::move(message)); }
  void PollNetwork();
  bool HandleEvent(const _ENetEvent& event);  // false once the host is gone
  void DeliverQueued();
  void EndConnection(DisconnectCause cause);
  void Teardown();

  void Handle(wire::Message& message);
  void OnWelcome();
  void OnLobbyJoined(const wire::LobbyJoinedMsg& m);
  void OnRoomList(wire::RoomListMsg& m);
  void OnRequestFailed(const wire::RequestFailedMsg& m);
  void OnRoomJoined(wire::RoomJoinedMsg& m);
  void OnLeftRoom();
  void OnMemberJoined(wire::MemberJoinedMsg& m);
  void OnMemberLeft(const wire::MemberLeftMsg& m);
  void OnRoomPropertiesChanged(const wire::RoomPropertiesChangedMsg& m);
  void OnMemberPropertiesChanged(const wire::MemberPropertiesChangedMsg& m);
  void OnRoomFlagsChanged(const wire::RoomFlagsChangedMsg& m);
  void OnCallDelivered(wire::CallDeliveredMsg& m);
  void OnSceneChanged(const wire::SceneChangedMsg& m);
  void OnMoveToPort(const wire::MoveToPortMsg& m);
  // Connects the host to another of the relay's ports, the current connection dropped.
  bool ConnectTo(std::uint16_t port);

  // Offline mode answers requests locally with the frames the relay would have sent.
  wire::RoomJoinedMsg OfflineRoom(std::string_view name, const RoomOptions& options,
                                  bool created) const;

  MemberInfo* FindMemberMutable(std::int32_t actor);
  bool IsFromMaster(std::int32_t sender) const;
  bool CanRequestRoom() const;
  template <class F>
  void Notify(F&& f);

  NetSettings settings_;
  std::string nickname_;
  std::string ticket_;
  PropertyTable localProperties_;
  std::vector<NetListener*> listeners_;
  bool offline_ = false;

  ClientState state_ = ClientState::Disconnected;
  DisconnectCause lastCause_ = DisconnectCause::None;
  std::optional<DisconnectCause> pendingDisconnect_;
  bool everConnected_ = false;
  bool inLobby_ = false;
  std::string lobbyName_;
  std::vector<RoomListEntry> pendingList_;
  std::optional<NetRoom> room_;
  std::int32_t localActor_ = 0;
  // The room request in flight (JoinRoom or JoinRandom) and a join's proof, which go with
  // the client to the room's port when the relay sends it there; the join asked for again
  // once the new connection is welcomed.
  wire::MessageType roomRequest_ = wire::MessageType::JoinRoom;
  std::string joinProof_;
  std::optional<wire::JoinRoomMsg> rejoin_;

  std::deque<wire::Message> incoming_;
  bool paused_ = false;

  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
};

}  // namespace engine::net
