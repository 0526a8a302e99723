// The title's start-up against a canned game server: the operator's news and messages, the
// review request, the rejected-name and bad-icon notices and a pending invitation, each shown
// in order under the touch blocker before the buttons work.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiMessage.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/FoundationTemplates.h"
#include "foundation/ui/TemplateCache.h"
#include "online/CurrentLobbyMode.h"
#include "screens/boot/BootController.h"
#include "screens/config/UserNameInput.h"
#include "screens/title/DialogPleaseReview.h"
#include "screens/title/TitleController.h"
#include "server/AppServerData.h"
#include "server/CannedAnswer.h"
#include "server/CannedHttpServer.h"
#include "server/ClientReset.h"
#include "server/DataFolderScope.h"
#include "server/Life.h"
#include "server/TemporaryData.h"
#include "server/TimeChecker.h"
#include "server/UiScene.h"
#include "services/AbsentPushNotifications.h"
#include "services/AbsentScreens.h"
#include "services/PushNotifications.h"
#include "services/Screens.h"
#include "services/Services.h"
#include "social/FriendNotificationManager.h"
#include "social/FriendsManager.h"

namespace daifugo {
namespace {

using namespace std::chrono_literals;
using Reply = testing::CannedHttpServer::Reply;

// Keeps the name of each requested screen instead of changing the scene, so a test can compare the
// whole list in order. The two flags of the call are dropped.
struct RecordingScreens : services::AbsentScreens {
  void LoadLevel(const std::string& next, bool, bool) override { loaded.push_back(next); }
  std::vector<std::string> loaded;
};

// One operator notice with a fixed date. The text is built from the title, so notices with
// different titles also differ in their bodies.
MessagePackData Notice(const std::string& id, const std::string& title) {
  return testing::TextBlock(
      {{"id", id}, {"date", "2026-12-01 10:00:00"}, {"title", title}, {"text", title + "の本文"}});
}

// What the tests vary about the account; Status turns it into a server answer. The defaults
// announce nothing, so Open({}) runs the start-up to its end without a notice.
struct Account {
  std::string news;
  int messages = 0;
  bool ngName = false;
  // Kept as the text the server sends. In these tests "3" brings up the bad-icon notice, while
  // "-1" and "4" do not.
  std::string iconStatus = "-1";
  // An empty name makes the title open the first-boot form before any notice.
  std::string name = "たろう";
};

// Builds the answer that Open hands straight to AppServerData, without a request to the canned
// server. Numbers and flags travel as strings.
MessagePackData Status(const Account& a) {
  MessagePackData answer;
  answer.Set("user",
             testing::TextBlock({{"user_id", "42"}, {"user_code", "c"}, {"friend_id", "1"}}));
  answer.Set("game", testing::TextBlock({{"nickname", a.name}, {"inherit_code", ""}}));
  answer.Set("ccu_limit", "1");
  answer.Set("news", a.news);
  // With no messages the key is left out altogether, not sent as an empty block.
  if (a.messages > 0) {
    MessagePackData notices;
    // Ids count from 1 and double as the keys: messages = 2 gives "1" with お知らせ1 and "2" with
    // お知らせ2, the order in which the dialogs are expected.
    for (int i = 1; i <= a.messages; ++i)
      notices.Set(std::to_string(i), Notice(std::to_string(i), "お知らせ" + std::to_string(i)));
    answer.Set("message", notices);
  }
  answer.Set("ngname", a.ngName ? "1" : "0");
  answer.Set("icon_status", a.iconStatus);
  return answer;
}

// Plays the title scene frame by frame. Open puts the account into AppServerData and loads the
// scene, Press and Settle move it on, and the outcome is read from the object tree, from screens_
// (screens asked for) and from paths_ (requests that reached the server).
class TitleStartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<testing::CannedHttpServer>(
        [this](const std::string& path, const std::string&) {
          // paths_ is filled while requests are being answered and read by Requests from the test,
          // so both sides take the mutex.
          std::lock_guard lock(mutex_);
          paths_.push_back(path);
          // A name upload answers with the account's new name.
          return Reply{200, testing::OkAnswer([&path](MessagePackData& a) {
                         // Only this action gets a game block; every other path gets the plain OK
                         // answer. The nickname is what the first-boot test later expects as the
                         // user name.
                         if (path.ends_with("exec_status"))
                           a.Set("game", testing::TextBlock({{"nickname", "Desktop"}}));
                       })};
        });
    // Needs the server's base address, so the server has to be created first.
    testing::ResetClientState(server_->base(), "device");
    services::Services::Install(&screens_);
    FoundationTemplates::EnsureRegistered();
    engine::SceneManager::Register(std::string(TitleController::kSceneName),
                                   TitleController::BuildScene);
    // A bare scene with a single object, enough for the name "Lobby" to be registered.
    engine::SceneManager::Register("Lobby", [] { engine::Object::Create("Lobby"); });
    // A static that outlives the scene and the test. It is put back here so that a visit made by
    // an earlier test cannot decide whether the news appears in this one.
    TitleController::showNews = false;
    // No review request unless a test asks for one.
    DialogPleaseReview::SetReviewDate(DeviceClock::UtcNow() + 24h);
  }
  // Services holds a pointer to screens_, a member of this fixture, so it has to let go before the
  // fixture is destroyed.
  void TearDown() override { services::Services::UninstallAll(); }

