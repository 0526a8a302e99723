// The result scene's player pop-ups against the local game server: after a nationwide game a
// stranger is blocked from the block question with a reason (the server keeps it with the
// game's id); after a friends game the pop-up sends a friend request and shows its outcome.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "FriendsSceneFixture.h"
#include "screens/records/GameResultController.h"
#include "screens/records/PlayerViewGameResult.h"
#include "screens/records/WindowPlayerBlock.h"
#include "screens/records/WindowPlayerDitail.h"
#include "services/AbsentOnlinePlay.h"
#include "services/OnlinePlay.h"

namespace daifugo {
namespace {

using testing::FriendsDevice;

// The mode is a plain field so that OpenResult can choose it for each test before the scene loads.
struct ModeOnline : services::AbsentOnlinePlay {
  services::LobbyMode mode = services::LobbyMode::Zenkoku;
  services::LobbyMode Mode() const override { return mode; }
};

// The reason and game of each block as the server stored them.
std::vector<std::string> StoredBlocks(const std::filesystem::path& db) {
  // Rows come back as "reason game_id" in block order, for example "2 game-42". If the database
  // can't be opened or the query can't be prepared, the list stays empty and the caller's
  // comparison fails.
  sqlite3* handle = nullptr;
  std::vector<std::string> rows;
  // Read-only, because the file belongs to the local game server and the test must not change it.
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(handle, "SELECT reason, game_id FROM blocks ORDER BY block_id", -1, &select,
                       nullptr);
    // select stays null when the statement could not be prepared, and the loop is then skipped.
    while (select != nullptr && sqlite3_step(select) == SQLITE_ROW) {
      rows.push_back(std::to_string(sqlite3_column_int(select, 0)) + " " +
                     reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
    }
    // Finalizing a null statement does nothing, so no check is needed here.
    sqlite3_finalize(select);
  }
  // Also reached after a failed open, because SQLite normally hands out a handle even then and it
  // has to be closed.
  sqlite3_close(handle);
  return rows;
}

class GameResultPopupsTest : public testing::FriendsSceneFixture {
 protected:
  void SetUp() override {
    FriendsSceneFixture::SetUp();
    GameResultController::RegisterTemplates();
    engine::SceneManager::Register(std::string(GameResultController::kSceneName),
                                   GameResultController::BuildScene);
  }
  // The user's finished game with one stranger, then the result scene in that mode.
  void OpenResult(services::LobbyMode mode, const FriendsDevice& own, const FriendsDevice& other) {
    // The mode is set twice, here for the online service and below in the round itself, so that
    // both sources agree.
    online_.mode = mode;
    services::Services::Install(&online_);
    HistoryManager& history = *HistoryManager::instance();
    // The block is stored with this id; StoredBlocks reads it back from the server's database.
    history.gameId = "game-42";
    PlayData round;
    round.round = 1;
    round.mode = mode;
    // The totals 4 and -4 add up to zero, as GameResultPlayers expects of a friends game. The
    // higher total also puts the user in Row0 and the stranger in Row1, which the tests rely on.
    for (const auto& [id, point] : {std::pair{own.userId, 4}, std::pair{other.userId, -4}}) {
      PlayData::Player p;
      p.uniqueId = std::stoi(id);
      p.name = id == own.userId ? "あなた" : "相手";
      p.pointOfGame = point;
      round.playerList.push_back(p);
    }
    history.playDatas = {round};
    history.audiences.clear();
    engine::SceneManager::LoadScene(std::string(GameResultController::kSceneName));
    // The wait below ends as soon as the connecting dialog is not shown, so frames run first to
    // let the scene start; otherwise it could end before the dialog had come up.
    scene_.Frames(2);
    // A failed ASSERT in a helper leaves only the helper, not the test that called it.
    ASSERT_TRUE(RunUntil([] { return !Shown("UIRoot/DialogConnecting"); }));
    // A nationwide game opens on the rankings; the players come next.
    if (mode == services::LobbyMode::Zenkoku) Press("UIRoot/WindowZenkoku/ButtonNext");
  }
  // Returns null if the row or its component is missing, so callers assert on it before use.
  static PlayerViewGameResult* Row(int index) {
    engine::Object* o =
        engine::Object::Find("UIRoot/WindowPlayers/List/ScrollView/Row" + std::to_string(index));
    return o ? o->GetComponent<PlayerViewGameResult>() : nullptr;
  }
  // Looks the pop-up up afresh on each call. A null result is how the tests see that it has
  // closed, and no pointer to a closed pop-up is kept.
  static WindowPlayerDitail* Popup() {
    engine::Object* o = engine::Object::Find("UIRoot/WindowPlayerDitail");
    return o ? o->GetComponent<WindowPlayerDitail>() : nullptr;
  }
  void TearDown() override {
    // The history manager is a singleton that outlives the fixture, so its rounds would otherwise
    // reach the next test.
    HistoryManager::instance()->playDatas.clear();
    FriendsSceneFixture::TearDown();
  }

