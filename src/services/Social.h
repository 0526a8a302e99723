#pragma once
// What lower subsystems call of social: the room chat, the friends' per-round hook, the friend
// list reload; and what the game-server client hands the friend and block lists and the chat
// phrases of its answers. Every method has one comment line and no body: services::AbsentSocial
// is the implementation in force until the app installs the real one (no chat, no friends,
// nothing blocked).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Task.h"

namespace engine {
class Object;
}

namespace daifugo {
class Dialog;
class DialogConnecting;
class MessagePackData;
}  // namespace daifugo

namespace daifugo::services {

class RoomMember;
class RoundRecord;
struct RoomSummary;

class Social {
 public:
  virtual ~Social() = default;

  // ---- the table ----
  // Queues a system line in the room chat under the user's own id and name.
  virtual void EnqueueSystemMessage(const std::string& text) = 0;
  // A room was joined: the chat's join line names the password or the host.
  virtual void EnqueueMessageJoinRoom(const std::string& text) = 0;
  // The master's chat line that a member took a seat or became a spectator.
  virtual void SendAddPlayer(const RoomMember& member, bool isAudience) = 0;
  // The master's chat line that a member left the roster.
  virtual void SendRemovePlayer(const RoomMember& member) = 0;
  // Forgets the room's chat (the connection ended).
  virtual void ClearChat() = 0;
  // Puts the room chat's component on the networked hub's object as the hub is made.
  virtual void AttachRoomChat(engine::Object& hub) = 0;
  // The friends' per-round hook of the round result window; it does nothing.
  virtual void UpdateFriendScore(const RoundRecord& record) = 0;

  // ---- lists the icon cache reads ----
  // True when the user is on the block list.
  virtual bool IsBlocking(const std::string& userId) const = 0;
  // True when the user is on the friend list.
  virtual bool IsFriend(const std::string& userId) const = 0;

  // ---- the local copies ----
  // Deletes the friend lists and their file (an account moved to this device).
  virtual void FriendsDelete() = 0;
  // Deletes the block list and its file.
  virtual void BlockListDelete() = 0;
  // Reloads the friend lists from the game server (the device clock moved while paused).
  virtual engine::Task ReloadFriendsList() = 0;

  // ---- blocks of game-server answers ----
  // Reads the friend lists of an answer.
  virtual void FriendsParseResponse(const MessagePackData& answer) = 0;
  // Reads the block list of an answer.
  virtual void BlockListParseResponse(const MessagePackData& answer) = 0;
  // Reads the default chat phrases of the status answer.
  virtual void ChatParseDefaultMessages(const MessagePackData& answer) = 0;
  // Resets the chat phrase palette after a status request.
  virtual void ChatMessagesInit() = 0;
  // The friend list's stamp, sent back as "friend_stamp".
  virtual std::string FriendStamp() const = 0;
  // The user ids of the local block list.
  virtual std::vector<std::int32_t> BlockListIds() const = 0;
  // True when that user is on the own friend list.
  virtual bool IsFriend(std::int32_t uniqueId) const = 0;
  // The block list's stamp, sent back as "block_stamp".
  virtual std::string BlockStamp() const = 0;
};

}  // namespace daifugo::services
