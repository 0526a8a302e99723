// The "Lobby" scene headless on the offline hub: the practice start, and each window of the
// nationwide, friends and password lobbies over a room list handed to the hub, with the
// friend selection file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/storage/SaveManager.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/FoundationTemplates.h"
#include "foundation/ui/ScrollThumb.h"
#include "foundation/ui/TabLobby.h"
#include "online/MasterServerManager.h"
#include "online/PasswordRoomName.h"
#include "online/RPCManager.h"
#include "online/RoomInfoRv.h"
#include "online/RoomManager.h"
#include "records/RankingManager.h"
#include "records/RankingMasterData.h"
#include "rules/BinaryReader.h"
#include "screens/lobby/LobbyController.h"
#include "screens/lobby/LobbyScrollBar.h"
#include "screens/lobby/LobbyTexts.h"
#include "screens/lobby/LobbyTopInfo.h"
#include "screens/lobby/MatchingPercent.h"
#include "screens/lobby/SubTitleLobby.h"
#include "screens/lobby/WindowConfirmRule.h"
#include "screens/lobby/WindowEventInfo.h"
#include "screens/lobby/WindowFriendList.h"
#include "screens/lobby/WindowRoomList.h"
#include "screens/lobby/WindowRoomPassword.h"
#include "screens/lobby/WindowRuleList.h"
#include "screens/rules/RuleSetStore.h"
#include "server/DataFolderScope.h"
#include "server/UiScene.h"
#include "services/AbsentGameServer.h"
#include "services/AbsentScreens.h"
#include "services/GameServer.h"
#include "services/Screens.h"
#include "services/Services.h"
#include "social/FriendViewLobby.h"
#include "social/FriendsManager.h"

namespace daifugo::lobby {
namespace {

using Mode = services::LobbyMode;

// The user is id 1001 in these tests: permission lists are checked against it, and the name is the
// one shown in the header of a friends room being created.
struct Server : services::AbsentGameServer {
  services::Account OwnAccount() const override { return {"1001", "わたし", "123456789", false}; }
  void AddBugLog(const std::string&) override {}
};

struct Screens : services::AbsentScreens {
  void LoadLevel(const std::string& next, bool, bool) override { loaded.push_back(next); }
  std::vector<std::string> loaded;
};

// Id 7 gives "7", the name and "100000007", a nine-digit number like the own account's.
FriendInfoRv Friend(int id, const std::string& name) {
  return {std::to_string(id), name, std::to_string(100000000 + id)};
}

// Runs the real lobby scene with the outer services replaced. A test calls Load first, which sets
// ctl_, and then Enter if it needs a mode other than practice. The lobby mode, the rule store, the
// ranking masters and the iteration count are held outside the fixture and outlive a test, so
// TearDown puts them back.
class LobbySceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A low count keeps the making of room names short. The test's listed name and the search both
    // use it, so they still agree; TearDown sets the high count again.
    PasswordRoomName::SetIterations(10);
    RuleSetStore::Reset();
    services::Services::Install(&server_);
    services::Services::Install(&screens_);
    RPCManager::ResetUniqueIdCache();
    FoundationTemplates::EnsureRegistered();
    // Ids 7 to 11 are friends; the tests use them as hosts whose rooms may be listed, and 4242 as
    // a stranger.
    FriendsManager::instance()->friends = {Friend(7, "あかね"), Friend(8, "いつき"),
                                           Friend(9, "うた"), Friend(10, "えみ"),
                                           Friend(11, "おと")};
    engine::SceneManager::Register(std::string(LobbyController::kSceneName),
                                   LobbyController::BuildScene);
  }
  void TearDown() override {
    RankingManager::instance()->masters.clear();
    LobbyController::SetMode(Mode::Zenkoku);
    services::Services::UninstallAll();
    RuleSetStore::Reset();
    PasswordRoomName::SetIterations(100000);
  }

