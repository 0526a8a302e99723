// The friends screen's smaller paths against the local game server: the friend-id input and
// the search's refusals, a search that finds someone who already asked, two notices in a row,
// a withdrawn request, an ended friendship, the counter at the cap and the notice badge.
#include <gtest/gtest.h>

#include "FriendsSceneFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/PlayerView.h"
#include "foundation/ui/UiBuild.h"
#include "screens/friends/WindowFriendDitail.h"
#include "screens/friends/WindowRequestedFrom.h"
#include "screens/friends/WindowRequestedTo.h"
#include "screens/friends/WindowSearchFriendTitle.h"
#include "services/AbsentPushNotifications.h"
#include "services/PushNotifications.h"
#include "services/ScopedService.h"
#include "social/BadgeFriendNotification.h"
#include "social/SearchFriend.h"

namespace daifugo {
namespace {

using testing::FriendsDevice;

constexpr const char* kInput = "UIRoot/WindowSearch/Window/IdInput";
// A row's name is appended to this prefix: "0000" is the first row and "0000/Base" is the part of
// it that is tapped.
constexpr const char* kFriendRow = "UIRoot/WindowFriendBlockList/FriendsView/List/ScrollView/Grid/";

class FriendsWindowsTest : public testing::FriendsSceneFixture {
 protected:
  // OpenFriends returns once the friend list is fetched; this also waits for the notice loop to
  // end. Use it where no notice window is due, because a window waiting for an answer holds the
  // loop until RunUntil gives up after 6000 frames. Tests that expect a notice call OpenFriends
  // and answer it themselves.
  FriendsController& Enter() {
    FriendsController& ctl = OpenFriends();
    EXPECT_TRUE(RunUntil([&] { return ctl.noticeLoop.isDone(); }));
    return ctl;
  }
  static std::string CardOf(const std::string& window) {
    engine::Object* o = engine::Object::Find("UIRoot/" + window + "/Window/Player");
    PlayerView* card = o ? o->GetComponent<PlayerView>() : nullptr;
    return card ? card->uniqueId() : "<none>";
  }
};

TEST_F(FriendsWindowsTest, TheInputSpacesTheIdAndTheLocalChecksNeedNoServer) {
  SignIn("device-a");
  Enter();
  Press("UIRoot/ButtonSearch");
  engine::ui::InputField* field = Input(kInput);
  ASSERT_NE(field, nullptr);
  // Type taps the field first and then feeds one character per frame, so the grouping runs after
  // each digit: the third one brings the space with it.
  Type(kInput, "123");
  EXPECT_EQ(field->value(), "123 ");
  field->Backspace();  // the automatic space and the digit before it
  EXPECT_EQ(field->value(), "12");
  // From "12": the a is dropped, the 3 completes the group and adds its space, and the x is
  // dropped.
  Type(kInput, "a3x");  // letters are refused
  EXPECT_EQ(field->value(), "123 ");
  // From "123 ", the digits 4 to 9 fill two more groups. Nine digits and two spaces make the
  // eleven characters, so the trailing 01234 has no room.
  Type(kInput, "45678901234");  // eleven characters at most
  EXPECT_EQ(field->value(), "123 456 789");

  // Refusals the client decides alone: an empty field and the device's own friend id. The second
  // text is built from the id of the signed-in account, grouped the same way as the input shows
  // it.
  const struct {
    std::string typed;
    std::string message;
  } refusals[] = {
      {"", "検索に失敗しました。\nIDを入力してください。"},
      {PlayerView::InsertSpace(AppServerData::instance().friendId()),
       "検索に失敗しました。\nID:「" +
           PlayerView::InsertSpace(AppServerData::instance().friendId()) +
           "」 は\nあなたのIDです。"},
  };
  for (const auto& r : refusals) {
    // The field keeps its text after a refused search, so each case starts by emptying it. For the
    // empty case Type then just taps the field.
    field->SetValue("");
    Type(kInput, r.typed);
    Press("UIRoot/WindowSearch/Window/ButtonSearch");
    EXPECT_FALSE(Shown("UIRoot/DialogConnecting")) << r.typed;  // nothing was sent
    PressOk(r.message);
  }
  // An id nobody has: asked, and not found.
  field->SetValue("");
  // Typed without spaces, but the message quotes the id in groups of three, with its leading zeros
  // kept.
  Type(kInput, "000000001");
  Press("UIRoot/WindowSearch/Window/ButtonSearch");
  PressOk("検索に失敗しました。\nID:「000 000 001」 は\n見つかりませんでした。");
  EXPECT_TRUE(Shown("UIRoot/WindowSearch"));
}

TEST_F(FriendsWindowsTest, SearchingSomeoneWhoAskedFindsThemAndTheRequestMakesBothFriends) {
  // B signs in first so that its account exists and its ids are known. Request acts for whichever
  // device signed in last, here A.
  const FriendsDevice b = SignIn("device-b");
  const FriendsDevice a = SignIn("device-a");
  EXPECT_EQ(Request(b.userId), FriendsManager::Result::Success);
  SignIn("device-b");
  FriendsController& ctl = OpenFriends();
  // Holding ends the notice without answering it, so A's request is still pending when B searches
  // for A.
  Press("UIRoot/WindowRequestedFrom/Window/ButtonHold");
  ASSERT_TRUE(RunUntil([&] { return ctl.noticeLoop.isDone(); }));
  Press("UIRoot/ButtonSearch");
  Type(kInput, a.friendId);
  Press("UIRoot/WindowSearch/Window/ButtonSearch");
  ASSERT_TRUE(RunUntil([] { return Shown("UIRoot/WindowFriendRequest"); }));
  EXPECT_EQ(CardOf("WindowFriendRequest"), a.userId);
  Press("UIRoot/WindowFriendRequest/Window/ButtonRequest");
  // The same button that sends a new request accepts the pending one here, and the dialog text
  // tells the two outcomes apart. The text is compared exactly, line break characters included.
  PressOk("相手からも友達申請があったため\r\n友達になりました。");
  EXPECT_TRUE(FriendsManager::instance()->IsFriend(a.userId));
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/WindowFriendBlockList/FriendsView/Count"),
            "1/99");
}

// C asks before D, and B must see them in that order. One window serves both notices, so the test
// follows the card to know which request is up.
TEST_F(FriendsWindowsTest, TwoNoticesComeInOrderAndARejectAnsweredNoLeavesTheSenderUnblocked) {
  const FriendsDevice c = SignIn("device-c");
  const FriendsDevice d = SignIn("device-d");
  const FriendsDevice b = SignIn("device-b");
  SignIn("device-c");
  EXPECT_EQ(Request(b.userId), FriendsManager::Result::Success);
  SignIn("device-d");
  EXPECT_EQ(Request(b.userId), FriendsManager::Result::Success);
  SignIn("device-b");
  FriendsController& ctl = OpenFriends();
  ASSERT_TRUE(RunUntil([] { return Shown("UIRoot/WindowRequestedFrom"); }));
  EXPECT_EQ(CardOf("WindowRequestedFrom"), c.userId);
  Press("UIRoot/WindowRequestedFrom/Window/ButtonHold");
  // Waiting for the window to show would not do, as it may still be showing C. The change of card
  // marks the second notice.
  ASSERT_TRUE(RunUntil([&] { return CardOf("WindowRequestedFrom") == d.userId; }));
  EXPECT_TRUE(Shown("UIRoot/WindowRequestedFrom"));
  // C's notice left the list when it was held; D's stays in it until it is answered.
  EXPECT_EQ(FriendNotificationManager::instance().notifications.size(), 1u);
  Press("UIRoot/WindowRequestedFrom/Window/ButtonReject");
  ExpectDialog(std::string(WindowRequestedFrom::kBlockQuestion));
  // No declines the block, not the rejection: D's request is gone below while C's held one is
  // still pending.
  Press("UIRoot/Dialog/Window/ButtonNo");
  ASSERT_TRUE(RunUntil([&] { return ctl.noticeLoop.isDone(); }));
  EXPECT_FALSE(Shown("UIRoot/WindowRequestedFrom"));
  EXPECT_FALSE(BlockListManager::instance()->IsBlacking(d.userId));
  EXPECT_FALSE(FriendsManager::instance()->IsRequestedFrom(d.userId));
  EXPECT_TRUE(FriendsManager::instance()->IsRequestedFrom(c.userId));
  EXPECT_TRUE(FriendNotificationManager::instance().notifications.empty());
}

TEST_F(FriendsWindowsTest, AWithdrawnRequestAndAnEndedFriendshipReportInTheDialog) {
  const FriendsDevice a = SignIn("device-a");
  const FriendsDevice d = SignIn("device-d");
  SignIn("device-b");
  EXPECT_EQ(Request(d.userId), FriendsManager::Result::Success);
  // The same account as the sign-in above; this time its ids are kept, since A needs the user id
  // for its request.
  const FriendsDevice b = SignIn("device-b");
  SignIn("device-a");
  EXPECT_EQ(Request(b.userId), FriendsManager::Result::Success);
  SignIn("device-b");
  // A's request is already waiting, so asking back accepts it. That settles it before the scene
  // opens, and Enter can expect no notice window.
  EXPECT_EQ(Request(a.userId), FriendsManager::Result::SuccessAccepts);
  Enter();

  // Rows: the sent request to D, then the friend A.
  Press(std::string(kFriendRow) + "0000/Base");
  ASSERT_TRUE(Shown("UIRoot/WindowRequestedTo"));
  EXPECT_EQ(CardOf("WindowRequestedTo"), d.userId);
  Press("UIRoot/WindowRequestedTo/Window/ButtonCancel");
  ExpectDialog(std::string(WindowRequestedTo::kQuestion));
  Press("UIRoot/Dialog/Window/ButtonYes");
  PressOk(std::string(WindowRequestedTo::kWithdrawn));
  ASSERT_TRUE(RunUntil([] { return !Shown("UIRoot/WindowRequestedTo"); }));
  EXPECT_TRUE(FriendsManager::instance()->requestedTos.empty());

  // With the request to D withdrawn, A has moved up from row 0001 to row 0000.
  Press(std::string(kFriendRow) + "0000/Base");
  ASSERT_TRUE(Shown("UIRoot/WindowFriendDitail"));
  EXPECT_EQ(CardOf("WindowFriendDitail"), a.userId);
  Press("UIRoot/WindowFriendDitail/Window/ButtonDelete");
  ExpectDialog(std::string(WindowFriendDitail::kQuestion));
  Press("UIRoot/Dialog/Window/ButtonYes");
  EXPECT_FALSE(Shown("UIRoot/WindowFriendDitail"));  // the window goes first
  PressOk(std::string(WindowFriendDitail::kRemoved));
  EXPECT_TRUE(FriendsManager::instance()->friends.empty());
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/WindowFriendBlockList/FriendsView/Count"),
            "0/99");
  EXPECT_FALSE(Shown(std::string(kFriendRow) + "0000"));
}

