// Must not compile: the client's handlers leave out one relay message kind (SceneChangedMsg).
#include "wire/MessageDispatch.h"

using namespace engine::net::wire;

// Dispatches over RelayMessage with handlers that have no lambda for SceneChangedMsg, so the
// expected result is a failed build and no code here ever runs.
void Handle(Message& message) {
  // The generic lambda stays outside MessageHandlers as a separate argument. Within the set it
  // would accept a SceneChangedMsg, and the gap this probe depends on would be closed.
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
                                 },
                                 [](const auto&) {});
}