  // The answer is parsed before the scene loads, so the start-up finds the account in place. The
  // 15 frames carry it to its first dialog, or to its end if there is none. A second call in the
  // same test is a later visit to the title.
  void Open(const Account& account) {
    AppServerData::instance().ParseResponse(Status(account));
    engine::SceneManager::LoadScene(std::string(TitleController::kSceneName));
    scene_.Frames(15);
  }
  // Looks the controller up afresh on each call, because another Open loads a new scene. Null when
  // no object carries the tag.
  TitleController* Title() {
    engine::Object* o = engine::Object::FindWithTag("GameController");
    return o ? o->GetComponent<TitleController>() : nullptr;
  }
  // False both for a missing object and for one that is inactive or under an inactive parent.
  // Where the difference matters, use Object::Find directly.
  bool Shown(const std::string& path) {
    engine::Object* o = engine::Object::Find(path);
    return o && o->activeInHierarchy();
  }
  // The frames run even if the press failed, so a following check sees a settled screen either
  // way. The result only tells whether the driver could press the button.
  bool Press(const std::string& path) {
    const bool pressed = scene_.driver->PressButton(path);
    scene_.Frames(15);
    return pressed;
  }
  // Matches the end of the path, so the server's base path doesn't matter.
  int Requests(const std::string& action) {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(
        paths_.begin(), paths_.end(), [&](const std::string& p) { return p.ends_with(action); }));
  }
  // For steps that wait on a request and so take no fixed number of frames. Runs at most 300
  // frames, none if the condition already holds. The condition is evaluated repeatedly, so it must
  // not change anything.
  bool Settle(const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i) scene_.Frames(1);
    return done();
  }

  // Members are built in this order and destroyed in reverse: the data folder comes first and goes
  // last, and scene_ must stay above http_, which is built from scene_.app.
  testing::DataFolderScope folder_;
  std::unique_ptr<testing::CannedHttpServer> server_;
  testing::UiScene scene_;
  engine::http::HttpEngineBinding http_{*scene_.app, engine::http::HttpClient::Instance()};
  RecordingScreens screens_;
  std::mutex mutex_;
  std::vector<std::string> paths_;
};