TEST_F(FriendsWindowsTest, NinetyNineFriendsReadAgainstTheCap) {
  // Filled after SignIn, which loads the manager from the device's files, and before Enter, which
  // builds the rows from it.
  SignIn("device-a");
  // The lists as the file keeps them; the current stamp leaves them as they are.
  std::vector<FriendInfoRv>& friends = FriendsManager::instance()->friends;
  for (int i = 0; i < 99; ++i) {
    // Adding 1000 and cutting the first digit pads the number to three places: i = 7 gives "1007"
    // and then "No.007". The user ids run from 100 to 198.
    friends.push_back({std::to_string(100 + i), "No." + std::to_string(1000 + i).substr(1),
                       std::to_string(100000010 + i), 0, 0});
  }
  Enter();
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/WindowFriendBlockList/FriendsView/Count"),
            "99/99");
  EXPECT_TRUE(Shown(std::string(kFriendRow) + "0098"));
  // Rows count from zero, so the 99th is 0098. Find instead of Shown also rules out a hidden extra
  // row.
  EXPECT_FALSE(engine::Object::Find(std::string(kFriendRow) + "0099"));
  EXPECT_TRUE(scene_.Snapshot("friends_counter_cap.png"));
}

TEST_F(FriendsWindowsTest, TheBadgeIsHiddenWithoutNoticesAndCountsThem) {
  SignIn("device-a");
  LeaveScene();
  std::vector<FriendNotification>& notices = FriendNotificationManager::instance().notifications;
  notices.clear();
  // The blank scene builds nothing, so the test makes its own root, screen size and camera for the
  // buttons to hang on.
  engine::Object* root = engine::Object::Create("UIRoot");
  root->SetTag("UIRoot");
  root->AddComponent<engine::ui::UiRoot>()->SetScreenSize(640, 1136);
  root->AddComponent<engine::ui::UiCamera>();
  uibuild::SpriteChild(*root, "Background", "ui", "white", 640, 1136, 0)
      ->SetColor(engine::Color::FromBytes(24, 92, 60));
  // The height goes into the button's name, which keeps the two badges' parents apart:
  // ButtonFriend100 and ButtonFriend-100.
  const auto makeBadge = [&](float y) {
    auto* button = uibuild::ButtonChild(*root, "ButtonFriend" + std::to_string(static_cast<int>(y)),
                                        "button_blue", "フレンド", 220, 64, 2, 0, y, nullptr);
    return &BadgeFriendNotification::Build(button->object(), 100, 28, 4);
  };
  scene_.Frames(1);
  BadgeFriendNotification* none = makeBadge(100);
  scene_.Frames(2);
  EXPECT_FALSE(none->root->activeSelf());
  // Checked again once no reload is running, so the result does not rest on a fetch that has yet
  // to answer.
  EXPECT_TRUE(RunUntil([] { return !FriendsManager::instance()->reloading; }));
  scene_.Frames(2);
  EXPECT_FALSE(none->root->activeSelf());
  for (int i = 0; i < 3; ++i) {
    notices.push_back(
        {FriendNotification::Type::RequestedFrom, {std::to_string(10 + i), "X", "", 0, 0}});
  }
  // Built after the three notices are in the list, unlike the first badge, which was built while
  // it was empty.
  BadgeFriendNotification* three = makeBadge(-100);
  scene_.Frames(2);
  EXPECT_TRUE(three->root->activeSelf());
  EXPECT_EQ(three->numberLabel->text(), "3");
  EXPECT_TRUE(RunUntil([] { return !FriendsManager::instance()->reloading; }));
  scene_.Frames(2);
  EXPECT_TRUE(three->root->activeSelf());
  EXPECT_FALSE(none->root->activeSelf());  // it does not follow later changes by itself
  EXPECT_TRUE(scene_.Snapshot("friends_badge.png"));
  // The invented notices are removed from the manager and from its saved data, since TearDown
  // itself just uninstalls the services.
  notices.clear();
  FriendNotificationManager::instance().Save();
}

