// The "Friends" scene between devices of the local game server: a request by friend id, its
// acceptance from the received-request notice, the new-friend notice on the other side, and
// a rejected request blocked at the question, unblocked, and blocked again with a reason.
#include <gtest/gtest.h>

#include "FriendsSceneFixture.h"
#include "engine/sdk/ShareSheet.h"
#include "engine/ui/Label.h"
#include "foundation/storage/SaveManager.h"
#include "foundation/ui/PlayerView.h"
#include "screens/friends/PlayerViewFriends.h"
#include "screens/friends/WindowBlockDitail.h"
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

// The friend ids of the rows shown, in order.
std::vector<std::string> RowIds(const std::string& list) {
  std::vector<std::string> ids;
  engine::Object* grid = engine::Object::Find(list + "/ScrollView/Grid");
  if (grid == nullptr) return ids;
  for (engine::Object* row : grid->children()) {
    if (!row->activeSelf()) continue;
    if (auto* view = row->GetComponent<PlayerView>()) ids.push_back(view->uniqueId());
  }
  return ids;
}

std::vector<PlayerViewFriends::Type> RowTypes(const std::string& list) {
  std::vector<PlayerViewFriends::Type> types;
  engine::Object* grid = engine::Object::Find(list + "/ScrollView/Grid");
  if (grid == nullptr) return types;
  for (engine::Object* row : grid->children()) {
    if (!row->activeSelf()) continue;
    if (auto* view = row->GetComponent<PlayerViewFriends>()) types.push_back(view->type);
  }
  return types;
}

std::vector<std::uint8_t> FileBytes(std::string_view label) {
  return SaveManager::Exists(label) ? SaveManager::Load(label) : std::vector<std::uint8_t>{};
}

constexpr const char* kFriendRows = "UIRoot/WindowFriendBlockList/FriendsView/List";
constexpr const char* kBlockRows = "UIRoot/WindowFriendBlockList/BlockView/List";
constexpr const char* kOpponentRows = "UIRoot/WindowSearch/Window/Opponents";