TEST_F(TitleStartUpTest, NoticesComeInOrderUnderTheBlockerThenTheButtonsWork) {
  // Any count other than 0 would do: the start-up's end sets it to 0, and the 3 still found under
  // the last notice shows that this happens no earlier.
  BootController::SetBootCnt(3);
  Open({.news = "メンテナンスのお知らせ\n12月24日 2:00〜4:00",
        .messages = 2,
        .ngName = true,
        .iconStatus = "3"});
  ASSERT_TRUE(Shown("UIRoot/DialogNews"));
  EXPECT_TRUE(Shown("UIRoot/Gui/ColliderOverlay"));
  EXPECT_TRUE(scene_.Snapshot("title_news.png"));
  // Buttons pressed during the start-up do nothing.
  Press("UIRoot/Gui/ButtonKiroku");
  // Only the effect counts, so the result of the press is not checked. The same button opens
  // "History" once the start-up is over.
  EXPECT_TRUE(screens_.loaded.empty());
  ASSERT_TRUE(Press("UIRoot/DialogNews/Window/ButtonClose"));

  // Both messages use the same dialog path, so only the title label tells which one is open.
  for (const char* title : {"お知らせ1", "お知らせ2"}) {
    ASSERT_TRUE(Shown("UIRoot/DialogMessages")) << title;
    EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/DialogMessages/Window/Title"), title);
    if (std::string(title) == "お知らせ1") {
      EXPECT_TRUE(scene_.Snapshot("title_message.png"));
    }
    // Checked before each confirmation: confirming the first message sends nothing yet. A single
    // request follows the last one and covers both.
    EXPECT_EQ(Requests("exec_message"), 0);
    ASSERT_TRUE(Press("UIRoot/DialogMessages/Window/ButtonConfirm"));
  }
  // The list empties only after the request has been answered, hence the wait.
  ASSERT_TRUE(Settle([] { return AppServerData::instance().messages().empty(); }));
  EXPECT_EQ(Requests("exec_message"), 1);

  ASSERT_TRUE(Settle([this] { return Shown("UIRoot/Dialog"); }));
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/Dialog/Window/Message"),
            std::string(TitleController::kNgNameMessage));
  EXPECT_TRUE(scene_.Snapshot("title_ngname.png"));
  ASSERT_TRUE(Press("UIRoot/Dialog/Window/ButtonOk"));
  // Closing the notice also clears the flag, so the same answer does not bring it up twice.
  EXPECT_FALSE(AppServerData::instance().ngName());

  ASSERT_TRUE(Shown("UIRoot/DialogBadIcon"));
  EXPECT_TRUE(scene_.Snapshot("title_badicon.png"));
  // With the last notice still open, the start-up is not finished and the boot count is untouched.
  EXPECT_FALSE(Title()->initlized);
  EXPECT_EQ(BootController::bootCnt(), 3);
  ASSERT_TRUE(Press("UIRoot/DialogBadIcon/Window/ButtonClose"));

  // Closing the last notice ends the start-up in one go: the flag is set, the blocker goes away
  // and the boot count returns to 0.
  EXPECT_TRUE(Title()->initlized);
  EXPECT_FALSE(Shown("UIRoot/Gui/ColliderOverlay"));
  EXPECT_EQ(BootController::bootCnt(), 0);
  EXPECT_TRUE(TitleController::badIconNoticeShown());
  ASSERT_TRUE(Press("UIRoot/Gui/ButtonKiroku"));
  // Exactly one entry, so the press made under the blocker was not kept for later.
  EXPECT_EQ(screens_.loaded, std::vector<std::string>{"History"});
}

// The hearts refill while the start-up still waits on its first notice.
TEST_F(TitleStartUpTest, HeartsRefillFromTheStartUpsFirstStep) {
  Life::instance().num = 2;
  // The next heart was due one tick ago, so exactly one is owed: 2 becomes 3.
  Life::instance().timeNext = Life::NowTicks() - 1;
  ASSERT_TRUE(TimeChecker::Check(DeviceClock::UtcNow()));
  Open({.news = "お知らせ"});
  ASSERT_TRUE(Shown("UIRoot/DialogNews"));
  EXPECT_FALSE(Title()->initlized);
  // The title works on the shared Life object, not a copy, so the refill shows up in both.
  EXPECT_EQ(Title()->life, &Life::instance());
  EXPECT_EQ(Life::instance().num, 3);
}