  // The scene in practice mode: the offline hub, its lobby joined.
  void Load() {
    // The mode is set before the scene loads, so that the lobby starts in practice. The 40 frames,
    // about 1.3 s at 30 frames a second, give the hub time to join.
    LobbyController::SetMode(Mode::Standalone);
    engine::SceneManager::LoadScene(std::string(LobbyController::kSceneName));
    scene_.Frames(40);
    ctl_ = engine::Object::Find("LobbyController")->GetComponent<LobbyController>();
  }
  // Another mode over the same offline hub, on its first window, with these rooms listed.
  void Enter(Mode mode, const std::vector<engine::net::RoomListEntry>& listed) {
    // Load leaves the practice confirm window open; it has to go before another mode shows its
    // first window.
    ctl_->CloseConfirmRule();
    LobbyController::SetMode(mode);
    MasterServerManager& msm = *RPCManager::instance()->masterServerManager;
    // The hub merges the entries into the rooms it already has. Calling the controller directly
    // then takes the list in at once, without the wait between refreshes that its own frame update
    // keeps.
    msm.OnRoomListUpdate(listed);
    ctl_->OnReceivedRoomListUpdate();
    // The mode changed after the scene was built, so the subtitle picture is set by hand to match
    // in the snapshots.
    if (auto* subtitle = engine::Object::Find("SubTitle")) {
      subtitle->GetComponent<engine::ui::Sprite>()->SetSpriteNamePixelPerfect(
          std::string(SubTitleLobby::SpriteName(mode)));
    }
    // The first window opens only after the rooms are in, so its header and rows already count
    // them.
    ctl_->SetActiveTop();
    scene_.Frames(10);
  }
  // The host's name is made from the id, "ホスト7" for 7, so a row's label tells whose room it shows.
  static engine::net::RoomListEntry Room(const std::string& name, std::int32_t host,
                                         std::int32_t players, const DfRule& rule) {
    engine::net::RoomListEntry room;
    room.name = name;
    room.playerCount = players;
    room.properties = {{"0", RoomInfoRv::CreateRuleString(rule)},
                       {"1", host},
                       {"2", "ホスト" + std::to_string(host)}};
    return room;
  }
  std::string Header() const { return ctl_->topInfo->text(); }
  std::string Tip() const { return *engine::ui::UiTestDriver::ReadLabel("UIRoot/Gui/Tips"); }
  // The path is relative to the Gui node. The 15 frames, half a second, let the window that the
  // press opens settle before the caller looks at it; the result is that of the press itself.
  bool Press(const std::string& path) {
    const bool pressed = scene_.driver->PressButton("UIRoot/Gui/" + path);
    scene_.Frames(15);
    return pressed;
  }
  std::string StartSprite() const { return ctl_->windowConfirmRule->buttonStartSp->spriteName(); }

  // Members are destroyed in reverse order, so the scene goes while the test's data folder is
  // still in place.
  testing::DataFolderScope folder_;
  testing::UiScene scene_;
  Server server_;
  Screens screens_;
  LobbyController* ctl_ = nullptr;
};

TEST_F(LobbySceneTest, PracticeConfirmsTheOwnRuleAndStartsOneSecondLater) {
  Load();
  EXPECT_EQ(Header(), LobbyTexts::kHeaderStandalone);
  EXPECT_EQ(Tip(), LobbyTexts::kTipStandalone);
  EXPECT_EQ(StartSprite(), "b_battle1");
  EXPECT_FALSE(ctl_->windowConfirmRule->matchingPercent->object().activeSelf());
  EXPECT_TRUE(scene_.Snapshot("lobby_confirm_practice.png"));

  RoomManager& rooms = *RPCManager::Rooms();
  // Pressed through the driver and not through Press, whose 15 extra frames would bring the first
  // check to 40 frames, past the second being measured. Here the checks fall at 25 frames, 0.83 s,
  // and 40 frames, 1.33 s.
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/Gui/WindowConfirmRule/ButtonStart"));
  scene_.Frames(25);  // 0.83 s
  EXPECT_FALSE(rooms.successJoinRoom);
  scene_.Frames(15);
  EXPECT_TRUE(rooms.successJoinRoom);
}

