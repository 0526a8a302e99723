// The friend search of the title's first-boot form in one window: an input panel with the
// friend-id search, and a found panel with the player's card and the request. It stays open
// until closed; nothing in the app opens it yet.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/InputField.h"
#include "social/FriendInfoRv.h"
#include "social/FriendsManager.h"
#include "social/RequestFriend.h"
#include "social/SearchFriend.h"

namespace daifugo {

class WindowSearchFriendTitle : public engine::Component {
 public:
  engine::Ref<engine::ui::InputField> idInput;
  engine::Ref<engine::Object> inputPanel;
  engine::Ref<engine::Object> foundPanel;
  engine::Ref<SearchFriend> searchFriend;
  engine::Ref<RequestFriend> requestFriend;

  // Shows the input panel and hands the search the scene's overlay and dialog.
  void Open();
  void Close() { object().SetActive(false); }
  void OnButtonSearch();
  void OnButtonRequest();
  // The found panel's back: to the input panel.
  void OnButtonBack() { ShowInput(); }

  static void Build(engine::Object& root);

 private:
  void ShowInput();
  void OnFound(const FriendInfoRv& found);
  void OnResult(FriendsManager::Result result);
};

}  // namespace daifugo
