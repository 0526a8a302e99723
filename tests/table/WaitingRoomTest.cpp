// The waiting room before a round: which buttons, sign and balloon show for players and
// spectators, the ready button's countdown to the start button, the start and result
// questions, the room's end once the round is agreed and the roster full, and a start agreed
// for a later round taken up at once. A picture of the room at a practice table is kept as
// waiting_room.png.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeMember.h"
#include "GoldenImage.h"
#include "TableViewFixture.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogInfomation.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiArt.h"
#include "foundation/ui/UiBuild.h"
#include "services/AbsentOnlinePlay.h"
#include "services/AbsentRecords.h"
#include "services/AbsentScreens.h"
#include "services/OnlinePlay.h"
#include "services/Records.h"
#include "services/RoundRecord.h"
#include "services/ScopedService.h"
#include "services/Screens.h"
#include "table/TableTemplates.h"
#include "table/WaitingRoom.h"

namespace daifugo::testing {
namespace {

// The reference picture is looked up in the source tree, under the directory that the build
// defines.
const std::string kGoldenDir = std::string(DAIFUGO_SOURCE_DIR) + "/tests/table/golden/";
constexpr std::int32_t kOwnId = 1;

// The online room as the waiting room sees it. Tests set the plain fields to describe a situation,
// and the overridden commands count their calls. Some commands also change the state that the
// waiting room reads next, so a test can follow a start through to its end.
class Room : public services::AbsentOnlinePlay {
 public:
  services::LobbyMode Mode() const override { return mode; }
  std::int32_t GetUniqueId() const override { return kOwnId; }
  bool IsMasterClient() const override { return master; }
  bool IsInGame() const override { return inGame; }
  bool IsOfflineMode() const override { return offline; }
  std::optional<services::RoomSummary> RoomInfo() const override { return room; }
  std::vector<services::RoomMember*> Players() const override { return players; }
  std::vector<services::RoomMember*> Audiences() const override { return audiences; }
  bool IsAudience() const override { return audience; }
  bool IsCreatedPlayers() const override { return created; }
  void StartGame() override {
    // Filling the seats also marks the roster as created, which is the second condition for the
    // room to end.
    ++fills;
    created = true;
  }
  void ChangeToAudience() override { ++changes; }
  void GoToGameResult() override { ++toResult; }
  std::int32_t RoundCountNow() const override { return roundCountNow; }
  void StartGameSyncOtherPlayers() override {
    ++syncs;
    if (offline) inGame = true;  // offline the round starts at once
  }
  // A request is counted and nothing more: inGame stays false, so the waiting room keeps waiting
  // after it.
  void StartGameRequest() override { ++requests; }
  void StartGameRPC() override {
    ++rpcs;
    inGame = true;
  }
  engine::Event<>& onUpdatePlayerInfo() override { return roster; }