TEST_F(TitleStartUpTest, AnAccountWithoutANameFillsTheFirstBootFormBeforeAnyNotice) {
  Account account;
  account.name = "";
  account.news = "お知らせ";
  Open(account);
  scene_.Frames(45);  // the form's background fades in after a second
  ASSERT_TRUE(Shown("UIRoot/FirstBootTitle/InputUserInfo"));
  // The account has news as well, which has to wait until the form is done.
  EXPECT_FALSE(Shown("UIRoot/DialogNews"));
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/FirstBootTitle/InputUserInfo/NameInput"),
            UserNameInput::GenetrateDefaultUserName());
  EXPECT_TRUE(scene_.Snapshot("title_first_boot.png"));
  ASSERT_TRUE(Press("UIRoot/FirstBootTitle/InputUserInfo/ButtonOk"));
  ASSERT_TRUE(Settle([this] { return Shown("UIRoot/DialogNews"); }));
  EXPECT_EQ(Requests("exec_status"), 1);
  EXPECT_EQ(Requests("exec_icon"), 0);  // no picture was picked
  // The name comes from the server's answer to the upload, where the handler puts "Desktop", not
  // from the text in the form.
  EXPECT_EQ(AppServerData::instance().userName(), "Desktop");
  // Asks Find rather than Shown, which would also accept a form that is merely hidden.
  EXPECT_EQ(engine::Object::Find("UIRoot/FirstBootTitle"), nullptr);
}

TEST_F(TitleStartUpTest, ALaterVisitShowsNeitherTheNewsNorTheBadIconAgain) {
  Open({.news = "お知らせ", .messages = 0, .ngName = false, .iconStatus = "3"});
  ASSERT_TRUE(Press("UIRoot/DialogNews/Window/ButtonClose"));
  ASSERT_TRUE(Press("UIRoot/DialogBadIcon/Window/ButtonClose"));
  ASSERT_TRUE(Title()->initlized);
  // The account still carries the same news and icon status, so what keeps the dialogs away is
  // remembered on the client.
  Open({.news = "お知らせ", .messages = 0, .ngName = false, .iconStatus = "3"});
  EXPECT_FALSE(Shown("UIRoot/DialogNews"));
  EXPECT_FALSE(Shown("UIRoot/DialogBadIcon"));
  EXPECT_TRUE(Title()->initlized);
}

// The friend button counts the pending friend notices, once at the start and again after the
// friend list has been fetched.
TEST_F(TitleStartUpTest, TheFriendButtonCountsThePendingFriendNotices) {
  // A reference into the manager, so the clear further down empties the real list. It is filled
  // before Open because the first count is taken at the start.
  std::vector<FriendNotification>& notices = FriendNotificationManager::instance().notifications;
  notices = {{FriendNotification::Type::RequestedFrom, {"11", "A", "", 0, 0}},
             {FriendNotification::Type::NewFriend, {"12", "B", "", 0, 0}}};
  Open({});
  // Waits for the friend list, then gives the badge two frames, so the number read is the one
  // after the fetch.
  ASSERT_TRUE(Settle([] { return !FriendsManager::instance()->reloading; }));
  scene_.Frames(2);
  EXPECT_TRUE(Shown("UIRoot/Gui/ButtonFriend/Badge"));
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/Gui/ButtonFriend/Badge/Number"), "2");
  EXPECT_TRUE(Requests("get_friend") >= 1);
  EXPECT_TRUE(scene_.Snapshot("title_friend_badge.png"));
  notices.clear();
  Open({});
  // With nothing pending the badge is hidden instead of showing 0.
  EXPECT_FALSE(Shown("UIRoot/Gui/ButtonFriend/Badge"));
}