TEST_F(FriendsSceneTest,
       ARejectedRequestIsBlockedAtTheQuestionUnblockedAndBlockedAgainWithAReason) {
  using Type = PlayerViewFriends::Type;
  const FriendsDevice a = SignIn("device-a");
  const FriendsDevice c = SignIn("device-c");
  const FriendsDevice d = SignIn("device-d");
  const FriendsDevice e = SignIn("device-e");
  const FriendsDevice f = SignIn("device-f");
  const FriendsDevice b = SignIn("device-b");
  SignIn("device-a");
  EXPECT_EQ(Request(b.userId), FriendsManager::Result::Success);
  SignIn("device-c");
  EXPECT_EQ(Request(b.userId), FriendsManager::Result::Success);
  SignIn("device-b");
  EXPECT_EQ(Request(a.userId), FriendsManager::Result::SuccessAccepts);
  EXPECT_EQ(Request(d.userId), FriendsManager::Result::Success);
  bool blocked = false;
  RunUntilDone(BlockListManager::instance()->Add(
      f.userId, ConnectorExecBlack::Reason::Name, "", [&](bool ok) { blocked = ok; }, nullptr,
      nullptr));
  ASSERT_TRUE(blocked);
  // Met recently: every one of them, at different times.
  HistoryManager::instance()->playersHistory = {{c.userId, "C", 300},
                                                {d.userId, "D", 100},
                                                {a.userId, "A", 500},
                                                {e.userId, "E", 200},
                                                {f.userId, "F", 400}};
  HistoryManager::instance()->Save();

  // Entering: C's request comes up; put on hold, it stays pending without a notice.
  FriendsController& ctl = OpenFriends();
  ASSERT_TRUE(RunUntil([] { return Shown("UIRoot/WindowRequestedFrom"); }));
  EXPECT_EQ(CardOf("WindowRequestedFrom"), c.userId);
  Press("UIRoot/WindowRequestedFrom/Window/ButtonHold");
  ASSERT_TRUE(RunUntil([&] { return ctl.noticeLoop.isDone(); }));
  EXPECT_EQ(FriendNotificationManager::instance().idsHoldRequest,
            std::vector<std::string>{c.userId});

  // The friends tab: received, sent, then friends; the counter against 99.
  EXPECT_EQ(RowIds(kFriendRows), (std::vector<std::string>{c.userId, d.userId, a.userId}));
  EXPECT_EQ(RowTypes(kFriendRows),
            (std::vector<Type>{Type::Hold, Type::RequestedTo, Type::Normal}));
  EXPECT_EQ(Text("UIRoot/WindowFriendBlockList/FriendsView/Count"), "1/99");
  scene_.Frames(10);
  EXPECT_TRUE(scene_.Snapshot("friends_tab.png"));

  // The search's recent opponents: no friend, no blocked player, newest first.
  Press("UIRoot/ButtonSearch");
  EXPECT_EQ(RowIds(kOpponentRows), (std::vector<std::string>{c.userId, e.userId, d.userId}));
  EXPECT_EQ(RowTypes(kOpponentRows),
            (std::vector<Type>{Type::Hold, Type::Normal, Type::RequestedTo}));
  scene_.Frames(20);
  EXPECT_TRUE(scene_.Snapshot("friends_search.png"));
  Press("UIRoot/WindowSearch/Window/ButtonClose");

  // Reject C from its row, and block C at the question.
  Press(std::string(kFriendRows) + "/ScrollView/Grid/0000/Base");
  ASSERT_TRUE(Shown("UIRoot/WindowRequestedFrom"));
  EXPECT_EQ(CardOf("WindowRequestedFrom"), c.userId);
  Press("UIRoot/WindowRequestedFrom/Window/ButtonReject");
  ExpectDialog(std::string(WindowRequestedFrom::kBlockQuestion));
  Press("UIRoot/Dialog/Window/ButtonYes");
  PressOk(std::string(BlockListManager::kBlockedText));
  ASSERT_TRUE(RunUntil([] { return !Shown("UIRoot/WindowRequestedFrom"); }));
  EXPECT_TRUE(BlockListManager::instance()->IsBlacking(c.userId));
  EXPECT_TRUE(FriendNotificationManager::instance().idsHoldRequest.empty());
  EXPECT_EQ(RowIds(kFriendRows), (std::vector<std::string>{d.userId, a.userId}));

  // The block tab shows the real icons of the blocked players.
  Press("UIRoot/WindowFriendBlockList/TabBlock/Hit");
  EXPECT_FALSE(Shown("UIRoot/WindowFriendBlockList/FriendsView"));
  EXPECT_EQ(RowIds(kBlockRows), (std::vector<std::string>{f.userId, c.userId}));
  EXPECT_EQ(Text("UIRoot/WindowFriendBlockList/BlockView/Count"), "2/99");
  IconCache* icons = IconCache::instance();
  for (const char* row : {"0000", "0001"}) {
    engine::Object* icon =
        engine::Object::Find(std::string(kBlockRows) + "/ScrollView/Grid/" + row + "/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->GetComponent<engine::ui::TextureWidget>()->texture(), icons->icon_block);
  }
  scene_.Frames(10);
  EXPECT_TRUE(scene_.Snapshot("friends_block_tab.png"));

  // C cannot ask again while blocked.
  SignIn("device-c");
  EXPECT_EQ(Request(b.userId), FriendsManager::Result::ErrorOther);
  EXPECT_TRUE(FriendsManager::instance()->requestedTos.empty());

  // Unblock C from the block list.
  SignIn("device-b");
  OpenFriends();
  Press("UIRoot/WindowFriendBlockList/TabBlock/Hit");
  Press(std::string(kBlockRows) + "/ScrollView/Grid/0001/Base");
  EXPECT_EQ(CardOf("WindowBlockDitail"), c.userId);
  Press("UIRoot/WindowBlockDitail/Window/ButtonDelete");
  ExpectDialog(std::string(WindowBlockDitail::kQuestion));
  Press("UIRoot/Dialog/Window/ButtonYes");
  PressOk(std::string(BlockListManager::kUnblockedText));
  ASSERT_TRUE(RunUntil([] { return !Shown("UIRoot/WindowBlockDitail"); }));
  EXPECT_FALSE(BlockListManager::instance()->IsBlacking(c.userId));
  EXPECT_EQ(RowIds(kBlockRows), std::vector<std::string>{f.userId});

  // From the recent opponents: the request window and back to the search as it was.
  Press("UIRoot/ButtonSearch");
  EXPECT_EQ(RowTypes(kOpponentRows),
            (std::vector<Type>{Type::Normal, Type::Normal, Type::RequestedTo}));
  Press(std::string(kOpponentRows) + "/ScrollView/Grid/00/Base");
  ASSERT_TRUE(Shown("UIRoot/WindowFriendRequest"));
  EXPECT_FALSE(Shown("UIRoot/WindowSearch"));
  EXPECT_EQ(Text("UIRoot/WindowFriendRequest/Window/Message"),
            WindowFriendRequest::kHistoryMessage);
  Press("UIRoot/WindowFriendRequest/Window/ButtonBack");
  EXPECT_TRUE(Shown("UIRoot/WindowSearch"));
  EXPECT_EQ(RowIds(kOpponentRows).size(), 3u);

  // Block from there with a reason; cancel first brings the search back.
  Press(std::string(kOpponentRows) + "/ScrollView/Grid/00/Base");
  Press("UIRoot/WindowFriendRequest/Window/ButtonBlock");
  ASSERT_TRUE(Shown("UIRoot/WindowBlockReason"));
  auto* reasons =
      engine::Object::Find("UIRoot/WindowBlockReason")->GetComponent<WindowBlockReason>();
  EXPECT_EQ(reasons->reason->selected, 0);
  Press("UIRoot/WindowBlockReason/Window/ButtonCancel");
  EXPECT_TRUE(Shown("UIRoot/WindowSearch"));
  Press(std::string(kOpponentRows) + "/ScrollView/Grid/00/Base");
  Press("UIRoot/WindowFriendRequest/Window/ButtonBlock");
  reasons->reason->OnButtonItem(1);  // chat
  scene_.Frames(20);
  EXPECT_EQ(reasons->reason->selected, 1);
  EXPECT_EQ(CardOf("WindowBlockReason"), c.userId);
  EXPECT_TRUE(scene_.Snapshot("friends_block_reason.png"));
  Press("UIRoot/WindowBlockReason/Window/ButtonBlock");
  PressOk(std::string(BlockListManager::kBlockedText));
  ASSERT_TRUE(RunUntil([] { return !Shown("UIRoot/WindowBlockReason"); }));
  EXPECT_FALSE(Shown("UIRoot/WindowSearch"));  // a finished block does not go back
  EXPECT_TRUE(BlockListManager::instance()->IsBlacking(c.userId));
  // A reopened reason window starts on the first reason again.
  reasons->Open(e.userId, "E", "", nullptr);
  EXPECT_EQ(reasons->reason->selected, 0);
  reasons->Close();

  // Leaving: the icon cache gives the block icon again.
  Press("UIRoot/ButtonBack");
  EXPECT_EQ(screens_.loaded, std::vector<std::string>{"Title"});
  EXPECT_EQ(icons->GetIcon(c.userId), icons->icon_block);
  EXPECT_EQ(icons->GetIcon(f.userId), icons->icon_block);

  // A restart reads the four files and rewrites none of them (the phrase palette is kept
  // once a phrase was sent).
  ChatMessages::instance().InsertTop(ChatMessages::instance().messages.back());
  const std::string_view labels[] = {FriendsManager::KEY_FRIENDS, BlockListManager::KEY_BLOCK,
                                     FriendNotificationManager::KEY_IDS, ChatMessages::LABEL};
  std::vector<std::vector<std::uint8_t>> before;
  for (std::string_view label : labels) before.push_back(FileBytes(label));
  SignIn("device-b");
  for (std::size_t i = 0; i < std::size(labels); ++i) {
    EXPECT_FALSE(before[i].empty()) << labels[i];
    EXPECT_EQ(FileBytes(labels[i]), before[i]) << labels[i];
  }
  EXPECT_EQ(FriendsManager::instance()->friends.size(), 1u);
  EXPECT_EQ(BlockListManager::instance()->playerInfos.size(), 2u);
}

}  // namespace
}  // namespace daifugo
