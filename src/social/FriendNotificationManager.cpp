/*
 * Turns successive friend lists into pending notices and keeps these, with two id lists, in one
 * saved file. FriendsManager hands itself to UpdateNotification once its lists are replaced; they
 * are compared there with idsNewPlayer, the sent requests of the previous update, and with
 * idsHoldRequest. The editing methods change these shared lists and then write the whole state
 * through Save, while Load fills it again when the object is created.
 */
#include "social/FriendNotificationManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "foundation/storage/SaveManager.h"
#include "rules/ArrayUtil.h"
#include "rules/DataError.h"
#include "social/FriendsManager.h"

namespace daifugo {
namespace {

using Type = FriendNotification::Type;

bool Holds(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool Lists(const std::vector<FriendInfoRv>& list, const std::string& id) {
  return std::any_of(list.begin(), list.end(),
                     [&](const FriendInfoRv& f) { return f.uniqueId == id; });
}

}  // namespace

void FriendNotificationManager::Add(Type type, const FriendInfoRv& person) {
  // The test looks at the user id alone, so a person with a pending notice of either type gets no
  // second one, and repeating an update with the same lists adds nothing.
  const bool pending = std::any_of(
      notifications.begin(), notifications.end(),
      [&](const FriendNotification& n) { return n.friend_.uniqueId == person.uniqueId; });
  if (!pending) notifications.push_back({type, person});
}

void FriendNotificationManager::UpdateNotification(const FriendsManager& fm) {
  for (const FriendInfoRv& f : fm.friends) {
    // A friend is new only if the previous update listed a sent request to them: with "12" in
    // idsNewPlayer and now in friends, "12" gets a notice.
    if (Holds(idsNewPlayer, f.uniqueId)) Add(Type::NewFriend, f);
  }
  // Refilled only after the loop above has used the old ids; the sent requests of now are the
  // basis of the next comparison.
  idsNewPlayer.clear();
  for (const FriendInfoRv& f : fm.requestedTos) idsNewPlayer.push_back(f.uniqueId);
  for (const FriendInfoRv& f : fm.requestedFroms) {
    if (!Holds(idsHoldRequest, f.uniqueId)) Add(Type::RequestedFrom, f);
  }
  // A received request that has left requestedFroms loses its notice; NewFriend notices stay until
  // Remove takes them.
  std::erase_if(notifications, [&](const FriendNotification& n) {
    return n.type == Type::RequestedFrom && !Lists(fm.requestedFroms, n.friend_.uniqueId);
  });
  Save();
}

void FriendNotificationManager::Remove(const FriendNotification& notification) {
  const auto found =
      std::find_if(notifications.begin(), notifications.end(), [&](const FriendNotification& n) {
        return n.type == notification.type && n.friend_.uniqueId == notification.friend_.uniqueId;
      });
  if (found == notifications.end()) return;
  notifications.erase(found);
  Save();
}

void FriendNotificationManager::AddHoldRequest(const std::string& uniqueId) {
  if (!Holds(idsHoldRequest, uniqueId)) idsHoldRequest.push_back(uniqueId);
  Save();
}

void FriendNotificationManager::RemoveHoldRequest(const std::string& uniqueId) {
  const auto found = std::find(idsHoldRequest.begin(), idsHoldRequest.end(), uniqueId);
  if (found == idsHoldRequest.end()) return;
  idsHoldRequest.erase(found);
  Save();
}

void FriendNotificationManager::AddNewPlayer(const FriendInfoRv& person) {
  std::erase(idsNewPlayer, person.uniqueId);
  Save();
}

void FriendNotificationManager::Clear() {
  SaveManager::Delete(KEY_IDS);
}

void FriendNotificationManager::Save() const {
  try {
    SaveManager::Save(KEY_IDS, [this](BinaryWriter& w) {
      ArrayUtil::Write(w, notifications, [](BinaryWriter& out, const FriendNotification& n) {
        out.WriteInt32(static_cast<std::int32_t>(n.type));
        n.friend_.Write(out);
      });
      ArrayUtil::Write(w, idsNewPlayer);
      ArrayUtil::Write(w, idsHoldRequest);
    });
  } catch (const std::exception& e) {
    engine::LogException(e, "FriendNotificationManager.Save");
  }
}

void FriendNotificationManager::ReadFile(BinaryReader& reader) {
  // Reads in the order Save writes: notices, idsNewPlayer, idsHoldRequest. A change to one side
  // needs the same change in the other.
  notifications = ArrayUtil::ReadList(reader, [](BinaryReader& r) {
    const std::int32_t type = r.ReadInt32();
    if (type != 0 && type != 1)
      throw DataError(DataError::Kind::Format, "friend notice type " + std::to_string(type));
    return FriendNotification{static_cast<Type>(type), FriendInfoRv::Read(r)};
  });
  idsNewPlayer = ArrayUtil::ReadList<std::string>(reader);
  idsHoldRequest = ArrayUtil::ReadList<std::string>(reader);
}

void FriendNotificationManager::Load() {
  SaveManager::Load(
      KEY_IDS, [this](BinaryReader& r) { ReadFile(r); },
      [this] {
        notifications.clear();
        idsNewPlayer.clear();
        idsHoldRequest.clear();
      });
}

}  // namespace daifugo
