#pragma once
// Friend-id entry and its local checks: the input takes digits in groups of three with the
// spaces put in while typing; a search first refuses an empty id, the user's own id and the
// ids of friends and pending sent requests, each with its failure text.

#include <optional>
#include <string>
#include <string_view>

namespace daifugo {

class FriendsManager;

class SearchFriend {
 public:
  static constexpr std::string_view kEmpty = "IDを入力してください。";
  static constexpr std::string_view kOwnId = "あなたのIDです。";
  static constexpr std::string_view kAlreadyFriend = "すでに友達です。";
  static constexpr std::string_view kAlreadyRequested = "すでに友達申請中です。";
  static constexpr std::string_view kNotFound = "見つかりませんでした。";

  std::string targetFriendId;
  std::string idBefore;

  // The character typed at `position`: a space at 3 and 7, a digit elsewhere; none refuses it.
  static std::optional<char> Validate(const std::string& text, int position, char c);
  // The input's text after a change, with the group space added or removed.
  std::string OnChangeId(std::string text);
  // Takes the input as the search's id; the reason the search stops on the device, if any.
  std::optional<std::string_view> Check(const std::string& input, const std::string& ownFriendId,
                                        const FriendsManager& friends);
  // The failure dialog's text for the current id.
  std::string FailureMessage(std::string_view reason) const;
};

}  // namespace daifugo