// This window has an input panel and a found panel and shows one at a time: a hit swaps to the
// found panel, and OK after the request swaps back.
TEST_F(FriendsWindowsTest, TheTitleSearchWindowFindsRequestsAndGoesBackToItsInput) {
  const FriendsDevice b = SignIn("device-b");
  SignIn("device-a");
  OpenFriends();  // any scene with a controller's dialog and overlay
  auto* window = CreateTemplate::Create<WindowSearchFriendTitle>("WindowSearchFriendTitle");
  ASSERT_NE(window, nullptr);
  window->Open();
  const std::string input = "UIRoot/WindowSearchFriendTitle/Window/InputPanel/IdInput";
  EXPECT_TRUE(Shown(input));
  EXPECT_FALSE(Shown("UIRoot/WindowSearchFriendTitle/Window/FoundPanel"));
  Type(input, b.friendId);
  Press("UIRoot/WindowSearchFriendTitle/Window/InputPanel/ButtonSearch");
  ASSERT_TRUE(RunUntil([] { return Shown("UIRoot/WindowSearchFriendTitle/Window/FoundPanel"); }));
  EXPECT_FALSE(Shown(input));
  // The card sits inside FoundPanel, a level deeper than the path CardOf builds, so it is looked
  // up here.
  engine::Object* card =
      engine::Object::Find("UIRoot/WindowSearchFriendTitle/Window/FoundPanel/Player");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->GetComponent<PlayerView>()->uniqueId(), b.userId);
  scene_.Frames(10);
  EXPECT_TRUE(scene_.Snapshot("friends_title_search_found.png"));
  Press("UIRoot/WindowSearchFriendTitle/Window/FoundPanel/ButtonRequest");
  PressOk("友達申請をしました。");
  EXPECT_TRUE(Shown(input));  // after a success OK goes back to the input
  EXPECT_TRUE(FriendsManager::instance()->IsRequestedTo(b.userId));
  Press("UIRoot/WindowSearchFriendTitle/Window/InputPanel/ButtonNo");
  EXPECT_FALSE(Shown("UIRoot/WindowSearchFriendTitle"));
}

TEST_F(FriendsWindowsTest, ThePushOptInIsOfferedOnceTheNoticesAreDone) {
  SignIn("device-a");
  // Counts the calls and agrees to each question, as the incremented count is above zero. The
  // offer returns an empty task, and Enter checks that the notice loop still finishes.
  struct OptIn : services::AbsentPushNotifications {
    bool CheckDispConfirmRegist() override { return ++asked > 0; }
    engine::Task DispConfirmRegist(Dialog&) override {
      ++offered;
      return {};
    }
    int asked = 0;
    int offered = 0;
  } push;
  {
    const services::ScopedService<services::PushNotifications> installed(push);
    Enter();
  }
  EXPECT_EQ(push.asked, 1);
  EXPECT_EQ(push.offered, 1);
}

}  // namespace
}  // namespace daifugo