  ModeOnline online_;
};

TEST_F(GameResultPopupsTest, ANationwideStrangerIsBlockedWithAReasonAndTheGamesId) {
  const FriendsDevice stranger = SignIn("device-stranger");
  const FriendsDevice own = SignIn("device-own");
  OpenResult(services::LobbyMode::Zenkoku, own, stranger);
  PlayerViewGameResult* row = Row(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->uniqueId(), stranger.userId);
  EXPECT_EQ(row->button->spriteName(), "button_block");

  // The row's button opens the pop-up on the block question; No closes it.
  Press("UIRoot/WindowPlayers/List/ScrollView/Row1/Button");
  ASSERT_NE(Popup(), nullptr);
  // After a nationwide game the pop-up starts on the block question; after a friends game it
  // starts on a choice, State::Idle.
  EXPECT_EQ(Popup()->state, WindowPlayerDitail::State::ConfirmBlock);
  EXPECT_EQ(Popup()->label->text(), WindowPlayerDitail::kConfirmBlock);
  Press("UIRoot/WindowPlayerDitail/Window/ButtonNo");
  // Closing may take some frames, hence the wait instead of a direct check.
  EXPECT_TRUE(RunUntil([] { return Popup() == nullptr; }));

  // Again through the icon: Yes leads to the reasons.
  Press("UIRoot/WindowPlayers/List/ScrollView/Row1/Icon");
  scene_.Frames(10);
  EXPECT_TRUE(scene_.Snapshot("game_result_block_question.png"));
  Press("UIRoot/WindowPlayerDitail/Window/ButtonYes");
  ASSERT_TRUE(RunUntil([] { return Shown("UIRoot/WindowPlayerBlock"); }));
  EXPECT_TRUE(RunUntil([] { return Popup() == nullptr; }));
  auto* reasons =
      engine::Object::Find("UIRoot/WindowPlayerBlock")->GetComponent<WindowPlayerBlock>();
  EXPECT_EQ(reasons->reason->selected, 0);
  // Index 2 differs from the preselected 0, so the 2 found in the database at the end proves that
  // the choice itself was sent and not the default.
  reasons->reason->OnButtonItem(2);  // delay
  scene_.Frames(20);
  EXPECT_TRUE(scene_.Snapshot("game_result_block_reason.png"));
  Press("UIRoot/WindowPlayerBlock/Window/ButtonBlock");
  PressOk(std::string(BlockListManager::kBlockedText));
  EXPECT_TRUE(RunUntil([] { return engine::Object::Find("UIRoot/WindowPlayerBlock") == nullptr; }));
  // The block is checked in three places: the client's block list here, the row's badge and button
  // next, and the server's stored record last.
  EXPECT_TRUE(BlockListManager::instance()->IsBlacking(stranger.userId));
  // row was fetched before the block, so these checks also show that the existing row is updated
  // in place: the badge appears and the button goes.
  EXPECT_EQ(row->badge->spriteName(), "label_block");
  EXPECT_TRUE(row->badge->object().activeSelf());
  EXPECT_FALSE(row->button->object().activeSelf());
  EXPECT_EQ(StoredBlocks(folder_.path() / "game.db"), std::vector<std::string>{"2 game-42"});
}

TEST_F(GameResultPopupsTest, AFriendsGameOffersTheRequestAndShowsItsOutcome) {
  const FriendsDevice stranger = SignIn("device-stranger");
  const FriendsDevice own = SignIn("device-own");
  OpenResult(services::LobbyMode::Friends, own, stranger);
  PlayerViewGameResult* row = Row(1);
  ASSERT_NE(row, nullptr);
  // The same button that offers a block after a nationwide game offers a friend request here.
  EXPECT_EQ(row->button->spriteName(), "button_request");
  // The own row's icon opens nothing.
  ASSERT_EQ(Row(0)->uniqueId(), own.userId);
  Press("UIRoot/WindowPlayers/List/ScrollView/Row0/Icon");
  // Some frames pass first, so that a pop-up opening late would still be noticed.
  scene_.Frames(5);
  EXPECT_EQ(Popup(), nullptr);
  Press("UIRoot/WindowPlayers/List/ScrollView/Row1/Button");
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->state, WindowPlayerDitail::State::Idle);
  // Idle asks no question yet, so there is nothing to answer with Yes.
  EXPECT_FALSE(Popup()->buttonYes->activeSelf());
  scene_.Frames(10);
  EXPECT_TRUE(scene_.Snapshot("game_result_player_popup.png"));
  // A question answered No goes back to the choice.
  Press("UIRoot/WindowPlayerDitail/Window/ButtonBlock");
  EXPECT_EQ(Popup()->state, WindowPlayerDitail::State::ConfirmBlock);
  Press("UIRoot/WindowPlayerDitail/Window/ButtonNo");
  // No returns to the choice because this pop-up started there; in the nationwide case No closes
  // it.
  EXPECT_EQ(Popup()->state, WindowPlayerDitail::State::Idle);
  Press("UIRoot/WindowPlayerDitail/Window/ButtonFriend");
  EXPECT_EQ(Popup()->label->text(), WindowPlayerDitail::kConfirmFriend);
  Press("UIRoot/WindowPlayerDitail/Window/ButtonYes");
  // The dialog is checked before it is confirmed, so that the snapshot can be taken while it is
  // still open.
  ExpectDialog("友達申請をしました。");
  scene_.Frames(15);
  EXPECT_TRUE(scene_.Snapshot("game_result_friend_request.png"));
  PressOk("友達申請をしました。");
  // The outcome shows both in the friends manager and on the row, whose badge turns on without the
  // list being opened again.
  EXPECT_TRUE(FriendsManager::instance()->IsRequestedTo(stranger.userId));
  EXPECT_EQ(row->badge->spriteName(), "label_requesting");
  EXPECT_TRUE(row->badge->object().activeSelf());
  EXPECT_EQ(Popup(), nullptr);
}

}  // namespace
}  // namespace daifugo
