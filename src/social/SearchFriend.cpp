/*
 * Formats a friend id while it is typed and looks up its player. BindInput connects the field to
 * Validate, which filters single characters, and to OnChangeId, which adds or removes the group
 * spaces. OnButtonSearchById runs Check first, which also stores the id without spaces in
 * targetFriendId; the server search and the failure text both use that member. A found player goes
 * to onFound, everything else to the failure dialog.
 */
#include "social/SearchFriend.h"

#include <algorithm>
#include <memory>

#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/PlayerView.h"
#include "server/AppServerData.h"
#include "social/FriendsManager.h"

namespace daifugo {
namespace {

// Zero-based places of the two spaces in an id such as "123 456 789".
bool IsGroupSpace(std::size_t position) {
  return position == 3 || position == 7;
}

bool ListsFriendId(const std::vector<FriendInfoRv>& list, const std::string& friendId) {
  return std::any_of(list.begin(), list.end(),
                     [&](const FriendInfoRv& f) { return f.friendId == friendId; });
}

}  // namespace

void SearchFriend::BindInput(engine::ui::InputField& input) {
  idInput = &input;
  input.characterLimit = kInputLength;
  input.onValidate = [](const std::string& text, int position,
                        std::string_view character) -> std::optional<std::string> {
    // The size is in bytes, so a multi-byte UTF-8 character, such as a full-width digit, is
    // refused before Validate sees it.
    if (character.size() != 1) return std::nullopt;
    const std::optional<char> accepted = Validate(text, position, character[0]);
    if (!accepted) return std::nullopt;
    return std::string(1, *accepted);
  };
  // The handler holds a Ref and not a bare pointer, because the field may outlive this component;
  // it then does nothing.
  engine::Ref<SearchFriend> self(this);
  input.onChange += [self](const std::string& text) {
    SearchFriend* search = self.get();
    engine::ui::InputField* field = search != nullptr ? search->idInput.get() : nullptr;
    if (field != nullptr) field->SetValue(search->OnChangeId(text));
  };
}

void SearchFriend::Open(std::function<DialogConnecting*()> connecting,
                        std::function<Dialog*()> dialog,
                        std::function<void(const FriendInfoRv&)> found) {
  getConnecting = std::move(connecting);
  getDialog = std::move(dialog);
  onFound = std::move(found);
}

engine::Task SearchFriend::OnButtonSearchById() {
  // A missing input counts as empty text and ends in the kEmpty failure.
  const std::string typed = idInput ? idInput->value() : std::string();
  FriendsManager* friends = FriendsManager::instance();
  if (const auto reason = Check(typed, AppServerData::instance().friendId(), *friends)) {
    ShowFailure(*reason, true);
    co_return;
  }
  DialogConnecting* connecting = getConnecting ? getConnecting() : nullptr;
  if (connecting != nullptr) connecting->Open();
  // Two levels of optional: the outer one tells whether the callback ran, the inner one whether a
  // player was found. Both empty cases become kNotFound below.
  auto answer = std::make_shared<std::optional<std::optional<FriendInfoRv>>>();
  engine::Task search = friends->SearchPlayerById(
      targetFriendId, [answer](std::optional<FriendInfoRv> found) { *answer = std::move(found); });
  co_await search;
  if (connecting != nullptr) connecting->Close(nullptr, true);
  const std::optional<FriendInfoRv> found = answer->value_or(std::nullopt);
  if (found) {
    if (onFound) onFound(*found);
    co_return;
  }
  ShowFailure(kNotFound, false);
}

void SearchFriend::ShowFailure(std::string_view reason, bool animate) {
  if (Dialog* dialog = getDialog ? getDialog() : nullptr) {
    dialog->Open(FailureMessage(reason), false, !animate);
  }
}

std::optional<char> SearchFriend::Validate(const std::string&, int position, char c) {
  if (position < 0) return std::nullopt;
  const bool accepted =
      IsGroupSpace(static_cast<std::size_t>(position)) ? c == ' ' : (c >= '0' && c <= '9');
  if (!accepted) return std::nullopt;
  return c;
}

std::string SearchFriend::OnChangeId(std::string text) {
  // Comparing with the previous length tells typing from deleting. Typing "123" after "12" gives
  // "123 "; deleting that space leaves "123", which is shorter than before, so the 3 goes too and
  // "12" remains. Otherwise the space would come straight back.
  const std::size_t before = idBefore.size();
  const std::size_t length = text.size();
  if (IsGroupSpace(length) && length > before) {
    text += ' ';
  } else if (IsGroupSpace(length) && length < before) {
    text.pop_back();
  }
  // Stores the adjusted text, space included, since the next change is measured against what the
  // field then shows.
  idBefore = text;
  return text;
}

std::optional<std::string_view> SearchFriend::Check(const std::string& input,
                                                    const std::string& ownFriendId,
                                                    const FriendsManager& friends) {
  targetFriendId = input;
  std::erase(targetFriendId, ' ');
  if (targetFriendId.empty()) return kEmpty;
  // The own id and the lists are compared by public friend id without spaces, not by user id.
  // Received requests aren't checked, so their senders can still be searched.
  if (targetFriendId == ownFriendId) return kOwnId;
  if (ListsFriendId(friends.friends, targetFriendId)) return kAlreadyFriend;
  if (ListsFriendId(friends.requestedTos, targetFriendId)) return kAlreadyRequested;
  return std::nullopt;
}

std::string SearchFriend::FailureMessage(std::string_view reason) const {
  std::string text = "検索に失敗しました。\n";
  // With an empty id the line naming it is left out, and the reason follows the heading directly.
  if (!targetFriendId.empty()) {
    text += "ID:「" + PlayerView::InsertSpace(targetFriendId) + "」 は\n";
  }
  text += reason;
  return text;
}

}  // namespace daifugo
