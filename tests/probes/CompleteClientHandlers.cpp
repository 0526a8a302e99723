// Must compile: the relay's side with a handler for every client message kind.
#include "wire/MessageDispatch.h"

using namespace engine::net::wire;

// Hands a message to DispatchReceived with one empty lambda for each client kind; the bodies do
// nothing because the check lies in the build, not in a run.
void Handle(Message& message) {
  // The lambdas must cover ClientMessage between them, so a kind added to that set needs its own
  // lambda here before this probe builds again.
  DispatchReceived<ClientMessage>(message,
                                  MessageHandlers{
                                      [](HelloMsg&) {},
                                      [](JoinLobbyMsg&) {},
                                      [](CreateRoomMsg&) {},
                                      [](JoinRoomMsg&) {},
                                      [](JoinRandomMsg&) {},
                                      [](LeaveRoomMsg&) {},
                                      [](SetRoomPropertiesMsg&) {},
                                      [](SetMemberPropertiesMsg&) {},
                                      [](SetRoomFlagsMsg&) {},
                                      [](SendCallMsg&) {},
                                      [](SetSceneMsg&) {},
                                      [](CloseMemberMsg&) {},
                                  },
                                  [](const auto&) {});
}