TEST_F(LobbySceneTest, NationwideMenuRuleListAndConfirmSteps) {
  Load();
  DfRule three;
  three.playerNum = 3;
  Enter(Mode::Zenkoku,
        {Room("r1", 7, 3, DfRule()), Room("r2", 8, 2, three), Room("r3", 9, 1, DfRule())});
  // The rooms r1 and r3 have equal rules and form one entry, so three rooms make two rules. The
  // player count runs over all rooms: 3 + 2 + 1.
  EXPECT_EQ(ctl_->rules.size(), 2u);
  EXPECT_EQ(ctl_->countOfPlayers, 6);
  EXPECT_EQ(Header(), LobbyTexts::HeaderZenkoku(6));
  EXPECT_EQ(Tip(), LobbyTexts::kTipZenkoku);
  EXPECT_TRUE(scene_.Snapshot("lobby_zenkoku.png"));

  ASSERT_TRUE(Press("WindowZenkoku/ButtonManual"));
  EXPECT_EQ(Header(), LobbyTexts::kHeaderRuleList);
  EXPECT_TRUE(scene_.Snapshot("lobby_rule_list.png"));

  // The own rule sorts first by match, so Row1 is the rule for three players, with only r2's 2
  // players behind it.
  ASSERT_TRUE(Press("WindowRuleList/List/ScrollView/Row1/ButtonJoin"));
  ASSERT_TRUE(ctl_->selectedRuleInfo);
  EXPECT_EQ(ctl_->selectedRuleInfo->rule.playerNum, 3);
  EXPECT_EQ(Header(), LobbyTexts::HeaderZenkokuJoin(2));
  EXPECT_EQ(Tip(), LobbyTexts::kTipOtherRule);
  EXPECT_EQ(StartSprite(), "b_join1");
  EXPECT_TRUE(ctl_->windowConfirmRule->matchingPercent->object().activeSelf());
  EXPECT_TRUE(scene_.Snapshot("lobby_confirm_join.png"));

  // Back returns to the rule list that the confirm window was opened from, not to the menu.
  // Creating from there confirms the own rule, which changes the tip and the start button's
  // picture.
  ASSERT_TRUE(Press("WindowConfirmRule/ButtonBack"));
  EXPECT_EQ(Header(), LobbyTexts::kHeaderRuleList);
  ASSERT_TRUE(Press("WindowRuleList/ButtonCreate"));
  EXPECT_EQ(Header(), LobbyTexts::kHeaderZenkokuCreate);
  EXPECT_EQ(Tip(), LobbyTexts::kTipOwnRule);
  EXPECT_EQ(StartSprite(), "b_roommake");
  EXPECT_EQ(ctl_->windowConfirmRule->buttonChangeRuleSp->spriteName(), "b_change1");
  EXPECT_TRUE(scene_.Snapshot("lobby_confirm_own.png"));

  ASSERT_TRUE(Press("WindowConfirmRule/ButtonChangeRule"));
  EXPECT_TRUE(scene_.Snapshot("lobby_change_rule.png"));
}

