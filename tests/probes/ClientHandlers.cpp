// The client's handlers of relay messages. It compiles as it is; with LEAVE_ONE_OUT defined one
// kind (SceneChangedMsg) has no handler, and it must not compile.
#include "wire/MessageDispatch.h"

using namespace engine::net::wire;

void Handle(Message& message) {
  DispatchReceived<RelayMessage>(message,
                                 MessageHandlers{
                                     [](WelcomeMsg&) {},
                                     [](LobbyJoinedMsg&) {},
                                     [](RoomListMsg&) {},
                                     [](RequestFailedMsg&) {},
                                     [](RoomJoinedMsg&) {},
                                     [](LeftRoomMsg&) {},
                                     [](MemberJoinedMsg&) {},
                                     [](MemberLeftMsg&) {},
                                     [](RoomPropertiesChangedMsg&) {},
                                     [](MemberPropertiesChangedMsg&) {},
                                     [](RoomFlagsChangedMsg&) {},
                                     [](CallDeliveredMsg&) {},
#ifndef LEAVE_ONE_OUT
                                     [](SceneChangedMsg&) {},
#endif
                                     [](VoiceDeliveredMsg&) {},
                                     [](MoveToPortMsg&) {},
                                 },
                                 [](const auto&) {});
}