  services::LobbyMode mode = services::LobbyMode::Friends;
  bool master = true, inGame = false, offline = false, audience = false, created = true;
  std::optional<services::RoomSummary> room;
  std::vector<services::RoomMember*> players, audiences;
  std::int32_t roundCountNow = 0;
  int fills = 0, changes = 0, toResult = 0, syncs = 0, requests = 0, rpcs = 0;
  engine::Event<> roster;
};

// The waiting room's tests depend on how many rounds there are, so a record without players is
// enough.
class OneRound : public services::RoundRecord {
 public:
  std::vector<Player> players() const override { return {}; }
};

class History : public services::AbsentRecords {
 public:
  std::vector<const services::RoundRecord*> PlayDatas() const override {
    if (rounds == 0) return {};
    // The same record is repeated `rounds` times. The pointers refer to a member, so they stay
    // valid as long as this object does.
    return std::vector<const services::RoundRecord*>(static_cast<std::size_t>(rounds), &round);
  }
  int rounds = 0;
  OneRound round;
};

class Windows : public services::AbsentScreens {
 public:
  void OpenRuleWindow(const DfRule&) override { ++rules; }
  void OpenConfigWindow(std::function<void()> onExitRoom,
                        std::function<std::string(const std::string&)>) override {
    // The exit callback is kept instead of a window being opened, so a test can call it as the
    // options window would.
    exitFromConfig = std::move(onExitRoom);
  }
  int rules = 0;
  std::function<void()> exitFromConfig;
};

// The fixture builds a real waiting room and balloon on top of fake services, and replaces the
// table's functions with lambdas that record their calls. Tests either lay the buttons out
// directly with SetReadyButtons or start WaitForReadyGame and let frames run it. They press
// buttons by calling the handlers, then compare what is shown with the counters in the fakes.
class WaitingRoomTest : public TableViewFixture {
 protected:
  // The fakes are installed before the body builds the room, so whatever the room asks for while
  // it is built already finds them.
  WaitingRoomTest() : scopedRoom(online), scopedHistory(history), scopedWindows(windows) {
    TableTemplates::EnsureRegistered();
    engine::Object* balloonRoot = engine::Object::Create("DialogInfomation", uiRootObject);
    balloonRoot->SetLocalPosition({0, -120, 0});
    DialogInfomation::Build(*balloonRoot);
    balloon = balloonRoot->GetComponent<DialogInfomation>();
    room = &WaitingRoom::Build(*engine::Object::Create("WaitingRoom", uiRootObject), balloon);
    // The list is read through `this` at each call, so panels added after the setup, as in the
    // picture test, are seen too.
    room->table.panels = [this] { return panels; };
    room->table.hideUserTefuda = [this](bool hide) { hides.push_back(hide); };
    room->table.setPlayersInfo = [this](bool) { ++refills; };
    room->table.exitGame = [this] { ++exits; };
    room->table.finish = [this] { ++finishes; };
    for (int i = 0; i < 4; ++i) {
      // Seat 0 gets the id that the fake reports as its own. The others get 101 to 103, with names
      // from COM1 to COM3.
      members.push_back(std::make_unique<FakeMember>(
          i == 0 ? kOwnId : 100 + i, i == 0 ? "あなた" : "COM" + std::to_string(i), i));
      // The fake keeps plain pointers, while `members` owns the players.
      online.players.push_back(members.back().get());
    }
    Frames(1);
  }

  static bool Shown(const engine::Ref<ButtonInGame>& b) { return b->object().activeSelf(); }
  std::string Balloon() const {
    // A closed balloon gives a fixed text of its own, so it cannot be mistaken for an old message
    // still held by the label.
    return balloon->object().activeSelf() ? balloon->message->text() : std::string("(closed)");
  }
  // The exit-side buttons shown, by name.
  std::string ExitSide() const {
    // Each name ends with a space, also the last one, so an expected value reads "exit " and an
    // empty string means that none of the three shows.
    std::string shown;
    if (Shown(room->buttonExitRoom)) shown += "exit ";
    if (Shown(room->buttonGotoGameResult)) shown += "result ";
    if (Shown(room->buttonChange)) shown += "change ";
    return shown;
  }
  // The questions share one dialog from the scene's cache, so the caller lets a frame run after
  // pressing a button before reading it.
  Dialog* SceneDialog() { return TemplateCache::OfScene()->Get<Dialog>(); }
  void Seconds(double s) {
    // Time advances by running frames, so the wait ends with the first frame at or after the
    // target and may be slightly longer than asked.
    const double end = Now() + s;
    while (Now() < end) Frames(1);
  }

