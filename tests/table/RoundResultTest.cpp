// The round result window: it records the round once, shows a card per player of the record
// (and redraws from the master's record), counts down 10 seconds to the next game, shows the
// bonus notice once per device, reports the round to the rankings in a nationwide game only
// for players, and leaves for the game result only on Yes. A picture of the window over a
// table is kept as round_result.png.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeMember.h"
#include "GoldenImage.h"
#include "TableViewFixture.h"
#include "engine/Preferences.h"
#include "engine/render/FontLibrary.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "services/AbsentAds.h"
#include "services/AbsentGameServer.h"
#include "services/AbsentOnlinePlay.h"
#include "services/AbsentRecords.h"
#include "services/AbsentSocial.h"
#include "services/Ads.h"
#include "services/GameServer.h"
#include "services/OnlinePlay.h"
#include "services/Records.h"
#include "services/RoundRecord.h"
#include "services/ScopedService.h"
#include "services/Social.h"
#include "table/RoundResult.h"

namespace daifugo::testing {
namespace {

using Row = services::RoundRecord::Player;

// Built from the source directory given at compile time, so the golden picture is found whatever
// the working directory is.
const std::string kGoldenDir = std::string(DAIFUGO_SOURCE_DIR) + "/tests/table/golden/";
// Shared by FakeRoom::GetUniqueId and the second row of FourRows; the two must agree for the
// window to recognise the device's own player.
constexpr std::int32_t kOwnId = 7;

// A record with fixed rows. players() returns a copy, so a caller may keep the rows after the
// record is gone.
class FakeRecord : public services::RoundRecord {
 public:
  explicit FakeRecord(std::vector<Row> rows) : rows_(std::move(rows)) {}
  std::vector<Row> players() const override { return rows_; }

 private:
  std::vector<Row> rows_;
};

// Rows run from the highest rank to the lowest, with the own player second. The bonus is also
// added into that row's total: ownBonus 2 gives 2, 2 and 4.
std::vector<Row> FourRows(int ownBonus = 0) {
  return {{11, "COM1", DfGameRank::DAIFUGO, 3, 0, 3, 12},
          {kOwnId, "あなた", DfGameRank::FUGO, 2, ownBonus, 2 + ownBonus, 7},
          {12, "COM2", DfGameRank::HINMIN, 1, 0, 1, 4},
          {13, "COM3", DfGameRank::DAIHINMIN, 0, 0, 0, -2}};
}

// The match history: the current round's record is handed to the rounds when finished.
class FakeRecords : public services::AbsentRecords {
 public:
  // Null once the round has been finished, because FinishPlayData moves the record away.
  const services::RoundRecord* PlayDataCurrent() const override { return current.get(); }
  void FinishPlayData(const DfGame&) override {
    ++finished;
    // Ownership moves but the record stays at the same address, so a pointer taken from
    // PlayDataCurrent remains valid. A second call is still counted but adds no round.
    if (current) rounds.push_back(std::move(current));
  }
  // The pointers are borrowed from rounds and are good only while those entries exist.
  std::vector<const services::RoundRecord*> PlayDatas() const override {
    std::vector<const services::RoundRecord*> list;
    for (const auto& r : rounds) list.push_back(r.get());
    return list;
  }
  std::vector<services::RankingMaster> Masters() const override { return masters; }
  void ReportScore(const std::string& ruleString, std::int32_t point,
                   std::function<void()> onResult) override {
    reports.push_back(ruleString + ":" + std::to_string(point));
    // Answers within the call, so the test can check what follows from the result without stepping
    // a frame.
    if (onResult) onResult();
  }
  void AddReportResult(const std::string& rankingId, std::int32_t point) override {
    added.push_back(rankingId + ":" + std::to_string(point));
  }

