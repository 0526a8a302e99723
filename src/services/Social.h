#pragma once
// What lower subsystems call of social: the room chat, the friends' per-round hook, the
// friend invitation window; and what the game-server client hands the friend and block lists
// and the chat phrases of its answers. Every method has one comment line; a method whose
// caller tolerates absence has a body with the safe answer, so the base class itself is the
// implementation in force until the app installs the real one.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
  // Shows the room chat window of the "Game" scene at a round's set-up.
  virtual void ShowRoomChat() {}
  // Queues a system line in the room chat under the user's own id and name.
  virtual void EnqueueSystemMessage(const std::string& text) { (void)text; }
  // A room was joined: the chat's join line names the password or the host.
  virtual void EnqueueMessageJoinRoom(const std::string& text) { (void)text; }
  // The master's chat line that a member took a seat or became a spectator.
  virtual void SendAddPlayer(const RoomMember& member, bool isAudience) {
    (void)member;
    (void)isAudience;
  }
  // The master's chat line that a member left the roster.
  virtual void SendRemovePlayer(const RoomMember& member) { (void)member; }
  // Forgets the room's chat (the connection ended).
  virtual void ClearChat() {}
  // The friends' per-round hook of the round result window; it does nothing.
  virtual void UpdateFriendScore(const RoundRecord& record) { (void)record; }
  // Shows the friend invitation window for the room; its object hides itself when done (none
  // when there is no window).
  virtual engine::Object* OpenInvitationWindow(
      const RoomSummary& room, std::function<Dialog*()> getDialog,
      std::function<DialogConnecting*()> getDialogConnecting) {
    (void)room;
    (void)getDialog;
    (void)getDialogConnecting;
    return nullptr;
  }

  // ---- lists the icon cache reads ----
  // True when the user is on the block list.
  virtual bool IsBlocking(const std::string& userId) const {
    (void)userId;
    return false;
  }
  // True when the user is on the friend list.
  virtual bool IsFriend(const std::string& userId) const {
    (void)userId;
    return false;
  }

  // ---- the local copies ----
  // Deletes the friend lists and their file (an account moved to this device).
  virtual void FriendsDelete() {}
  // Deletes the block list and its file.
  virtual void BlockListDelete() {}

  // ---- blocks of game-server answers ----
  // Reads the friend lists of an answer.
  virtual void FriendsParseResponse(const MessagePackData& answer);
  // Reads the block list of an answer.
  virtual void BlockListParseResponse(const MessagePackData& answer);
  // Reads the default chat phrases of the status answer.
  virtual void ChatParseDefaultMessages(const MessagePackData& answer);
  // Resets the chat phrase palette after a status request.
  virtual void ChatMessagesInit();
  // The friend list's stamp, sent back as "friend_stamp".
  virtual std::string FriendStamp() const { return ""; }
  // The user ids of the local block list.
  virtual std::vector<std::int32_t> BlockListIds() const { return {}; }
  // True when that user is on the own friend list.
  virtual bool IsFriend(std::int32_t uniqueId) const {
    (void)uniqueId;
    return false;
  }
  // The block list's stamp, sent back as "block_stamp".
  virtual std::string BlockStamp() const { return ""; }
};

}  // namespace daifugo::services