// The title's buttons light up while held and go dark when let go.
TEST_F(TitleStartUpTest, AHeldButtonLightsUpAndGoesDarkWhenLetGo) {
  Open({});
  engine::Object* button = engine::Object::Find("UIRoot/Gui/ButtonKiroku");
  ASSERT_NE(button, nullptr);
  engine::Object* effect = button->FindChild("Effect");
  ASSERT_NE(effect, nullptr);
  auto* overlay = effect->GetComponent<engine::ui::Sprite>();
  EXPECT_EQ(overlay->alpha(), 0.0f);
  // Sent straight to the button so that the press and the release can be checked apart.
  engine::ui::UiMessage press;
  press.name = engine::ui::kOnPress;
  press.pressed = true;
  engine::ui::SendUiMessage(*button, press);
  // The overlay must have reached its final value, since the alpha is compared exactly.
  scene_.Frames(10);
  EXPECT_EQ(overlay->alpha(), 1.0f);
  press.pressed = false;
  engine::ui::SendUiMessage(*button, press);
  scene_.Frames(10);
  EXPECT_EQ(overlay->alpha(), 0.0f);
}

TEST_F(TitleStartUpTest, ALockedIconShowsNoNotice) {
  Open({.news = "", .messages = 0, .ngName = false, .iconStatus = "4"});
  EXPECT_FALSE(Shown("UIRoot/DialogBadIcon"));
  EXPECT_TRUE(Title()->initlized);
  // A notice that was not shown is not marked as shown either.
  EXPECT_FALSE(TitleController::badIconNoticeShown());
}

TEST_F(TitleStartUpTest, TheBackKeyAsksBeforeQuitting) {
  Open({});
  ASSERT_TRUE(Title()->initlized);
  Title()->OnBackkey();
  scene_.Frames(10);
  ASSERT_TRUE(Shown("UIRoot/Dialog"));
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/Dialog/Window/Message"),
            std::string(TitleController::kQuitMessage));
  // The quit request is made only through this answer; the back key itself just opens the dialog.
  ASSERT_TRUE(Press("UIRoot/Dialog/Window/ButtonYes"));
  EXPECT_TRUE(scene_.app->quitRequested());
}

// An invitation received while the app was closed, answered at the title.
struct Invitation : services::AbsentPushNotifications {
  explicit Invitation(Result answer) : answer(answer) {}
  // The object is local to a test and dies before TearDown, so it takes itself out of Services.
  // The cast selects the overload for push notifications.
  ~Invitation() override {
    services::Services::Install(static_cast<services::PushNotifications*>(nullptr));
  }
  Result answer;
  // An invitation is waiting from the start; OpenDialog uses it up.
  bool received = true;
  int opened = 0;
  void Install() { services::Services::Install(this); }
  bool HasRecieveData() const override { return received; }
  // Answers at once, with no dialog. The invitation is marked as used before the callback runs, so
  // code reached from it no longer finds one waiting.
  void OpenDialog(std::function<void(Result)> done) override {
    ++opened;
    received = false;
    done(answer);
  }
  // Must come out again as CurrentLobbyMode when the invitation is accepted.
  services::LobbyMode GetLobbyMode() const override { return services::LobbyMode::Password; }
};

TEST_F(TitleStartUpTest, AnAcceptedInvitationLeavesForItsLobbyWithoutFinishingTheStartUp) {
  BootController::SetBootCnt(1);
  Invitation yes(Invitation::Result::Yes);
  yes.Install();
  // The news is there on purpose: its absence from the screen shows that the invitation is dealt
  // with first.
  Open({.news = "お知らせ", .messages = 0, .ngName = false, .iconStatus = "-1"});
  EXPECT_EQ(yes.opened, 1);
  EXPECT_EQ(screens_.loaded, std::vector<std::string>{"Lobby"});
  EXPECT_EQ(CurrentLobbyMode::mode(), services::LobbyMode::Password);
  EXPECT_FALSE(Shown("UIRoot/DialogNews"));
  EXPECT_FALSE(Title()->initlized);
  // Leaving for the lobby skips the end of the start-up, so the boot count stays at 1.
  EXPECT_EQ(BootController::bootCnt(), 1);
}

