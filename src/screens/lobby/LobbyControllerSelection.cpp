// The friends a new friends room admits, and its record file: one byte "all", then, when not
// all, the chosen user ids (each XOR KEY) as an int32 list.
#include <algorithm>
#include <string>

#include "foundation/storage/SaveManager.h"
#include "rules/ArrayUtil.h"
#include "screens/lobby/LobbyController.h"
#include "social/FriendsManager.h"

namespace daifugo::lobby {
namespace {

// Returns a reference, so the empty list has to be static: it must outlive the call when there is
// no friends manager.
const std::vector<FriendInfoRv>& AllFriends() {
  static const std::vector<FriendInfoRv> none;
  FriendsManager* friends = FriendsManager::instance();
  return friends != nullptr ? friends->friends : none;
}

}  // namespace

// Friends are the same when their uniqueId matches, so a refreshed record with another name still
// counts as selected. Null is never selected.
bool LobbyController::IsSelection(const FriendInfoRv* friendInfo) const {
  if (friendInfo == nullptr) return false;
  return std::any_of(
      friendsSelection.begin(), friendsSelection.end(),
      [friendInfo](const FriendInfoRv& f) { return f.uniqueId == friendInfo->uniqueId; });
}

// Selecting twice adds no duplicate, and deselecting someone absent does nothing. When
// deselecting, friendInfo must not refer to an element of friendsSelection itself, since the erase
// moves elements while the comparison still reads it.
void LobbyController::SetFriendsSelection(const FriendInfoRv& friendInfo, bool on) {
  if (on) {
    if (!IsSelection(&friendInfo)) friendsSelection.push_back(friendInfo);
    return;
  }
  std::erase_if(friendsSelection,
                [&friendInfo](const FriendInfoRv& f) { return f.uniqueId == friendInfo.uniqueId; });
}

// Copies the friends known at this moment; a friend added later isn't selected by it.
void LobbyController::SetFriendsSelectionAll(bool on) {
  friendsSelection.clear();
  if (on) friendsSelection = AllFriends();
}

// With no friends at all this is true, so SaveFriendsSelection then stores "all".
bool LobbyController::GetFriendsSelectionAll() const {
  const std::vector<FriendInfoRv>& all = AllFriends();
  return std::all_of(all.begin(), all.end(),
                     [this](const FriendInfoRv& f) { return IsSelection(&f); });
}

// The second callback is the fallback and selects everybody.
void LobbyController::LoadFriendsSelection() {
  SaveManager::Load(
      KEY_FRIENS_SELECTION,
      [this](BinaryReader& reader) {
        if (reader.ReadByte() == 1) {
          SetFriendsSelectionAll(true);
          return;
        }
        // The ids are read before the selection is cleared, so a read that throws leaves the old
        // selection in place.
        const std::vector<std::int32_t> ids = ArrayUtil::ReadList<std::int32_t>(reader);
        friendsSelection.clear();
        FriendsManager* friends = FriendsManager::instance();
        for (std::int32_t stored : ids) {
          // XOR with the same KEY undoes the one made when saving: id 1 is stored as 14941 and
          // comes back as 1. An id that is no longer a friend is dropped.
          const FriendInfoRv* f =
              friends != nullptr ? friends->GetFriend(std::to_string(stored ^ KEY)) : nullptr;
          if (f != nullptr) SetFriendsSelection(*f, true);
        }
      },
      [this] { SetFriendsSelectionAll(true); });
}

// "All" is stored as a flag without ids, so friends added later are included at the next load.
void LobbyController::SaveFriendsSelection() const {
  const bool all = GetFriendsSelectionAll();
  const std::vector<std::int32_t> ids = SelectedIds();
  // ids is captured by reference, so the writer has to run before this method returns.
  SaveManager::Save(KEY_FRIENS_SELECTION, [all, &ids](BinaryWriter& writer) {
    writer.WriteByte(all ? 1 : 0);
    if (all) return;
    std::vector<std::int32_t> stored;
    for (std::int32_t id : ids) stored.push_back(id ^ KEY);
    ArrayUtil::Write(writer, stored);
  });
}

void LobbyController::DeleteFriendsSelection() {
  SaveManager::Delete(KEY_FRIENS_SELECTION);
}

// The result can be shorter than friendsSelection, so the two must not be matched by index.
std::vector<std::int32_t> LobbyController::SelectedIds() const {
  std::vector<std::int32_t> ids;
  for (const FriendInfoRv& f : friendsSelection) {
    try {
      ids.push_back(std::stoi(f.uniqueId));
    } catch (const std::exception&) {
      // A friend whose id is not a number cannot be admitted by id; it is left out.
    }
  }
  return ids;
}

}  // namespace daifugo::lobby
