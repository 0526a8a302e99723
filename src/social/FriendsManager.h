#pragma once
// The user's friend graph as three lists (friends, requests sent, requests received), a
// mirror of the game server's that every answer carrying the list replaces whole, cached in
// one binary file. Every change is one "exec_friend" request whose answer brings the lists.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Task.h"
#include "foundation/storage/SingletonComponent.h"
#include "social/ConnectorExecFriend.h"
#include "social/FriendInfoRv.h"

namespace daifugo {

class BinaryReader;
class BinaryWriter;
class MessagePackData;

class FriendsManager : public SingletonComponent<FriendsManager> {
 public:
  enum class Result { Success = 0, SuccessAccepts = 1, ErrorOther = 2, ErrorMaxFriends = 3 };
  enum class Status { None = 0, Friend = 1, RequestedTo = 2, RequestedFrom = 3 };
  using Callback = std::function<void(Result)>;

  static constexpr int FRIENDS_MAX = 99;
  static constexpr std::string_view KEY_FRIENDS = "A5b0CI9OqZ5";

  std::vector<FriendInfoRv> friends;
  std::vector<FriendInfoRv> requestedTos;
  std::vector<FriendInfoRv> requestedFroms;
  std::string timeStamp;
  Result result = Result::Success;
  std::string errorMessage;
  engine::Event<> onUpdate;
  bool reloading = false;

  // Replaces the lists when the answer carries "friend_list"; a bad entry throws before
  // anything changes.
  void ParseResponse(const MessagePackData& answer);
  engine::Task ReloadFrinedsList();

  engine::Task Request(std::string uniqueId, Callback callback);
  engine::Task Request(std::string uniqueId, std::int32_t win, std::int32_t lose,
                       Callback callback);
  engine::Task CancelRequest(std::string uniqueId, Callback callback);
  engine::Task Reject(std::string uniqueId, Callback callback);
  engine::Task Accept(std::string uniqueId, Callback callback);
  engine::Task Remove(std::string uniqueId, Callback callback);

  Status GetStatus(const std::string& uniqueId) const;
  bool IsFriend(const std::string& uniqueId) const;
  bool IsRequestedTo(const std::string& uniqueId) const;
  bool IsRequestedFrom(const std::string& uniqueId) const;
  const FriendInfoRv* GetFriend(const std::string& uniqueId) const;
  engine::Task SearchPlayerById(std::string friendId,
                                std::function<void(std::optional<FriendInfoRv>)> callback);

  // Deletes the file and empties the lists and the stamp.
  void Delete();
  void Load();
  void Save() const;
  static void WriteFile(BinaryWriter& writer, const FriendsManager& lists);

 protected:
  void OnCreate() override;

 private:
  engine::Task Change(ConnectorExecFriend::TargetType type, std::string uniqueId,
                      Callback callback);
  void ReadFile(BinaryReader& reader);
};

}  // namespace daifugo
