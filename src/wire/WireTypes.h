// Codes and records shared by the relay and its clients.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wire/Property.h"

namespace engine::net::wire {

// Why a connection ended; travels as ENet's disconnect data.
enum class DisconnectCause : std::uint32_t {
  None = 0,
  CouldNotConnect = 1,
  Timeout = 2,  // connection lost
  MaxUsersReached = 3,
  Requested = 4,  // the client itself disconnected
  ClosedByMaster = 5,
  InvalidSettings = 6,  // wrong application id, region or protocol
  ServerShutdown = 7,
  InvalidTicket = 8,  // missing, forged or not matching the nickname
  ProtocolError = 9,  // undecodable frames or too many messages
};

// Why a request was refused.
enum class ErrorCode : std::uint32_t {
  Ok = 0,
  NotFound = 1,
  Closed = 2,
  Full = 3,
  NameTaken = 4,
  NoMatch = 5,
  InvalidState = 6,
  NotMaster = 7,
  InvalidRequest = 8,
  LimitExceeded = 9,
  NotAllowed = 10,  // the room admits only whom it was made for
};

enum class CallTarget : std::uint8_t { All = 0, Others = 1, Master = 2, Actor = 3 };

struct RoomOptions {
  std::int32_t maxPlayers = 0;  // 0 = no limit
  bool isOpen = true;
  bool isVisible = true;
  PropertyTable properties;
  std::vector<std::string> lobbyKeys;  // the room properties shown in the lobby's list
};

// A room as the lobby lists it.
struct RoomListEntry {
  std::string name;
  std::int32_t playerCount = 0;
  std::int32_t maxPlayers = 0;
  bool isOpen = true;
  bool isVisible = true;
  bool removed = false;      // gone from the list: closed to listing, or deleted
  PropertyTable properties;  // only the lobby-listed keys
};

struct MemberInfo {
  std::int32_t actor = 0;
  std::string nickname;
  PropertyTable properties;
};

struct RoomInfo {
  std::string name;
  std::int32_t maxPlayers = 0;
  bool isOpen = true;
  bool isVisible = true;
  PropertyTable properties;
  std::vector<std::string> lobbyKeys;
  std::string scene;  // empty until the master loads one
  std::int32_t masterActor = 0;
};

}  // namespace engine::net::wire