TEST_F(LobbySceneTest, FriendsRoomListSelectionAndTheSelectionFile) {
  Load();
  DfRule three;
  three.playerNum = 3;
  engine::net::RoomListEntry closed = Room("r3", 9, 1, DfRule());
  // Host 9 is a friend, but the list admits only 11 and not the user's 1001, so friendship does
  // not open this room.
  RoomInfoRv::SetPermissions(closed.properties, {11});
  Enter(Mode::Friends, {Room("r1", 7, 3, three), Room("r2", 8, 2, DfRule()), closed,
                        Room("r4", 4242, 1, DfRule())});
  ASSERT_EQ(ctl_->rooms.size(), 2u);  // a stranger's room and one not listing the user drop out
  EXPECT_EQ(ctl_->rooms[0].hostPlayerId(), 8);  // the own rule's room first
  EXPECT_EQ(Header(), LobbyTexts::kHeaderRoomList);
  EXPECT_TRUE(scene_.Snapshot("lobby_room_list.png"));

  ASSERT_TRUE(Press("WindowRoomList/ButtonCreate"));
  WindowFriendList& list = *ctl_->windowFriendList;
  ASSERT_EQ(list.friendViews.size(), 5u);
  EXPECT_EQ(*engine::ui::UiTestDriver::ReadLabel("SelectedNum"), "5/5");  // no file: everyone
  // Five rows are taller than the list: its scroll bar shows.
  ASSERT_NE(list.scrollBar.get(), nullptr);
  EXPECT_TRUE(list.scrollBar->shown());
  // Rows are named by index from 0000, so after clearing the selection, 0001 and 0003 pick the
  // friends with ids 8 and 10.
  list.OnButtonSelectNone();
  ASSERT_TRUE(Press("WindowFriendList/ScrollView/Rows/0001/Hit"));
  ASSERT_TRUE(Press("WindowFriendList/ScrollView/Rows/0003/Hit"));
  EXPECT_EQ(*engine::ui::UiTestDriver::ReadLabel("SelectedNum"), "2/5");
  EXPECT_TRUE(scene_.Snapshot("lobby_friend_list.png"));

  ASSERT_TRUE(Press("WindowFriendList/ButtonNext"));
  EXPECT_EQ(Header(), LobbyTexts::HeaderFriendsCreate("わたし"));
  EXPECT_EQ(ctl_->SelectedIds(), (std::vector<std::int32_t>{8, 10}));
  EXPECT_TRUE(scene_.Snapshot("lobby_confirm_friends_create.png"));

  // Next has written the selection: a byte 0 for "a list follows", the count, then each id XORed
  // with KEY. With two ids that is 1 + 4 + 4 + 4 = 13 bytes, and nothing may be left over.
  const std::vector<std::uint8_t> file = SaveManager::Load(LobbyController::KEY_FRIENS_SELECTION);
  BinaryReader reader(file);
  EXPECT_EQ(reader.ReadByte(), 0);
  EXPECT_EQ(reader.ReadInt32(), 2);
  EXPECT_EQ(reader.ReadInt32(), 8 ^ LobbyController::KEY);
  EXPECT_EQ(reader.ReadInt32(), 10 ^ LobbyController::KEY);
  EXPECT_EQ(reader.remaining(), 0u);

  ASSERT_TRUE(Press("WindowConfirmRule/ButtonBack"));  // back to the selection
  EXPECT_TRUE(list.object().activeSelf());
}

// Covers both forms of the file: a lone byte 1 for everyone, or a 0 followed by a count and ids. A
// file that cannot be read through falls back to everyone, and ids that are no longer friends are
// left out.
TEST_F(LobbySceneTest, SelectionFileLoadsAllAListOrEveryoneWhenUnreadable) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::vector<std::int32_t> selected;
  };
  const auto list = [](std::vector<std::int32_t> ids) {
    std::vector<std::uint8_t> bytes{0};
    const auto put = [&bytes](std::int32_t v) {
      // Low byte first, as the reader expects: a count of 2 becomes 2, 0, 0, 0.
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put(static_cast<std::int32_t>(ids.size()));
    for (std::int32_t id : ids) put(id ^ LobbyController::KEY);
    return bytes;
  };
  // The last case has only two of the count's four bytes, so the read fails before any id. In the
  // case before it, 4242 is in the file but not among the friends, which leaves 9 alone.
  const Case cases[] = {
      {"all", {1}, {7, 8, 9, 10, 11}},
      {"two of five", list({9, 11}), {9, 11}},
      {"a removed friend drops out", list({9, 4242}), {9}},
      {"cut short", {0, 5, 0}, {7, 8, 9, 10, 11}},
  };
  for (const Case& c : cases) {
    SaveManager::Save(LobbyController::KEY_FRIENS_SELECTION, c.bytes);
    // A new controller for each case, outside any scene, so no selection is carried over from the
    // case before.
    LobbyController controller;
    controller.LoadFriendsSelection();
    EXPECT_EQ(controller.SelectedIds(), c.selected) << c.what;
  }
  LobbyController controller;
  // With everyone selected, the file is the single byte 1 and holds no ids, the same form as the
  // first case above.
  controller.SetFriendsSelectionAll(true);
  controller.SaveFriendsSelection();
  EXPECT_EQ(SaveManager::Load(LobbyController::KEY_FRIENS_SELECTION), std::vector<std::uint8_t>{1});
}

