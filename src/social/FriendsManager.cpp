/*
 * Keeps the three friend lists in step with the server and runs the requests that change them.
 * ParseResponse is the way in for server data: it builds new lists, swaps them in, saves them,
 * updates the notices and raises onUpdate. The request coroutines add a connector component, wait
 * for it, destroy it and then report through a callback; result and errorMessage are shared by
 * them, so they describe the latest request. The status queries read whatever lists are in memory,
 * which after creation are those that Load took from the file.
 */
#include "social/FriendsManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "foundation/storage/SaveManager.h"
#include "rules/ArrayUtil.h"
#include "server/ConnectorGetUserList.h"
#include "server/MessagePackData.h"
#include "social/ConnectorGetFriend.h"
#include "social/FriendNotificationManager.h"

namespace daifugo {
namespace {

using TargetType = ConnectorExecFriend::TargetType;

bool Contains(const std::vector<FriendInfoRv>& list, const std::string& uniqueId) {
  return std::any_of(list.begin(), list.end(),
                     [&](const FriendInfoRv& f) { return f.uniqueId == uniqueId; });
}

// One entry of "friend_list", every key required.
std::pair<FriendInfoRv, std::int32_t> ReadEntry(const std::string& key,
                                                const ProtocolValue& value) {
  if (!value.IsMap()) throw MessagePackError("not a map: friend_list." + key);
  const MessagePackData entry(value);
  FriendInfoRv info;
  info.uniqueId = entry.GetString("user_id");
  // Called only for its exception: the id stays text in memory, but the file stores it as an
  // int32, so an id that Save couldn't write is refused here.
  ParseStoredUserId(info.uniqueId, "friend_list.user_id");
  info.name = entry.GetString("nickname");
  info.friendId = entry.GetString("friend_id");
  info.winCount = entry.GetInt("win");
  info.loseCount = entry.GetInt("lose");
  return {std::move(info), entry.GetInt("status")};
}

}  // namespace

void FriendsManager::OnCreate() {
  onUpdate += [] {};
  Load();
}

void FriendsManager::ParseResponse(const MessagePackData& answer) {
  // An answer without the key leaves lists, stamp and file as they were and raises no event; an
  // empty "friend_list" does empty the three lists.
  if (!answer.ContainsKey("friend_list")) return;
  const std::string stamp = answer.GetStringIf("friend_list_stamp", "");
  const MessagePackData list = answer.GetData("friend_list");
  // Entries are collected in local lists, so that a bad one late in the answer can throw while the
  // members still hold the old state.
  std::vector<FriendInfoRv> newFriends, newTos, newFroms;
  for (const ProtocolValue::Entry& item : list.entries()) {
    auto [info, status] = ReadEntry(item.first, item.second);
    // The server's status picks the list: 1 is a friend, 2 a request sent, 3 a request received.
    // Another number rejects the whole answer.
    switch (status) {
      case 1:
        newFriends.push_back(std::move(info));
        break;
      case 2:
        newTos.push_back(std::move(info));
        break;
      case 3:
        newFroms.push_back(std::move(info));
        break;
      default:
        throw MessagePackError("friend=" + MessagePackData(item.second).ToString());
    }
  }
  // The stamp changes together with the lists it belongs to; an answer without one stores an empty
  // stamp.
  timeStamp = stamp;
  friends = std::move(newFriends);
  requestedTos = std::move(newTos);
  requestedFroms = std::move(newFroms);
  Save();
  // Comes after the swap because the notices are derived from the new lists, and before onUpdate
  // so that listeners find lists and notices already matching.
  FriendNotificationManager::instance().UpdateNotification(*this);
  onUpdate.Raise();
}

engine::Task FriendsManager::ReloadFrinedsList() {
  // A call during a running reload finishes at once, without waiting for that reload or reporting
  // its outcome.
  if (reloading) co_return;
  reloading = true;
  // The destructor resets the flag on every way out of the coroutine, including an exception from
  // the fetch; otherwise one failed reload would block all later ones.
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{reloading};
  auto* request = object().AddComponent<ConnectorGetFriend>();
  engine::Task fetch = request->Connect(nullptr);
  co_await fetch;
  engine::Object::Destroy(request);
}

engine::Task FriendsManager::Request(std::string uniqueId, Callback callback) {
  engine::Task request = Request(std::move(uniqueId), 0, 0, std::move(callback));
  co_await request;
}

engine::Task FriendsManager::Request(std::string uniqueId, std::int32_t win, std::int32_t lose,
                                     Callback callback) {
  errorMessage.clear();
  // Sent requests count towards the limit, since each may become a friend: 60 friends and 39 sent
  // requests make 99 and are refused here without contacting the server, while 60 and 38 go on.
  if (friends.size() + requestedTos.size() >= static_cast<std::size_t>(FRIENDS_MAX)) {
    if (callback) callback(Result::ErrorMaxFriends);
    co_return;
  }
  // Set before sending, so that a request that ends without running its completion callback is
  // reported as ErrorOther.
  result = Result::ErrorOther;
  auto* request = object().AddComponent<ConnectorExecFriend>();
  // The callback captures by reference: uniqueId and request live in this coroutine's frame, which
  // stays suspended at the co_await below while the request runs.
  engine::Task send = request->Connect(TargetType::Apply, uniqueId, win, lose, [&] {
    if (request->isResultOk()) {
      // Tells an accepted pair from a plain request by looking in friends, which works only if the
      // answer's lists have been taken over by then. If the other player had already asked, the id
      // is in friends and the result is SuccessAccepts.
      result = IsFriend(uniqueId) ? Result::SuccessAccepts : Result::Success;
      if (const FriendInfoRv* now = GetFriend(uniqueId)) {
        FriendNotificationManager::instance().AddNewPlayer(*now);
      }
    } else {
      result = Result::ErrorOther;
    }
    errorMessage = request->resultText().value_or("");
  });
  co_await send;
  // Destroyed only after the wait, because the completion callback still reads the result and text
  // from it.
  engine::Object::Destroy(request);
  if (callback) callback(result);
}

// Shared body of cancel, reject, accept and remove, which differ only in the target type. No limit
// is checked here, and the win and lose counts are sent as zero.
engine::Task FriendsManager::Change(TargetType type, std::string uniqueId, Callback callback) {
  result = Result::ErrorOther;
  errorMessage.clear();
  auto* request = object().AddComponent<ConnectorExecFriend>();
  engine::Task send = request->Connect(type, uniqueId, 0, 0, [&] {
    result = request->isResultOk() ? Result::Success : Result::ErrorOther;
    errorMessage = request->resultText().value_or("");
  });
  co_await send;
  engine::Object::Destroy(request);
  if (callback) callback(result);
}

engine::Task FriendsManager::CancelRequest(std::string uniqueId, Callback callback) {
  engine::Task change = Change(TargetType::Cancel, std::move(uniqueId), std::move(callback));
  co_await change;
}

engine::Task FriendsManager::Reject(std::string uniqueId, Callback callback) {
  engine::Task change = Change(TargetType::Reject, std::move(uniqueId), std::move(callback));
  co_await change;
}

engine::Task FriendsManager::Accept(std::string uniqueId, Callback callback) {
  engine::Task change = Change(TargetType::Accept, std::move(uniqueId), std::move(callback));
  co_await change;
}

engine::Task FriendsManager::Remove(std::string uniqueId, Callback callback) {
  engine::Task change = Change(TargetType::Delete, std::move(uniqueId), std::move(callback));
  co_await change;
}

// The first matching list wins, so an id found in several would be reported as Friend before
// RequestedTo, and that before RequestedFrom.
FriendsManager::Status FriendsManager::GetStatus(const std::string& uniqueId) const {
  if (IsFriend(uniqueId)) return Status::Friend;
  if (IsRequestedTo(uniqueId)) return Status::RequestedTo;
  if (IsRequestedFrom(uniqueId)) return Status::RequestedFrom;
  return Status::None;
}

bool FriendsManager::IsFriend(const std::string& uniqueId) const {
  return Contains(friends, uniqueId);
}

bool FriendsManager::IsRequestedTo(const std::string& uniqueId) const {
  return Contains(requestedTos, uniqueId);
}

bool FriendsManager::IsRequestedFrom(const std::string& uniqueId) const {
  return Contains(requestedFroms, uniqueId);
}

// The pointer refers to an element of friends and is valid only until that list changes;
// ParseResponse, Load and Delete all replace or empty it. Null means not a friend, even if a
// request is pending.
const FriendInfoRv* FriendsManager::GetFriend(const std::string& uniqueId) const {
  const auto found = std::find_if(friends.begin(), friends.end(),
                                  [&](const FriendInfoRv& f) { return f.uniqueId == uniqueId; });
  return found == friends.end() ? nullptr : &*found;
}

engine::Task FriendsManager::SearchPlayerById(
    std::string friendId, std::function<void(std::optional<FriendInfoRv>)> callback) {
  auto* request = object().AddComponent<ConnectorGetUserList>();
  engine::Task search = request->ConnectByFriendId(std::move(friendId), nullptr);
  co_await search;
  std::optional<FriendInfoRv> found;
  // The fields are copied out before the request is destroyed. A search carries no scores here, so
  // both counts are zero, and no match leaves the optional empty.
  if (const ConnectorGetUserList::Player* player = request->found()) {
    found = FriendInfoRv{player->uniqueId, player->name, player->friendId, 0, 0};
  }
  engine::Object::Destroy(request);
  if (callback) callback(std::move(found));
}

// Also clears the stamp, which would otherwise describe lists that are gone. It raises no onUpdate
// and leaves the friend notices alone.
void FriendsManager::Delete() {
  SaveManager::Delete(KEY_FRIENDS);
  friends.clear();
  requestedTos.clear();
  requestedFroms.clear();
  timeStamp.clear();
}

// The field order is the file format: stamp, friends, requestedTos, requestedFroms. ReadFile has
// to follow it exactly, as the three lists carry nothing that tells them apart.
void FriendsManager::WriteFile(BinaryWriter& writer, const FriendsManager& lists) {
  const auto item = [](BinaryWriter& w, const FriendInfoRv& f) { f.Write(w); };
  writer.WriteString(lists.timeStamp);
  ArrayUtil::Write(writer, lists.friends, item);
  ArrayUtil::Write(writer, lists.requestedTos, item);
  ArrayUtil::Write(writer, lists.requestedFroms, item);
}

void FriendsManager::Save() const {
  // A failed write is logged and not passed on, so ParseResponse still updates the notices and
  // raises onUpdate with the lists in memory.
  try {
    SaveManager::Save(KEY_FRIENDS, [this](BinaryWriter& w) { WriteFile(w, *this); });
  } catch (const std::exception& e) {
    engine::LogException(e, "FriendsManager.Save");
  }
}

void FriendsManager::ReadFile(BinaryReader& reader) {
  const auto item = [](BinaryReader& r) { return FriendInfoRv::Read(r); };
  timeStamp = reader.ReadString();
  friends = ArrayUtil::ReadList(reader, item);
  requestedTos = ArrayUtil::ReadList(reader, item);
  requestedFroms = ArrayUtil::ReadList(reader, item);
}

void FriendsManager::Load() {
  SaveManager::Load(
      KEY_FRIENDS, [this](BinaryReader& r) { ReadFile(r); },
      [this] {
        friends.clear();
        requestedTos.clear();
        requestedFroms.clear();
        timeStamp.clear();
      });
}

}  // namespace daifugo