  // Members are destroyed in reverse order, so the scopes below go before the fakes they have
  // installed.
  Room online;
  History history;
  Windows windows;
  services::ScopedService<services::OnlinePlay> scopedRoom;
  services::ScopedService<services::Records> scopedHistory;
  services::ScopedService<services::Screens> scopedWindows;
  DialogInfomation* balloon = nullptr;
  WaitingRoom* room = nullptr;
  std::vector<PlayerInfoView*> panels;
  std::vector<std::unique_ptr<FakeMember>> members;
  FakeMember spectator{50, "観客"};
  std::vector<bool> hides;
  int refills = 0, exits = 0, finishes = 0;
};

TEST_F(WaitingRoomTest, TheButtonsSignAndBalloonFollowTheSeatAndTheRoom) {
  struct Case {
    const char* name;
    bool audience, offline, created, spectatorsWaiting;
    int rounds;
    bool ready, watchSign;
    DialogInfomation::Id balloon;
    const char* exitSide;
  };
  using Id = DialogInfomation::Id;
  // The exit side shows one button. A played round turns exit into result, and for a seated player
  // waiting spectators turn it into change, though a spectator still gets exit. The balloon
  // depends on the seat first, then on offline play, then on whether the roster is full. A
  // spectator sees the watch sign in place of the ready button.
  const Case cases[] = {
      {"offline player", false, true, true, false, 0, true, false, Id::Offline, "exit "},
      {"player, full room", false, false, true, false, 0, true, false, Id::ReadyGameFull, "exit "},
      {"player, free seats", false, false, false, false, 0, true, false, Id::ReadyGame, "exit "},
      {"player, spectators waiting", false, false, true, true, 0, true, false, Id::ReadyGameFull,
       "change "},
      {"player after a round", false, false, true, false, 1, true, false, Id::ReadyGameFull,
       "result "},
      {"spectator", true, false, true, true, 0, false, true, Id::Audience, "exit "},
      {"spectator after a round", true, false, true, false, 2, false, true, Id::Audience,
       "result "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    online.audience = c.audience;
    online.offline = c.offline;
    online.created = c.created;
    // The list is replaced for each case, so a spectator from an earlier row does not linger.
    online.audiences = c.spectatorsWaiting ? std::vector<services::RoomMember*>{&spectator}
                                           : std::vector<services::RoomMember*>{};
    history.rounds = c.rounds;
    room->SetReadyButtons();
    Frames(15);
    EXPECT_EQ(Shown(room->buttonReady), c.ready);
    EXPECT_FALSE(Shown(room->buttonStartGame));
    EXPECT_EQ(room->watchSign->activeSelf(), c.watchSign);
    EXPECT_EQ(Balloon(), DialogInfomation::GetMessage(c.balloon));
    EXPECT_EQ(ExitSide(), c.exitSide);
    EXPECT_EQ(room->isAudienceReadyButton, c.audience);
  }
}

// A disabled button dims its caption with its body; shown again it is bright.
TEST_F(WaitingRoomTest, AlreadyReadyTheReadyButtonShowsDisabled) {
  // Returns null when the button has no "Text" child; the test asserts this once before it reads a
  // colour.
  const auto caption = [this](const engine::Ref<ButtonInGame>& b) {
    engine::Object* text = b->object().FindChild("Text");
    return text ? text->GetComponent<engine::ui::Label>() : nullptr;
  };
  // The layout reads the member's own ready flag, so a player who is ready already gets a visible
  // button that cannot be pressed again.
  members[0]->ready = true;
  room->SetReadyButtons();
  EXPECT_TRUE(Shown(room->buttonReady));
  EXPECT_FALSE(room->buttonReady->button->isEnabled());
  const engine::ui::Button& button = *room->buttonReady->button;
  ASSERT_NE(caption(room->buttonReady), nullptr);
  EXPECT_EQ(caption(room->buttonReady)->color(), button.disabledColor);
  members[0]->ready = false;
  room->SetReadyButtons();
  EXPECT_EQ(caption(room->buttonReady)->color(), button.defaultColor);
  // Leaving disables the exit button itself, and its caption has to dim in the same way.
  room->OnButtonExitRoom();
  EXPECT_EQ(caption(room->buttonExitRoom)->color(), room->buttonExitRoom->button->disabledColor);
}

TEST_F(WaitingRoomTest, ASpectatorWhoGetsASeatIsLaidOutAgainOnTheNextRosterUpdate) {
  online.audience = true;
  engine::Task wait = room->WaitForReadyGame();
  Frames(2);
  EXPECT_FALSE(Shown(room->buttonReady));
  online.audience = false;
  // The seat has changed in the fake, but the room is told through this event. It then lays out
  // the buttons again and refills the panels.
  online.roster.Raise();
  Frames(2);
  EXPECT_TRUE(Shown(room->buttonReady));
  EXPECT_FALSE(room->watchSign->activeSelf());
  EXPECT_GE(refills, 1) << "the panels follow the roster";
}

TEST_F(WaitingRoomTest, ReadyCountsDownToTheStartButtonWhoseYesStartsForEverybody) {
  engine::Task wait = room->WaitForReadyGame();
  Frames(2);
  room->OnButtonReadyGame();
  // Pressing ready informs the others once. The request that starts the round for everybody is
  // counted separately and is still 0 at the first answer below.
  EXPECT_EQ(online.syncs, 1);
  EXPECT_FALSE(room->buttonReady->button->isEnabled());
  // The first wait stops half a second before the end of the countdown and the second goes half a
  // second past it, so the change of buttons is pinned between the two.
  Seconds(CountDownStartGame::kSeconds - 0.5);
  EXPECT_FALSE(Shown(room->buttonStartGame)) << "only once the countdown has run out";
  Seconds(1);
  EXPECT_FALSE(Shown(room->buttonReady));
  EXPECT_TRUE(Shown(room->buttonStartGame));
  room->OnButtonStartGame();
  Frames(1);
  EXPECT_EQ(SceneDialog()->messageLabel->text(), WaitingRoom::kStartQuestion);
  SceneDialog()->OnButtonNo();
  // The frames let the dialog close and would also reveal a request sent late. Answering No leaves
  // the start button usable for a second try.
  Frames(30);
  EXPECT_EQ(online.requests, 0);
  room->OnButtonStartGame();
  // The question has to be open before it can be answered, so one frame runs between the two
  // handlers.
  Frames(1);
  SceneDialog()->OnButtonYes();
  // The answer takes effect some frames later. The limit of 60 keeps the test from hanging when no
  // request comes.
  FramesUntil([&] { return online.requests > 0; }, 60);
  EXPECT_EQ(online.requests, 1);
}

TEST_F(WaitingRoomTest, TheRoomEndsOnceTheRoundIsAgreedAndTheMasterHasFilledTheSeats) {
  // Both conditions are open at first: the round is not agreed and the seats are not filled.
  online.created = false;
  online.offline = true;
  engine::Task wait = room->WaitForReadyGame();
  Frames(5);
  EXPECT_TRUE(room->waiting());
  EXPECT_EQ(online.fills, 0) << "seats are filled only once the round is agreed";
  room->OnButtonReadyGame();  // offline the round starts at once
  // The ready button calls StartGameSyncOtherPlayers, which sets inGame because the fake is
  // offline. The waiting room, as master, then calls StartGame, the fake marks the roster as
  // created, and the wait ends.
  FramesUntil([&] { return !room->waiting(); }, 30);
  EXPECT_FALSE(room->waiting());
  EXPECT_EQ(online.fills, 1);
  EXPECT_EQ(Balloon(), "(closed)");
  EXPECT_FALSE(Shown(room->buttonReady));
  EXPECT_FALSE(Shown(room->buttonStartGame));
  EXPECT_EQ(ExitSide(), "");
  // The hand's hide function has been called exactly once, with false.
  EXPECT_EQ(hides, std::vector<bool>{false});
  EXPECT_FALSE(room->countDownStartGame->counting());
  // A handler left on the event would keep calling into a room that has finished.
  EXPECT_TRUE(online.roster.empty()) << "the roster is no longer followed";
}

TEST_F(WaitingRoomTest, AStartAgreedForALaterRoundStartsTheGameAtOnce) {
  // The table stands at round 1 while the online side has agreed on round 2. The room treats this
  // as a start it has missed and calls StartGameRPC itself, without a press of the ready button.
  // The fake then sets inGame, and since the roster is already full the wait ends.
  room->table.roundCount = [] { return std::optional<int>(1); };
  online.roundCountNow = 2;
  engine::Task wait = room->WaitForReadyGame();
  Frames(2);
  EXPECT_EQ(online.rpcs, 1);
  EXPECT_FALSE(room->waiting());
}

// The counters add up through the whole test, so the order of the steps matters. The exit brings
// `finishes` to 1 and the confirmed result question to 2, while `exits` reaches 2 through the
// options window.
TEST_F(WaitingRoomTest, LeavingTheRoomAndGoingToTheResult) {
  room->OnButtonExitRoom();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(room->buttonExitRoom->button->isEnabled());
  room->OnButtonGoToGameResult();
  Frames(1);
  EXPECT_EQ(SceneDialog()->messageLabel->text(), WaitingRoom::kResultQuestion);
  SceneDialog()->OnButtonNo();
  Frames(30);
  // Refusing the question must leave the player in the room, so no move to the result is counted
  // before the second attempt.
  EXPECT_EQ(online.toResult, 0);
  room->OnButtonGoToGameResult();
  Frames(1);
  SceneDialog()->OnButtonYes();
  FramesUntil([&] { return online.toResult > 0; }, 60);
  EXPECT_EQ(online.toResult, 1);
  EXPECT_EQ(finishes, 2);
  room->OnButtonChange();
  EXPECT_EQ(online.changes, 1);
  room->OnButtonConfig();
  // Calling an empty std::function would throw, so the test stops here if no callback was handed
  // over.
  ASSERT_TRUE(windows.exitFromConfig);
  windows.exitFromConfig();
  EXPECT_EQ(exits, 2) << "the options window's exit leaves the room";
  room->OnButtonRule();
  EXPECT_EQ(windows.rules, 0) << "no room rule known yet";
  // A default summary is enough: the rule button needs RoomInfo to have a value before it opens
  // the window.
  online.room = services::RoomSummary{};
  room->OnButtonRule();
  EXPECT_EQ(windows.rules, 1);
}

TEST_F(WaitingRoomTest, WhileTheRoomIsUnknownTheBalloonSaysSoAndTheExitShows) {
  engine::Task wait = room->WaitMasterClient();
  Frames(15);
  EXPECT_EQ(Balloon(), DialogInfomation::GetMessage(DialogInfomation::Id::WaitMasterClient));
  EXPECT_EQ(ExitSide(), "exit ");
  // The wait depends on RoomInfo alone. It stays open while that is empty and ends within two
  // frames of its being set.
  EXPECT_FALSE(wait.isDone());
  online.room = services::RoomSummary{};
  Frames(2);
  EXPECT_TRUE(wait.isDone());
}

TEST_F(WaitingRoomTest, Picture) {
  // Without this font the captions could not match the stored picture, so the test is skipped
  // rather than failed.
  if (engine::FontLibrary::Shared().Get(30) == nullptr) GTEST_SKIP() << "no CJK font";
  engine::ui::Sprite* felt =
      uibuild::SpriteChild(*uiRootObject, "Felt", "table", "table_bg", 640, 1136, -10);
  felt->SetColor(engine::Color::FromBytes(40, 120, 72));
  const float places[4][2] = {{-235, -250}, {245, 110}, {0, 420}, {-245, 110}};
  for (int i = 0; i < 4; ++i) {
    engine::Object* o = engine::Object::Create("Seat" + std::to_string(i), uiRootObject);
    o->SetLocalPosition({places[i][0], places[i][1], 0});
    PlayerInfoView& panel = PlayerInfoView::Build(*o, i == 0);
    // The player's own seat keeps its icon; members 1 to 3 get icon_npc0 to icon_npc2.
    if (i > 0)
      members[static_cast<std::size_t>(i)]->SetIcon(
          UiArt::Icon("icon_npc" + std::to_string(i - 1)));
    // Member 2 alone is ready, so the picture contains seats in both states.
    members[static_cast<std::size_t>(i)]->ready = i == 2;
    panel.SetPlayerInfo(members[static_cast<std::size_t>(i)].get(), false, 4);
    // The panels are added before WaitForReadyGame starts, so the room finds them through its
    // table function.
    panels.push_back(&panel);
  }
  // Offline play with one finished round gives the practice balloon and the result button in the
  // picture.
  online.offline = true;
  history.rounds = 1;
  engine::Task wait = room->WaitForReadyGame();
  Seconds(1);
  // The screen is drawn once more, so the compared frame shows the state after the full second.
  ui->Render();
  ExpectLikeGolden(display.frame(), kGoldenDir, "waiting_room.png");
  for (PlayerInfoView* panel : panels) panel->RemovePlayerInfo();  // before the members go
}

}  // namespace
}  // namespace daifugo::testing