TEST_F(LobbySceneTest, PasswordSearchOffersToCreateOrToJoin) {
  Load();
  // The lobby's name goes into the room name along with the password. The listed room must be
  // named with the same pair, or the search for "うみ" would not find it.
  const std::string lobbyName = RPCManager::instance()->masterServerManager->lobbyName();
  engine::net::RoomListEntry listed =
      Room(PasswordRoomName::Create("うみ", lobbyName), 7, 2, DfRule());
  RoomInfoRv::SetPassword(listed.properties);
  Enter(Mode::Password, {listed});
  EXPECT_EQ(Header(), LobbyTexts::kHeaderPassword);
  WindowRoomPassword& window = *ctl_->windowRoomPassword;
  // An empty password opens a dialog and searches nothing. It is closed here before the next
  // search.
  window.passwordInput->SetValue("");
  ASSERT_TRUE(Press("WindowRoomPassword/Input/ButtonSearch"));
  EXPECT_TRUE(ctl_->dialog()->isOpen());  // nothing typed
  ctl_->dialog()->Close(nullptr, true);
  window.passwordInput->SetValue("やま");
  EXPECT_TRUE(scene_.Snapshot("lobby_password.png"));

  // No listed room belongs to "やま", so the search offers to create one. Answering no returns to
  // the input with the word kept.
  ASSERT_TRUE(Press("WindowRoomPassword/Input/ButtonSearch"));
  EXPECT_TRUE(window.confirmRoot->activeSelf());
  EXPECT_TRUE(scene_.Snapshot("lobby_password_create.png"));
  ASSERT_TRUE(Press("WindowRoomPassword/Confirm/ButtonNo"));
  EXPECT_TRUE(window.inputRoot->activeSelf());
  EXPECT_EQ(window.passwordInput->value(), "やま");
  // The input takes the tap that focuses it, then what is typed.
  ASSERT_TRUE(Press("WindowRoomPassword/Input/PasswordInput"));
  scene_.ui->input().InjectText("の");
  scene_.Frames(1);
  EXPECT_EQ(window.passwordInput->value(), "やまの");

  // This word leads to the listed room, so the found part opens in place of the offer to create,
  // and the join header shows that room's 2 players.
  window.passwordInput->SetValue("うみ");
  ASSERT_TRUE(Press("WindowRoomPassword/Input/ButtonSearch"));
  EXPECT_TRUE(window.foundRoot->activeSelf());
  ASSERT_TRUE(Press("WindowRoomPassword/Found/ButtonNext"));
  EXPECT_EQ(Header(), LobbyTexts::HeaderPasswordJoin("うみ", 2));
  EXPECT_TRUE(scene_.Snapshot("lobby_confirm_password_join.png"));
}

TEST_F(LobbySceneTest, NationwideHeaderRenewsOnceAfterTheFirstList) {
  Load();
  ctl_->CloseConfirmRule();
  LobbyController::SetMode(Mode::Zenkoku);
  // The window is opened by hand because Enter would hand over the rooms first; here the header
  // has to be seen while there are none.
  ctl_->OpenZenkoku();
  EXPECT_EQ(Header(), LobbyTexts::HeaderZenkoku(0));
  MasterServerManager& msm = *RPCManager::instance()->masterServerManager;
  msm.OnRoomListUpdate(std::vector{Room("r1", 7, 3, DfRule())});
  ctl_->OnReceivedRoomListUpdate();
  EXPECT_EQ(Header(), LobbyTexts::HeaderZenkoku(3));
  // The second list adds r2 to r1, so the count rises to 3 + 2 = 5, but the header keeps the 3 it
  // was renewed with.
  msm.OnRoomListUpdate(std::vector{Room("r2", 8, 2, DfRule())});
  ctl_->OnReceivedRoomListUpdate();
  EXPECT_EQ(Header(), LobbyTexts::HeaderZenkoku(3));
  EXPECT_EQ(ctl_->countOfPlayers, 5);
}

