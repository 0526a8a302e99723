// One filled example of every frame, for round-trip and mutation tests.
#pragma once

#include <vector>

#include "wire/Messages.h"

namespace wiretest {

// The codec test compares the length of this list with the number of alternatives in Message, so a
// new message type needs an entry here.
inline std::vector<engine::net::wire::Message> SampleMessages() {
  using namespace engine::net::wire;
  // Mixes a string, a negative number, a bool and bytes, the last with the extremes 0 and 255.
  const PropertyTable props{
      {"0", std::string("rule")}, {"1", -7}, {"2", true}, {"b", Bytes{0, 255}}};
  const RoomOptions options{4, true, false, props, {"0", "1"}};
  const RoomListEntry entry{"room", 2, 4, true, true, false, props};
  const MemberInfo member{3, "123", props};
  const RoomInfo room{"room", 4, true, true, props, {"0"}, "Game", 1};
  // Call arguments mix the same four kinds of value, in a list instead of a table.
  const CallArgs args{1, false, std::string("x"), Bytes{9}};
  // Pairs such as MemberLeftMsg{1, 2} and SetRoomFlagsMsg{false, true} hold different values, so a
  // decoder that swapped the fields would show up when the message is encoded again. RoomListMsg
  // and RoomJoinedMsg carry two elements to exercise repeated entries.
  return {
      HelloMsg{1, "app", "JP", "UDP", "123", "ticket", props},
      JoinLobbyMsg{"APP_Zenkoku"},
      CreateRoomMsg{"", options, "proof"},
      JoinRoomMsg{"room", "proof"},
      JoinRandomMsg{4, props},
      LeaveRoomMsg{},
      SetRoomPropertiesMsg{props},
      SetMemberPropertiesMsg{props},
      SetRoomFlagsMsg{false, true},
      SendCallMsg{CallTarget::Actor, 2, "EnqueueMeldRPC", args},
      SetSceneMsg{"Game"},
      CloseMemberMsg{2},
      SendVoiceMsg{7, Bytes{1, 2, 3}},
      WelcomeMsg{},
      LobbyJoinedMsg{"APP_Zenkoku"},
      RoomListMsg{true, true, {entry, entry}},
      RequestFailedMsg{MessageType::JoinRoom, ErrorCode::Full},
      RoomJoinedMsg{true, 1, room, {member, member}},
      LeftRoomMsg{},
      MemberJoinedMsg{member},
      MemberLeftMsg{1, 2},
      RoomPropertiesChangedMsg{1, props},
      MemberPropertiesChangedMsg{2, props},
      RoomFlagsChangedMsg{true, false},
      CallDeliveredMsg{2, "SendChatRPC", args},
      SceneChangedMsg{"Game"},
      VoiceDeliveredMsg{2, 7, Bytes{1, 2, 3}},
      MoveToPortMsg{"room", 5057},
  };
}

}  // namespace wiretest
