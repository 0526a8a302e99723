// Every frame the relay and its clients exchange. A frame is one MessagePack array: the message
// type first, then the fields in the order below. Control frames travel on the reliable, ordered
// ENet channel 0; voice frames on the unreliable channel 1.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "wire/WireTypes.h"

namespace engine::net::wire {

enum class MessageType : std::uint8_t {
  // client to relay
  Hello = 1,
  JoinLobby = 2,
  CreateRoom = 3,
  JoinRoom = 4,
  JoinRandom = 5,
  LeaveRoom = 6,
  SetRoomProperties = 7,
  SetMemberProperties = 8,
  SetRoomFlags = 9,
  SendCall = 10,
  SetScene = 11,
  CloseMember = 12,
  SendVoice = 13,
  // relay to client
  Welcome = 64,
  LobbyJoined = 65,
  RoomList = 66,
  RequestFailed = 67,
  RoomJoined = 68,
  LeftRoom = 69,
  MemberJoined = 70,
  MemberLeft = 71,
  RoomPropertiesChanged = 72,
  MemberPropertiesChanged = 73,
  RoomFlagsChanged = 74,
  CallDelivered = 75,
  SceneChanged = 76,
  VoiceDelivered = 77,
  MoveToPort = 78,
};

struct HelloMsg {
  static constexpr MessageType kType = MessageType::Hello;
  std::uint32_t version = 0;
  std::string appId;
  std::string region;
  std::string protocol;
  std::string nickname;
  std::string ticket;
  PropertyTable properties;  // the member properties set before connecting
};
struct JoinLobbyMsg {
  static constexpr MessageType kType = MessageType::JoinLobby;
  std::string name;
};
struct CreateRoomMsg {
  static constexpr MessageType kType = MessageType::CreateRoom;
  std::string name;  // empty: the relay chooses one
  RoomOptions options;
  // Empty, or what every later joiner must present: kept by the relay, never listed or sent.
  std::string proof;
};
struct JoinRoomMsg {
  static constexpr MessageType kType = MessageType::JoinRoom;
  std::string name;
  std::string proof;  // the room's join proof, when it has one
};
struct JoinRandomMsg {
  static constexpr MessageType kType = MessageType::JoinRandom;
  std::int32_t maxPlayers = 0;
  PropertyTable filter;
};
struct LeaveRoomMsg {
  static constexpr MessageType kType = MessageType::LeaveRoom;
};
struct SetRoomPropertiesMsg {
  static constexpr MessageType kType = MessageType::SetRoomProperties;
  PropertyTable properties;
};
struct SetMemberPropertiesMsg {
  static constexpr MessageType kType = MessageType::SetMemberProperties;
  PropertyTable properties;
};
struct SetRoomFlagsMsg {
  static constexpr MessageType kType = MessageType::SetRoomFlags;
  bool isOpen = true;
  bool isVisible = true;
};
struct SendCallMsg {
  static constexpr MessageType kType = MessageType::SendCall;
  CallTarget target = CallTarget::All;
  std::int32_t actor = 0;  // the receiver when target is Actor
  std::string method;
  CallArgs args;
};
struct SetSceneMsg {
  static constexpr MessageType kType = MessageType::SetScene;
  std::string scene;
};
struct CloseMemberMsg {
  static constexpr MessageType kType = MessageType::CloseMember;
  std::int32_t actor = 0;
};

// One 20 ms voice frame; sent on the unreliable voice channel, never on the ordered one.
struct SendVoiceMsg {
  static constexpr MessageType kType = MessageType::SendVoice;
  std::uint32_t sequence = 0;
  Bytes opus;
};

struct WelcomeMsg {
  static constexpr MessageType kType = MessageType::Welcome;
};
struct LobbyJoinedMsg {
  static constexpr MessageType kType = MessageType::LobbyJoined;
  std::string name;
};
struct RoomListMsg {
  static constexpr MessageType kType = MessageType::RoomList;
  bool complete = false;  // a full list: replaces what the client knew
  bool more = false;      // further chunks of the same update follow
  std::vector<RoomListEntry> entries;
};
struct RequestFailedMsg {
  static constexpr MessageType kType = MessageType::RequestFailed;
  MessageType request = MessageType::Hello;
  ErrorCode code = ErrorCode::Ok;
};
struct RoomJoinedMsg {
  static constexpr MessageType kType = MessageType::RoomJoined;
  bool created = false;
  std::int32_t localActor = 0;
  RoomInfo room;
  std::vector<MemberInfo> members;  // in join order, the local member included
};
struct LeftRoomMsg {
  static constexpr MessageType kType = MessageType::LeftRoom;
};
struct MemberJoinedMsg {
  static constexpr MessageType kType = MessageType::MemberJoined;
  MemberInfo member;
};
struct MemberLeftMsg {
  static constexpr MessageType kType = MessageType::MemberLeft;
  std::int32_t actor = 0;
  std::int32_t masterActor = 0;  // the master after the leave
};
struct RoomPropertiesChangedMsg {
  static constexpr MessageType kType = MessageType::RoomPropertiesChanged;
  std::int32_t sender = 0;
  PropertyTable properties;
};
struct MemberPropertiesChangedMsg {
  static constexpr MessageType kType = MessageType::MemberPropertiesChanged;
  std::int32_t actor = 0;
  PropertyTable properties;
};
struct RoomFlagsChangedMsg {
  static constexpr MessageType kType = MessageType::RoomFlagsChanged;
  bool isOpen = true;
  bool isVisible = true;
};
struct CallDeliveredMsg {
  static constexpr MessageType kType = MessageType::CallDelivered;
  std::int32_t sender = 0;  // stamped by the relay, never taken from the sender
  std::string method;
  CallArgs args;
};
struct SceneChangedMsg {
  static constexpr MessageType kType = MessageType::SceneChanged;
  std::string scene;
};
struct VoiceDeliveredMsg {
  static constexpr MessageType kType = MessageType::VoiceDelivered;
  std::int32_t sender = 0;  // stamped by the relay
  std::uint32_t sequence = 0;
  Bytes opus;
};
// The answer to a join of a room that lives on another of the relay's ports: the client
// connects to that port (same host), says hello again and asks for the room there, with the
// proof it gave here, which the room's port checks again.
struct MoveToPortMsg {
  static constexpr MessageType kType = MessageType::MoveToPort;
  std::string room;
  std::uint32_t port = 0;
};

// What each end sends; a frame of either kind is a Message (the client's kinds first).
using ClientMessage =
    std::variant<HelloMsg, JoinLobbyMsg, CreateRoomMsg, JoinRoomMsg, JoinRandomMsg, LeaveRoomMsg,
                 SetRoomPropertiesMsg, SetMemberPropertiesMsg, SetRoomFlagsMsg, SendCallMsg,
                 SetSceneMsg, CloseMemberMsg, SendVoiceMsg>;
using RelayMessage =
    std::variant<WelcomeMsg, LobbyJoinedMsg, RoomListMsg, RequestFailedMsg, RoomJoinedMsg,
                 LeftRoomMsg, MemberJoinedMsg, MemberLeftMsg, RoomPropertiesChangedMsg,
                 MemberPropertiesChangedMsg, RoomFlagsChangedMsg, CallDeliveredMsg, SceneChangedMsg,
                 VoiceDeliveredMsg, MoveToPortMsg>;

template <class A, class B>
struct JoinedVariant;
template <class... A, class... B>
struct JoinedVariant<std::variant<A...>, std::variant<B...>> {
  using type = std::variant<A..., B...>;
};

using Message = JoinedVariant<ClientMessage, RelayMessage>::type;

}  // namespace engine::net::wire