TEST_F(LobbySceneTest, RoomListUpdatesWithinThreeSecondsMergeIntoOneRefresh) {
  Load();
  MasterServerManager& msm = *RPCManager::instance()->masterServerManager;
  // At 30 frames a second this is 3.3 s, so the next flag is answered in its own frame and gives
  // the start time for the wait.
  scene_.Frames(100);  // more than 3 s since the scene began
  msm.roomListUpdateFlag = true;
  scene_.Frames(1);
  const double first = ctl_->roomListUpdateTime;
  EXPECT_GT(first, 0);
  // The flag is raised again at 0, 10 and 20 frames. Within the wait it stays up and is not
  // dropped, so the latest update is still pending when the loop ends.
  for (int i = 0; i < 3; ++i) {  // three updates within 1 s
    msm.roomListUpdateFlag = true;
    scene_.Frames(10);
  }
  EXPECT_EQ(ctl_->roomListUpdateTime, first);
  EXPECT_TRUE(msm.roomListUpdateFlag);
  // The loop's 30 frames and these 61 make 91, or 3.03 s since the first refresh: just past the
  // limit. One refresh then answers all three updates and lowers the flag.
  scene_.Frames(61);
  EXPECT_GT(ctl_->roomListUpdateTime - first, LobbyController::ROOM_LIST_UPDATE_TIME);
  EXPECT_FALSE(msm.roomListUpdateFlag);
}

TEST_F(LobbySceneTest, SortTabsReorderOnlyOnAChange) {
  Load();
  DfRule three;
  three.playerNum = 3;
  // The two orders disagree here on purpose: host 8 has the own rule but 2 players, host 7 another
  // rule but 3.
  Enter(Mode::Friends, {Room("r1", 7, 3, three), Room("r2", 8, 2, DfRule())});
  ASSERT_EQ(ctl_->rooms[0].hostPlayerId(), 8);
  ASSERT_TRUE(Press("WindowRoomList/TabSortMatching/Hit"));  // already focused
  EXPECT_EQ(ctl_->roomSort, LobbyController::Sort::Matcing);
  EXPECT_EQ(ctl_->rooms[0].hostPlayerId(), 8);
  ASSERT_TRUE(Press("WindowRoomList/TabSortPlayerNum/Hit"));
  EXPECT_EQ(ctl_->roomSort, LobbyController::Sort::PlayersNum);
  EXPECT_EQ(ctl_->rooms[0].hostPlayerId(), 7);
  EXPECT_FALSE(ctl_->windowRoomList->tabSortMatching->isFocus);
  // The row's label is read as well, since the controller's list could be reordered without the
  // view following it.
  EXPECT_EQ(
      *engine::ui::UiTestDriver::ReadLabel("UIRoot/Gui/WindowRoomList/List/ScrollView/Row0/Name"),
      "ホスト7");
}

// Month and day have no leading zero, while hour and minute have two digits: 7:05 on 5 December
// reads "12/5 07:05". Midnight is 00:00 and belongs to the day that begins.
TEST(LobbyEventInfoTest, EndTimeIsMonthDayAndATwentyFourHourClock) {
  using namespace std::chrono;
  struct Case {
    sys_days day;
    hours hour;
    minutes minute;
    const char* text;
  };
  const Case cases[] = {
      {2027y / 1 / 31, 23h, 30min, "1/31 23:30まで"},
      {2026y / 12 / 5, 7h, 5min, "12/5 07:05まで"},
      {2027y / 10 / 1, 0h, 0min, "10/1 00:00まで"},
  };
  for (const Case& c : cases) {
    const engine::net::wire::DateTime end{time_point_cast<milliseconds>(c.day + c.hour + c.minute)};
    EXPECT_EQ(WindowEventInfo::EndTimeText(end), c.text) << c.text;
  }
}