TEST_F(TitleStartUpTest, ADeclinedInvitationGoesOnWithTheStartUp) {
  // Both refusals must act alike. Each round has its own Invitation, which is uninstalled before
  // the next one is made.
  for (Invitation::Result answer : {Invitation::Result::No, Invitation::Result::Later}) {
    Invitation no(answer);
    no.Install();
    Open({});
    EXPECT_EQ(no.opened, 1);
    EXPECT_TRUE(screens_.loaded.empty());
    EXPECT_TRUE(Title()->initlized);
  }
}

// ---- the review request ----

class ReviewRequestTest : public TitleStartUpTest {
 protected:
  // The base set-up has to run first: it stores a review date one day ahead, which is deleted here
  // to get an app that has never asked. now_ is read from the real clock before the clock is made
  // to return it, and from then on time moves only when a test changes now_.
  void SetUp() override {
    TitleStartUpTest::SetUp();
    now_ = DeviceClock::UtcNow();
    DeviceClock::SetForTesting([this] { return now_; });
    engine::Preferences::DeleteKey(std::string(PreferenceKeys::kNextReviewRequest));
    TemporaryData::Instance().review_version_android = "1.0.0";
  }
  void TearDown() override {
    DeviceClock::SetForTesting({});  // the clock reads this fixture's time
    // The review version lives in a shared object and would otherwise reach the next test.
    TemporaryData::Instance() = TemporaryData();
    TitleStartUpTest::TearDown();
  }
  DateTime now_;
};