  std::unique_ptr<FakeRecord> current;
  std::vector<std::unique_ptr<FakeRecord>> rounds;
  std::vector<services::RankingMaster> masters;
  std::vector<std::string> reports;
  std::vector<std::string> added;
  int finished = 0;
};

// An online room made of plain fields: tests set mode, master, audience, room and players before
// opening the window, and the counters show which calls it made. Assigning a new FakeRoom resets
// them all, the playData listeners included.
class FakeRoom : public services::AbsentOnlinePlay {
 public:
  services::LobbyMode Mode() const override { return mode; }
  std::int32_t GetUniqueId() const override { return kOwnId; }
  bool IsMasterClient() const override { return master; }
  bool IsAudience() const override { return audience; }
  void FinishRound() override { ++roundsFinished; }
  std::optional<services::RoomSummary> RoomInfo() const override { return room; }
  void SetBlockNewPlayer(bool block) override { blocks.push_back(block); }
  void UpdatePoint(const services::RoundRecord&) override { ++points; }
  void UpdateScore(const services::RoundRecord&) override { ++scoresSent; }
  void GoToGameResult() override { ++toResult; }
  engine::Event<const services::RoundRecord&>& onUpdatePlayData() override { return playData; }
  std::vector<services::RoomMember*> Players() const override { return players; }

  services::LobbyMode mode = services::LobbyMode::Standalone;
  bool master = true;
  bool audience = false;
  std::optional<services::RoomSummary> room;
  std::vector<services::RoomMember*> players;
  // Keeps each call's argument in order; the ranking test checks only how many calls there were.
  std::vector<bool> blocks;
  int roundsFinished = 0, points = 0, scoresSent = 0, toResult = 0;
  engine::Event<const services::RoundRecord&> playData;
};

class FakeSocial : public services::AbsentSocial {
 public:
  void UpdateFriendScore(const services::RoundRecord&) override { ++friendScores; }
  int friendScores = 0;
};

class FakeAds : public services::AbsentAds {
 public:
  void SetVisible(bool visible) override { shown = visible; }
  void ReloadIf() override { ++reloads; }
  void AttachMovieButton(engine::Object& button, std::function<void(bool)> onResult) override {
    movieButton = &button;
    // Kept so that a test can play the movie's outcome itself, true for watched to the end and
    // false for broken off.
    movieResult = std::move(onResult);
  }
  bool shown = false;
  int reloads = 0;
  engine::Object* movieButton = nullptr;
  std::function<void(bool)> movieResult;
};

// The heart record and its display: the display is a plain heart here.
class FakeServer : public services::AbsentGameServer {
 public:
  void UpdateLife() override { ++lifeUpdates; }
  void BuildLifeView(engine::Object& root) override {
    lifeRoot = &root;
    uibuild::SpriteChild(root, "Heart", "heart", "heart029", 56, 50, 8);
  }
  int lifeUpdates = 0;
  engine::Object* lifeRoot = nullptr;
};

// Installs a fake for each service the window talks to and gives it a current record of four rows.
// The window is opened by the tests, after they have changed the fakes to their needs.
class RoundResultTest : public TableViewFixture {
 protected:
  RoundResultTest()
      : scopedRecords(records),
        scopedRoom(room),
        scopedSocial(social),
        scopedAds(ads),
        scopedServer(server) {
    // The key lives in the preferences and outlasts a test, so it is removed before and after;
    // otherwise a notice shown in one test would suppress it in the next.
    engine::Preferences::DeleteKey(RoundResult::kBonusShownKey);
    records.current = std::make_unique<FakeRecord>(FourRows());
  }
  ~RoundResultTest() override { engine::Preferences::DeleteKey(RoundResult::kBonusShownKey); }

  // One frame is run so that the window has started before it is examined. A test that opens
  // another window closes the previous one first.
  RoundResult* OpenWindow() {
    window = RoundResult::Open(game);
    Frames(1);
    return window.get();
  }
  int CardsShown() const {
    int n = 0;
    for (const auto& view : window->playerViews) n += view && view->object().activeSelf();
    return n;
  }
  static bool HasFont() { return engine::FontLibrary::Shared().Get(30) != nullptr; }
  Dialog* SceneDialog() { return TemplateCache::OfScene()->Get<Dialog>(); }
  bool DialogOpen() {
    TemplateCache* cache = TemplateCache::OfScene();
    // Exists is asked first, so that Get is called only for a dialog the cache already holds.
    return cache->Exists<Dialog>() && cache->Get<Dialog>()->isOpen();
  }
  void Seconds(double s) {
    // Measured on the fixture's clock and not in frames; it runs whole frames and so may go past
    // the end by part of one.
    const double end = Now() + s;
    while (Now() < end) Frames(1);
  }