TEST_F(LobbySceneTest, NationwideMenuShowsTheRunningEventOrThatNoneRuns) {
  using namespace std::chrono;
  RankingMasterData event;
  event.rankingId = "ev1";
  event.name = "冬の大会";
  event.detail = "8切りありのルールで競います。";
  // The end lies far ahead, so the event is still running whatever the date of the test run.
  event.endTime = time_point_cast<milliseconds>(sys_days{2099y / 1 / 31} + 23h + 30min);
  event.rule = DfRule();
  event.ruleString = RoomInfoRv::CreateRuleString(DfRule());
  RankingManager& ranking = *RankingManager::instance();
  // Set before the scene loads, so the panel finds the event when it is first shown.
  ranking.masters = {event};
  Load();
  Enter(Mode::Zenkoku, {Room("r1", 7, 3, DfRule())});
  const std::string panel = "UIRoot/Gui/WindowZenkoku/WindowEventInfo/";
  // True only if the part exists and all its parents are active too; a part that is missing counts
  // as not shown.
  auto shown = [&](const std::string& part) {
    engine::Object* found = engine::Object::Find(panel + part);
    return found != nullptr && found->activeInHierarchy();
  };
  auto label = [&](const std::string& part) {
    return *engine::ui::UiTestDriver::ReadLabel(panel + "EventInfo/" + part);
  };
  EXPECT_TRUE(shown("EventInfo"));
  EXPECT_FALSE(shown("NoEvent"));
  EXPECT_EQ(label("Title"), "冬の大会");
  EXPECT_EQ(label("Detail"), "8切りありのルールで競います。");
  EXPECT_EQ(label("EndTime"), "1/31 23:30まで");
  EXPECT_TRUE(scene_.Snapshot("lobby_zenkoku_event.png"));

  ranking.masters.clear();
  // The masters were changed directly in the manager, so the panel is told to read them again.
  engine::Object::Find("UIRoot/Gui/WindowZenkoku/WindowEventInfo")
      ->GetComponent<WindowEventInfo>()
      ->Refresh();
  EXPECT_FALSE(shown("EventInfo"));
  EXPECT_TRUE(shown("NoEvent"));
}

TEST_F(LobbySceneTest, ListScrollBarIsVisibleOnlyWhileTheListCanScroll) {
  Load();
  std::vector<engine::net::RoomListEntry> many;
  // Hosts 7 to 11 are all friends, so none of the five rooms drops out, and five rows are taller
  // than the view.
  for (int host = 7; host <= 11; ++host)
    many.push_back(Room("r" + std::to_string(host), host, 2, DfRule()));
  Enter(Mode::Friends, many);
  auto alpha = [this] { return ctl_->windowRoomList->scrollBar->thumb->alpha(); };
  ASSERT_EQ(ctl_->rooms.size(), 5u);
  EXPECT_EQ(alpha(), 1.0f);
  EXPECT_TRUE(scene_.Snapshot("lobby_room_list_scroll.png"));

  // Shown again after the list shrank to what fits the view: the bar goes.
  ctl_->CloseRoomList();
  // Rooms are taken away by sending their entries again marked as removed. Skipping the first two
  // removes hosts 9, 10 and 11 and leaves two rows.
  std::vector<engine::net::RoomListEntry> gone(many.begin() + 2, many.end());
  for (engine::net::RoomListEntry& room : gone) room.removed = true;
  RPCManager::instance()->masterServerManager->OnRoomListUpdate(gone);
  ctl_->OnReceivedRoomListUpdate();
  ctl_->OpenRoomList();
  scene_.Frames(5);
  ASSERT_EQ(ctl_->rooms.size(), 2u);
  EXPECT_EQ(alpha(), 0.0f);

  // The nationwide rule list follows the same rule when it is shown again.
  std::vector<engine::net::RoomListEntry> rules;
  for (int seconds = 10; seconds <= 50; seconds += 10) {
    DfRule rule;
    // Each room gets a different time limit, because rooms with equal rules would share one row
    // and the list would be too short to scroll.
    rule.allottedTime = seconds;
    rules.push_back(Room("z" + std::to_string(seconds), seconds, 1, rule));
  }
  ctl_->CloseRoomList();
  Enter(Mode::Zenkoku, rules);
  // The rule list is opened over the closed menu.
  ctl_->CloseZenkoku();
  ctl_->OpenRuleList();
  scene_.Frames(5);
  // At least five, not exactly: the rooms of hosts 7 and 8 are still on the hub and their default
  // rule may add a row.
  ASSERT_GE(ctl_->rules.size(), 5u);
  EXPECT_EQ(ctl_->windowRuleList->scrollBar->thumb->alpha(), 1.0f);
}

}  // namespace
}  // namespace daifugo::lobby
