#pragma once
// Result and error statuses of the game-server protocol, shared by client and server.

namespace engine::net::wire::GameServerStatus {

// "result"."status"
inline constexpr int kResultOk = 1;
inline constexpr int kResultRefused = 2;
inline constexpr int kResultMoved = 12;      // the account was transferred to another device
inline constexpr int kResultNewTermId = 13;  // the device is given a new device id

// "error"."status"
inline constexpr int kErrorNone = 1;
inline constexpr int kErrorError = 2;
inline constexpr int kErrorMaintenance = 3;
inline constexpr int kErrorInvalidTime = 4;

// The key of the relay ticket inside the status answer's "user" block.
inline constexpr const char* kOnlineTicketKey = "online_ticket";

}  // namespace engine::net::wire::GameServerStatus
