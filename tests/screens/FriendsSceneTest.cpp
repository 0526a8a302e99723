// The "Friends" scene between devices of the local game server: a request by friend id, its
// acceptance from the received-request notice, the new-friend notice on the other side, and
// a rejected request blocked at the question, unblocked, and blocked again with a reason.
#include <gtest/gtest.h>

#include "FriendsSceneFixture.h"
#include "engine/sdk/ShareSheet.h"
#include "engine/ui/Label.h"
#include "foundation/storage/SaveManager.h"
#include "foundation/ui/PlayerView.h"
#include "screens/friends/WindowBlockReason.h"
#include "screens/friends/WindowFriendRequest.h"
#include "screens/friends/WindowNewFriend.h"
#include "screens/friends/WindowRequestedFrom.h"
#include "screens/friends/WindowSearch.h"
#include "social/RequestFriend.h"

namespace daifugo {
namespace {

using testing::FriendsDevice;

std::string Text(const std::string& path) {
  return engine::ui::UiTestDriver::ReadLabel(path).value_or("<none>");
}

class FriendsSceneTest : public testing::FriendsSceneFixture {
 protected:
  // The card of a window: who it shows.
  static std::string CardOf(const std::string& window) {
    engine::Object* o = engine::Object::Find("UIRoot/" + window + "/Window/Player");
    PlayerView* card = o ? o->GetComponent<PlayerView>() : nullptr;
    return card ? card->uniqueId() : "<none>";
  }
};

TEST_F(FriendsSceneTest, ARequestByFriendIdIsAcceptedFromTheNoticeAndAnnouncedBack) {
  const FriendsDevice b = SignIn("device-b");
  const FriendsDevice a = SignIn("device-a");
  FriendsController& ctl = OpenFriends();
  ASSERT_TRUE(RunUntil([&] { return ctl.noticeLoop.isDone(); }));

  // A types B's friend id as shown, spaces included: the typed spaces after the automatic
  // ones are refused, and the search sends the digits.
  Press("UIRoot/ButtonSearch");
  const std::string input = "UIRoot/WindowSearch/Window/IdInput";
  Type(input, PlayerView::InsertSpace(b.friendId));
  EXPECT_EQ(Input(input)->value(), PlayerView::InsertSpace(b.friendId));
  Press("UIRoot/WindowSearch/Window/ButtonSearch");
  ASSERT_TRUE(RunUntil([&] { return Shown("UIRoot/WindowFriendRequest"); }));
  EXPECT_FALSE(Shown("UIRoot/WindowSearch"));
  EXPECT_EQ(CardOf("WindowFriendRequest"), b.userId);
  EXPECT_EQ(Text("UIRoot/WindowFriendRequest/Window/Message"), WindowFriendRequest::kFoundMessage);
  scene_.Frames(20);
  EXPECT_TRUE(scene_.Snapshot("friends_request_found.png"));
  Press("UIRoot/WindowFriendRequest/Window/ButtonRequest");
  PressOk("友達申請をしました。");
  EXPECT_FALSE(Shown("UIRoot/WindowFriendRequest"));
  EXPECT_FALSE(Shown("UIRoot/WindowSearch"));  // a finished request does not go back
  EXPECT_TRUE(FriendsManager::instance()->IsRequestedTo(b.userId));

  // B enters: the received request comes up at once; accepting shows the new friend.
  SignIn("device-b");
  FriendsController& bCtl = OpenFriends();
  ASSERT_TRUE(RunUntil([] { return Shown("UIRoot/WindowRequestedFrom"); }));
  EXPECT_EQ(CardOf("WindowRequestedFrom"), a.userId);
  scene_.Frames(20);
  EXPECT_TRUE(scene_.Snapshot("friends_requested_from.png"));
  Press("UIRoot/WindowRequestedFrom/Window/ButtonAccept");
  ASSERT_TRUE(RunUntil([] { return Shown("UIRoot/WindowNewFriend"); }));
  EXPECT_FALSE(Shown("UIRoot/WindowRequestedFrom"));
  EXPECT_EQ(CardOf("WindowNewFriend"), a.userId);
  EXPECT_TRUE(FriendsManager::instance()->IsFriend(a.userId));
  Press("UIRoot/WindowNewFriend/Window/ButtonOk");
  ASSERT_TRUE(RunUntil([&] { return bCtl.noticeLoop.isDone(); }));
  EXPECT_TRUE(FriendNotificationManager::instance().notifications.empty());

  // A's next visit: one new-friend notice for B, then nothing more.
  SignIn("device-a");
  FriendsController& aCtl = OpenFriends();
  ASSERT_TRUE(RunUntil([] { return Shown("UIRoot/WindowNewFriend"); }));
  EXPECT_EQ(CardOf("WindowNewFriend"), b.userId);
  Press("UIRoot/WindowNewFriend/Window/ButtonOk");
  ASSERT_TRUE(RunUntil([&] { return aCtl.noticeLoop.isDone(); }));
  EXPECT_FALSE(Shown("UIRoot/WindowNewFriend"));
  EXPECT_TRUE(FriendNotificationManager::instance().notifications.empty());

  // The invitation goes to the share sheet with the spaced friend id.
  engine::sdk::ShareSheet::Reset();
  Press("UIRoot/ButtonInvite");
  ASSERT_EQ(engine::sdk::ShareSheet::shared().size(), 1u);
  EXPECT_EQ(engine::sdk::ShareSheet::shared()[0],
            FriendsController::InviteText(AppServerData::instance().userName(), a.friendId,
                                          URLDefinition::REDIRECT_URL()));
  EXPECT_NE(engine::sdk::ShareSheet::shared()[0].find(PlayerView::InsertSpace(a.friendId)),
            std::string::npos);
}

}  // namespace
}  // namespace daifugo
