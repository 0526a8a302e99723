#pragma once
// Friend-id entry and search: the input takes digits in groups of three with the spaces put
// in while typing; a search first refuses an empty id, the user's own id and the ids of
// friends and pending sent requests, each with its failure text, then asks the server.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/InputField.h"
#include "social/FriendInfoRv.h"

namespace daifugo {

class Dialog;
class DialogConnecting;
class FriendsManager;

class SearchFriend : public engine::Component {
 public:
  static constexpr std::string_view kEmpty = "IDを入力してください。";
  static constexpr std::string_view kOwnId = "あなたのIDです。";
  static constexpr std::string_view kAlreadyFriend = "すでに友達です。";
  static constexpr std::string_view kAlreadyRequested = "すでに友達申請中です。";
  static constexpr std::string_view kNotFound = "見つかりませんでした。";
  // A friend id is nine digits; with its two group spaces the input holds eleven characters.
  static constexpr int kInputLength = 11;

  engine::Ref<engine::ui::InputField> idInput;
  std::string targetFriendId;
  std::string idBefore;
  std::function<DialogConnecting*()> getConnecting;
  std::function<Dialog*()> getDialog;
  std::function<void(const FriendInfoRv&)> onFound;

  // Takes the input: its length, its character filter and the spacing while typing.
  void BindInput(engine::ui::InputField& input);
  // Stores the overlay and dialog to use and the callback of a found player.
  void Open(std::function<DialogConnecting*()> connecting, std::function<Dialog*()> dialog,
            std::function<void(const FriendInfoRv&)> found);
  // The local checks, then the search by the typed id.
  engine::Task OnButtonSearchById();

  // The character typed at `position`: a space at 3 and 7, a digit elsewhere; none refuses it.
  static std::optional<char> Validate(const std::string& text, int position, char c);
  // The input's text after a change, with the group space added or removed.
  std::string OnChangeId(std::string text);
  // Takes the input as the search's id; the reason the search stops on the device, if any.
  std::optional<std::string_view> Check(const std::string& input, const std::string& ownFriendId,
                                        const FriendsManager& friends);
  // The failure dialog's text for the current id.
  std::string FailureMessage(std::string_view reason) const;

 private:
  void ShowFailure(std::string_view reason, bool animate);
};

}  // namespace daifugo
