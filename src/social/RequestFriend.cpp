/*
 * Sends a friend request for the player on the card and turns the outcome into text. Open stores
 * the callbacks and may fill the card; OnButtonRequest then takes the id from the card, shows the
 * overlay, waits for FriendsManager and passes the result to onResult.
 */
#include "social/RequestFriend.h"

#include <memory>
#include <stdexcept>

#include "foundation/ui/DialogConnecting.h"

namespace daifugo {

void RequestFriend::Open(std::function<DialogConnecting*()> connecting,
                         std::function<void(FriendsManager::Result)> result,
                         const std::optional<FriendInfoRv>& found) {
  getConnecting = std::move(connecting);
  onResult = std::move(result);
  if (!found) return;
  if (PlayerView* card = playerView.get()) {
    card->SetPlayer(found->uniqueId, found->name, found->friendId);
  }
}

engine::Task RequestFriend::OnButtonRequest() {
  PlayerView* card = playerView.get();
  if (card == nullptr) co_return;
  const std::string target = card->uniqueId();
  DialogConnecting* connecting = getConnecting ? getConnecting() : nullptr;
  if (connecting != nullptr) connecting->Open();
  // Shared with the callback, so the slot exists as long as either side holds it. It stays empty
  // until a result arrives.
  auto answer = std::make_shared<std::optional<FriendsManager::Result>>();
  engine::Task request = FriendsManager::instance()->Request(
      target, 0, 0, [answer](FriendsManager::Result r) { *answer = r; });
  co_await request;
  // The overlay is closed before onResult runs, so whatever that opens doesn't meet it. Without a
  // result, onResult isn't called.
  if (connecting != nullptr) connecting->Close(nullptr, true);
  if (*answer && onResult) onResult(**answer);
}

std::string RequestFriend::GetMessageOfResult(FriendsManager::Result result,
                                              const FriendsManager& friends) {
  using Result = FriendsManager::Result;
  switch (result) {
    case Result::Success:
      return "友達申請をしました。";
    case Result::SuccessAccepts:
      return "相手からも友達申請があったため\r\n友達になりました。";
    case Result::ErrorOther:
      return friends.errorMessage;
    case Result::ErrorMaxFriends:
      return "すでに友達がいっぱいのため\r\n友達申請を出来ません。";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  throw std::invalid_argument("result=" + std::to_string(static_cast<int>(result)));
}

}  // namespace daifugo
