// The controller of the "Friends" scene (tagged "GameController"): the user's own card, the
// friend and block lists, the windows that act on one person (each made once, on first use,
// through the scene's template cache), the friend notices shown one window at a time on
// entry, the invitation text handed to the share sheet, and the way back to "Title".
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "foundation/ui/PlayerView.h"
#include "foundation/ui/TemplateCache.h"

namespace daifugo {

class Dialog;
class DialogConnecting;
class WindowBlockDitail;
class WindowBlockReason;
class WindowFriendBlockList;
class WindowFriendDitail;
class WindowFriendRequest;
class WindowNewFriend;
class WindowRequestedFrom;
class WindowRequestedTo;
class WindowSearch;

class FriendsController : public engine::Component {
 public:
  static constexpr std::string_view kSceneName = "Friends";
  static constexpr std::string_view kInviteFormat =
      "大富豪で対戦しよう！\r\nユーザー名は「{0}」です。\r\nID:「{1}」で友達検索してね。\r\n【Tessaly】{2}";

  engine::Ref<PlayerView> userInfo;
  engine::Ref<TemplateCache> cache;
  engine::Ref<WindowFriendBlockList> windowFriendBlockList;
  engine::Task noticeLoop;

  WindowSearch* windowSearch();
  WindowNewFriend* windowNewFriend();
  WindowFriendRequest* windowRequest();
  WindowRequestedFrom* windowRequestedFrom();
  WindowRequestedTo* windowRequestedTo();
  WindowFriendDitail* windowFriendDitail();
  WindowBlockDitail* windowBlockDitail();
  WindowBlockReason* windowBlockReason();
  Dialog* dialog();
  DialogConnecting* connecting();

  void OnButtonSearch();
  void OnButtonInvite();
  void OnButtonBack();

  // The invitation: the nickname, the friend id in groups of three and the landing page.
  static std::string InviteText(const std::string& userName, const std::string& friendId,
                                const std::string& url);

  // Registers the windows' and rows' templates (the app does it once).
  static void RegisterTemplates();
  // Builds the scene (registered as "Friends" by the app).
  static void BuildScene();

 protected:
  void Start() override;

 private:
  engine::Task ShowNotices();
  template <class T>
  T* Window();
};

}  // namespace daifugo