  DfGame game;
  FakeRecords records;
  FakeRoom room;
  FakeSocial social;
  FakeAds ads;
  FakeServer server;
  // The scoped services come after the fakes, so they are removed while the fakes are still alive.
  services::ScopedService<services::Records> scopedRecords;
  services::ScopedService<services::OnlinePlay> scopedRoom;
  services::ScopedService<services::Social> scopedSocial;
  services::ScopedService<services::Ads> scopedAds;
  services::ScopedService<services::GameServer> scopedServer;
  // Turns false when the window is destroyed, which is how the tests see that it has closed.
  engine::Ref<RoundResult> window;
};

TEST_F(RoundResultTest, TheCountdownReadsTwoDigitsOfWholeSeconds) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Seconds are cut off and not rounded, so 9.99 reads "09" and the last second reads "00". Times
  // below zero are held at "00".
  for (const Case& c : {Case{10, "10"}, Case{9.99, "09"}, Case{1.0, "01"}, Case{0.2, "00"},
                        Case{0, "00"}, Case{-0.5, "00"}}) {
    EXPECT_EQ(RoundResult::FormatTimer(c.seconds), c.text) << c.seconds;
  }
}

TEST_F(RoundResultTest, UntouchedItShowsTenAndClosesItselfTenSecondsLater) {
  const double opened = Now();
  OpenWindow();
  EXPECT_EQ(window->timerLabel->text(), "10");
  EXPECT_TRUE(window->timerRoot->activeSelf());
  EXPECT_TRUE(window->lifeRoot->activeSelf());
  EXPECT_TRUE(window->buttonNext->activeSelf());
  Seconds(9.5);
  ASSERT_TRUE(window);
  // After 9.5 s less than a second is left, so the label already reads "00" while the window must
  // still be open.
  EXPECT_EQ(window->timerLabel->text(), "00");
  // A closed window shows as an empty Ref. The limit of 120 frames is far more than the half
  // second still to run.
  const int frames = FramesUntil([&] { return !window; }, 120);
  ASSERT_GT(frames, 0);
  EXPECT_NEAR(Now() - opened, RoundResult::kTimerStart, 0.1);
}

// The heart panel carries the heart display and the hearts are refilled before the next game;
// a movie watched to its end swaps the Next button for the Resume button, which goes on too.
TEST_F(RoundResultTest, TheHeartPanelTheMovieButtonAndTheRefillBeforeTheNextGame) {
  OpenWindow();
  ASSERT_NE(server.lifeRoot, nullptr);
  EXPECT_EQ(server.lifeRoot, window->lifeRoot.get());
  ASSERT_NE(ads.movieButton, nullptr);
  EXPECT_EQ(ads.movieButton->name(), "ButtonMovie");
  ASSERT_TRUE(ads.movieResult);
  // A movie broken off leaves the buttons as they were; only the true result swaps them.
  ads.movieResult(false);
  EXPECT_TRUE(window->buttonNext->activeSelf());
  EXPECT_FALSE(window->buttonResume->activeSelf());
  ads.movieResult(true);
  EXPECT_FALSE(window->buttonNext->activeSelf());
  EXPECT_TRUE(window->buttonResume->activeSelf());
  // Neither opening the window nor watching the movie refills the hearts; that happens when the
  // window goes on to the next game.
  EXPECT_EQ(server.lifeUpdates, 0);
  ASSERT_TRUE(driver->PressButton("UIRoot/RoundResult/Window/ButtonResume"));
  Frames(1);
  EXPECT_FALSE(window);
  EXPECT_EQ(server.lifeUpdates, 1);

  // The countdown's own close refills them as well.
  OpenWindow();
  Seconds(RoundResult::kTimerStart + 0.5);
  EXPECT_FALSE(window);
  EXPECT_EQ(server.lifeUpdates, 2);
}

TEST_F(RoundResultTest, TheRoundIsRecordedOnceAndTheMasterSendsIt) {
  for (bool master : {true, false}) {
    SCOPED_TRACE(master ? "master" : "other client");
    // Assigning into the member resets the fake but keeps the object that scopedRoom has
    // installed. The window of the previous pass is already closed by then.
    room = FakeRoom();
    room.master = master;
    records = FakeRecords();
    records.current = std::make_unique<FakeRecord>(FourRows());
    OpenWindow();
    // Further frames would raise the counters if the recording were repeated on each update.
    Frames(3);
    EXPECT_EQ(records.finished, 1);
    EXPECT_EQ(room.points, 1);
    EXPECT_EQ(room.scoresSent, master ? 1 : 0);
    EXPECT_EQ(room.roundsFinished, 1);
    // social is not reset between the passes, so one update on each client adds up to 1 and then
    // 2.
    EXPECT_EQ(social.friendScores, master ? 1 : 2);
    EXPECT_TRUE(ads.shown);
    EXPECT_EQ(CardsShown(), 4);
    EXPECT_EQ(window->rows()[1].name, "あなた");
    window->OnButtonNext();
    Frames(1);
    EXPECT_FALSE(window);
  }
}

TEST_F(RoundResultTest, TheMastersRecordRedrawsTheCardsWhileTheWindowIsOpen) {
  OpenWindow();
  std::vector<Row> masters = FourRows();
  masters.pop_back();
  masters[0].name = "MASTER";
  // The record is a temporary that is gone after this statement, and the cards are checked without
  // a frame in between. The window therefore has to redraw inside Raise and keep its own copy of
  // the rows.
  room.playData.Raise(FakeRecord(masters));
  EXPECT_EQ(CardsShown(), 3);
  EXPECT_EQ(window->rows()[0].name, "MASTER");
  window->OnButtonNext();
  Frames(1);
  room.playData.Raise(FakeRecord(FourRows()));  // nobody listens any more
  // Closing the window has to remove its handler, or a later record would call into a destroyed
  // window.
  EXPECT_TRUE(room.playData.empty());
}

TEST_F(RoundResultTest, TheBonusNoticeIsShownOncePerDevice) {
  records.current = std::make_unique<FakeRecord>(FourRows(2));
  OpenWindow();
  ASSERT_TRUE(DialogOpen());
  EXPECT_EQ(SceneDialog()->messageLabel->text(), RoundResult::BonusNotice(2));
  EXPECT_NE(RoundResult::BonusNotice(2).find("ボーナス 2ptを"), std::string::npos);
  window->OnButtonNext();
  // Gives the dialog time to finish closing before it is checked.
  Frames(30);
  EXPECT_FALSE(DialogOpen());
  // This round has a bonus as well, so only the stored key can keep the second notice away.
  records.current = std::make_unique<FakeRecord>(FourRows(3));
  OpenWindow();
  EXPECT_FALSE(DialogOpen());
}

TEST_F(RoundResultTest, OnlyANationwidePlayerReportsTheRoundToTheRankings) {
  struct Case {
    const char* name;
    services::LobbyMode mode;
    bool audience;
    bool reports;
  };
  const Case cases[] = {{"nationwide player", services::LobbyMode::Zenkoku, false, true},
                        {"nationwide spectator", services::LobbyMode::Zenkoku, true, false},
                        {"friends player", services::LobbyMode::Friends, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    room = FakeRoom();
    room.mode = c.mode;
    room.audience = c.audience;
    room.room = services::RoomSummary{};
    room.room->ruleString = "RULE";
    records = FakeRecords();
    records.current = std::make_unique<FakeRecord>(FourRows());
    // Two of the four must be left out: "other" has a rule string that differs from the room's
    // RULE, and "closed" has its flag set to false.
    records.masters = {
        {"any", "", true}, {"same", "RULE", true}, {"other", "ELSE", true}, {"closed", "", false}};
    OpenWindow();
    if (c.reports) {
      // The score reported is the 2 of the own row, found by kOwnId and not by its place in the
      // list.
      EXPECT_EQ(records.reports, std::vector<std::string>{"RULE:2"});
      EXPECT_EQ(records.added, (std::vector<std::string>{"any:2", "same:2"}));
    } else {
      EXPECT_TRUE(records.reports.empty());
    }
    // Blocking new players depends on the mode alone: a nationwide spectator makes the call too,
    // though it reports no score.
    EXPECT_EQ(room.blocks.size(), c.mode == services::LobbyMode::Zenkoku ? 1u : 0u);
    window->OnButtonNext();
    Frames(1);
  }
}

TEST_F(RoundResultTest, ExitLeavesOnlyOnYesAndYesStopsTheCountdown) {
  OpenWindow();
  window->OnButtonExit();
  Frames(1);
  ASSERT_TRUE(DialogOpen());
  EXPECT_EQ(SceneDialog()->messageLabel->text(), RoundResult::kExitQuestion);
  SceneDialog()->OnButtonNo();
  Frames(30);
  EXPECT_EQ(room.toResult, 0);
  // After No the countdown is still running, so the question may be asked again.
  EXPECT_GT(window->timer, 0);
  window->OnButtonExit();
  Frames(1);
  SceneDialog()->OnButtonYes();
  FramesUntil([&] { return room.toResult > 0; }, 60);
  EXPECT_EQ(room.toResult, 1);
  // Here 0 means stopped and not run out. The window must not take it as the end of the countdown,
  // which the 11 s below, longer than the full 10, confirm.
  EXPECT_EQ(window->timer, 0);
  EXPECT_FALSE(window->timerRoot->activeSelf());
  Seconds(11);
  EXPECT_TRUE(window) << "a stopped countdown never closes the window";
}

TEST_F(RoundResultTest, TheCountdownEndingUnderTheExitQuestionClosesItAndGoesOn) {
  OpenWindow();
  Seconds(8);
  window->OnButtonExit();
  Frames(1);
  ASSERT_TRUE(DialogOpen());
  // About 2 s of the countdown remain, roughly 60 frames, so the limit of 200 leaves ample room.
  FramesUntil([&] { return !window; }, 200);
  EXPECT_FALSE(window);
  Frames(30);
  EXPECT_FALSE(DialogOpen());
  // Closing the question this way must not count as a Yes, so the game result is not opened.
  EXPECT_EQ(room.toResult, 0);
}

TEST_F(RoundResultTest, WithoutAKeptRecordTheCardsComeFromTheGamesRanks) {
  records.current.reset();
  DfPlayer seat0(0), seat1(1);
  // The rows follow the ranks and not the seats: seat 1 is DAIFUGO and comes first. Each seat is
  // then matched to the room member sitting there, so COM1 leads and brings its 5 points.
  game.playersRank = {{DfGameRank::DAIFUGO, &seat1}, {DfGameRank::DAIHINMIN, &seat0}};
  FakeMember user(kOwnId, "あなた", 0), com(11, "COM1", 1);
  com.points = 5;
  room.players = {&user, &com};
  OpenWindow();
  EXPECT_EQ(records.finished, 1);
  // There is no record to pass on, so UpdatePoint is skipped, while the round is still reported as
  // finished.
  EXPECT_EQ(room.points, 0);
  EXPECT_EQ(CardsShown(), 2);
  ASSERT_EQ(window->rows().size(), 2u);
  EXPECT_EQ(window->rows()[0].name, "COM1");
  EXPECT_EQ(window->rows()[0].pointOfGame, 5);
  EXPECT_EQ(window->rows()[1].uniqueId, kOwnId);
  window->OnButtonNext();
  Frames(1);
  // The map points to the local players, which are destroyed before the fixture's game, so it is
  // emptied here.
  game.playersRank.clear();
}

TEST_F(RoundResultTest, Picture) {
  // The window's texts are Japanese, so without a suitable font the picture could not match the
  // golden one.
  if (!HasFont()) GTEST_SKIP() << "no CJK font";
  engine::ui::Sprite* felt =
      uibuild::SpriteChild(*uiRootObject, "Felt", "table", "table_bg", 640, 1136, -10);
  felt->SetColor(engine::Color::FromBytes(40, 120, 72));
  records.current = std::make_unique<FakeRecord>(FourRows(1));
  engine::Preferences::SetInt(RoundResult::kBonusShownKey, 1);  // no notice over the picture
  OpenWindow();
  // Leaves about 7.6 s on the timer, which reads "07" and is well away from a change of digit, so
  // a frame more or less gives the same picture.
  Seconds(2.4);
  ui->Render();
  ExpectLikeGolden(display.frame(), kGoldenDir, "round_result.png");
}

}  // namespace
}  // namespace daifugo::testing