TEST_F(ReviewRequestTest, TheFirstRequestComesTwelveHoursAfterTheFirstLook) {
  // The look itself has an effect: with no stored date it answers false and stores one twelve
  // hours ahead.
  EXPECT_FALSE(DialogPleaseReview::CanDisp());
  EXPECT_EQ(DialogPleaseReview::reviewDate(), now_ + 12h);
  now_ += 12h;
  EXPECT_FALSE(DialogPleaseReview::CanDisp());  // not yet earlier than now
  now_ += 1s;
  EXPECT_TRUE(DialogPleaseReview::CanDisp());
  // The stored form is the tick count since 0001-01-01.
  EXPECT_EQ(DialogPleaseReview::FromTicks(DialogPleaseReview::ToTicks(now_)), now_);
  // The default DateTime is 1970-01-01, which is 719,162 days after 0001-01-01. At 864,000,000,000
  // ticks of 100 ns a day, that gives this number.
  EXPECT_EQ(DialogPleaseReview::ToTicks(DateTime{}), 621'355'968'000'000'000);
}

TEST_F(ReviewRequestTest, AnOlderAppOrAMissingReviewVersionGetsNoRequest) {
  // The date is already past, so the version alone decides each case.
  DialogPleaseReview::SetReviewDate(now_ - 1h);
  const struct {
    const char* version;
    bool due;
  } cases[] = {{"1.0.0", true}, {"0.0.0", true}, {"1.0.1", false}, {"2.0.0", false}, {"", false}};
  for (const auto& c : cases) {
    TemporaryData::Instance().review_version_android = c.version;
    EXPECT_EQ(DialogPleaseReview::CanDisp(), c.due) << c.version;
  }
}

TEST_F(ReviewRequestTest, AnswersSetTheNextDateAndAYesThanksWithHearts) {
  // The yes has to come last: it raises the stored count to 1, and the other two rows expect 0.
  const struct {
    const char* button;
    std::chrono::hours wait;
    int count;
    int hearts;
  } cases[] = {{"02-ButtonAtode", 12h, 0, 0},
               {"03-ButtonNo", 24h * 365, 0, 0},
               {"01-ButtonYes", 24h * 365, 1, 5}};
  for (const auto& c : cases) {
    // Each answer moves the date into the future, so it is set back to make the request due again.
    DialogPleaseReview::SetReviewDate(now_ - 1h);
    // Hearts carry over between rounds, so only the difference is compared.
    const int heartsBefore = Life::instance().num;
    Open({});
    ASSERT_TRUE(Shown("UIRoot/DialogPleaseReview/DialogReview")) << c.button;
    if (c.count == 1) {
      EXPECT_TRUE(scene_.Snapshot("title_review.png"));
    }
    // The length is in bytes: the heading has ten characters of three UTF-8 bytes each, which
    // makes 30.
    EXPECT_EQ(engine::ui::UiTestDriver::ReadLabelPlain(
                  "UIRoot/DialogPleaseReview/DialogReview/Window/Label")
                  ->substr(0, 30),
              std::string("★レビューのお願い★"));
    ASSERT_TRUE(
        Press("UIRoot/DialogPleaseReview/DialogReview/Window/Buttons/" + std::string(c.button)));
    EXPECT_EQ(DialogPleaseReview::reviewDate(), now_ + c.wait) << c.button;
    EXPECT_EQ(DialogPleaseReview::reviewCount(), c.count) << c.button;
    EXPECT_EQ(Life::instance().num - heartsBefore, c.hearts) << c.button;
    // Only a yes opens the thanks dialog, and it must be closed before the start-up can finish.
    if (c.count == 1) {
      ASSERT_TRUE(Shown("UIRoot/DialogPleaseReview/DialogConfirm"));
      ASSERT_TRUE(Press("UIRoot/DialogPleaseReview/DialogConfirm/Window/ButtonOk"));
    }
    EXPECT_TRUE(Title()->initlized) << c.button;
  }
}

TEST_F(ReviewRequestTest, AfterAYesTheRequestAsksAgainWithItsSecondTexts) {
  DialogPleaseReview::SetReviewDate(now_ - 1h);
  // Sets the stored count directly, as if a yes had been given on an earlier start.
  engine::Preferences::SetInt(std::string(PreferenceKeys::kReviewAnsweredYes), 1);
  Open({});
  const std::string base = "UIRoot/DialogPleaseReview/DialogReview/Window/";
  auto* label = engine::Object::Find(base + "Label")->GetComponent<engine::ui::Label>();
  EXPECT_EQ(label->fontSize(), 30);
  EXPECT_EQ(label->text(), std::string(DialogPleaseReview::kAgainText));
  const struct {
    const char* child;
    const char* sprite;
  } cases[] = {{"01-ButtonYes", "b_review_answer_B2"},
               {"02-ButtonAtode", "b_review_answer_C2"},
               {"03-ButtonNo", "b_review_answer_D2"}};
  for (const auto& c : cases) {
    // The captions are sprites, not labels, so the second wording is recognised by the sprite
    // name.
    auto* sprite = engine::Object::Find(base + "Buttons/" + c.child + "/Text")
                       ->GetComponent<engine::ui::Sprite>();
    EXPECT_EQ(sprite->spriteName(), c.sprite);
  }
  EXPECT_TRUE(scene_.Snapshot("title_review_again.png"));
}

TEST_F(ReviewRequestTest, NoRequestDuringAHeartEvent) {
  // The request is due by date and version, leaving the event as the only reason to hold it back.
  DialogPleaseReview::SetReviewDate(now_ - 1h);
  MessagePackData answer = Status({});
  // The period runs from 2000 to 2999, so it covers now_, which is taken from the device clock.
  answer.Set("hart_event", testing::TextBlock({{"title", "イベント"},
                                               {"start_date", "2000-01-01 00:00:00"},
                                               {"end_date", "2999-01-01 00:00:00"}}));
  AppServerData::instance().ParseResponse(answer);
  EXPECT_FALSE(DialogPleaseReview::CanDisp());
}

}  // namespace
}  // namespace daifugo
