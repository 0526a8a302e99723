#include "social/SearchFriend.h"

#include <algorithm>

#include "foundation/ui/PlayerView.h"
#include "social/FriendsManager.h"

namespace daifugo {
namespace {

bool IsGroupSpace(std::size_t position) {
  return position == 3 || position == 7;
}

bool ListsFriendId(const std::vector<FriendInfoRv>& list, const std::string& friendId) {
  return std::any_of(list.begin(), list.end(),
                     [&](const FriendInfoRv& f) { return f.friendId == friendId; });
}

}  // namespace

std::optional<char> SearchFriend::Validate(const std::string&, int position, char c) {
  if (position < 0) return std::nullopt;
  const bool accepted =
      IsGroupSpace(static_cast<std::size_t>(position)) ? c == ' ' : (c >= '0' && c <= '9');
  if (!accepted) return std::nullopt;
  return c;
}

std::string SearchFriend::OnChangeId(std::string text) {
  const std::size_t before = idBefore.size();
  const std::size_t length = text.size();
  if (IsGroupSpace(length) && length > before) {
    text += ' ';
  } else if (IsGroupSpace(length) && length < before) {
    text.pop_back();
  }
  idBefore = text;
  return text;
}

std::optional<std::string_view> SearchFriend::Check(const std::string& input,
                                                    const std::string& ownFriendId,
                                                    const FriendsManager& friends) {
  targetFriendId = input;
  std::erase(targetFriendId, ' ');
  if (targetFriendId.empty()) return kEmpty;
  if (targetFriendId == ownFriendId) return kOwnId;
  if (ListsFriendId(friends.friends, targetFriendId)) return kAlreadyFriend;
  if (ListsFriendId(friends.requestedTos, targetFriendId)) return kAlreadyRequested;
  return std::nullopt;
}

std::string SearchFriend::FailureMessage(std::string_view reason) const {
  std::string text = "検索に失敗しました。\n";
  if (!targetFriendId.empty()) {
    text += "ID:「" + PlayerView::InsertSpace(targetFriendId) + "」 は\n";
  }
  text += reason;
  return text;
}

}  // namespace daifugo
