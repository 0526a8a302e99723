// Pictures of the open dialog and of the connecting overlay over a table-like screen, drawn
// headless from the project's art and compared with the committed ones (a small tolerance for
// other font rasterisers). DAIFUGO_UPDATE_GOLDEN=1 writes them anew: look before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GoldenImage.h"
#include "UiFixture.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogAnime.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/PlayerView.h"
#include "foundation/ui/PlayerViewResult.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo::testing {
namespace {

// The source folder is compiled in, so the pictures are found whatever the working directory is.
const std::string kGoldenDir = std::string(DAIFUGO_SOURCE_DIR) + "/tests/foundation/golden/";

class SnapshotTest : public UiFixture {
 protected:
  // Puts the same felt, title and button behind each picture, so the overlays are compared against
  // a filled screen. The button has no handler because nothing here presses it.
  SnapshotTest() {
    engine::ui::Sprite* felt =
        uibuild::SpriteChild(*uiRootObject, "Felt", "table", "table_bg", 640, 1136, 0);
    felt->SetColor(engine::Color::FromBytes(40, 120, 72));
    uibuild::LabelChild(*uiRootObject, "Title", "大富豪", 48, 400, 80, 1, 0, 460);
    uibuild::ButtonChild(*uiRootObject, "Start", "button_orange", "すぐに開始", 260, 90, 2, 0, -380,
                         nullptr);
    cache = controller->AddComponent<TemplateCache>();
  }

  void Compare(const std::string& name) { ExpectLikeGolden(display.frame(), kGoldenDir, name); }

  TemplateCache* cache;
};

TEST_F(SnapshotTest, OpenDialog) {
  // Without a font for the Japanese text the picture would differ from the committed one for a
  // reason that has nothing to do with the dialog, so the test is skipped instead of failing.
  if (!engine::FontLibrary::Shared().Get(30)) GTEST_SKIP() << "no CJK font";
  cache->Get<Dialog>()->Open("[FFFF00]革命[-]が起きました！\r\nこの部屋から退出しますか？", true);
  Frames(8);
  // Stops here if the opening animation is still running, as a half-open dialog would only give a
  // confusing picture difference.
  ASSERT_TRUE(cache->Get<Dialog>()->anime()->opened());
  Compare("dialog_open.png");
}

TEST_F(SnapshotTest, ConnectingOverlay) {
  if (!engine::FontLibrary::Shared().Get(30)) GTEST_SKIP() << "no CJK font";
  cache->Get<DialogConnecting>()->Open(false);
  // The spinner moves with the frames, so the frame count is part of the expected picture.
  // Changing it calls for a new golden image.
  Frames(27);  // the spinner's light near its brightest
  Compare("connecting.png");
}

TEST_F(SnapshotTest, PlayerCardsAndResultRows) {
  if (!engine::FontLibrary::Shared().Get(30)) GTEST_SKIP() << "no CJK font";
  struct Row {
    int id;
    const char* name;
    DfGameRank rank;
    int rankPoints, bonus, total;
  };
  // The rows cover four ranks with positive, zero and negative points, and a zero and a non-zero
  // bonus, so the signs and the empty cases are all drawn.
  const Row rows[] = {{1, "たろう", DfGameRank::DAIFUGO, 2, 1, 12},
                      {2, "はなこ", DfGameRank::FUGO, 1, 0, 7},
                      {3, "COM1", DfGameRank::HEIMIN, 0, 0, 3},
                      {4, "じろう", DfGameRank::DAIHINMIN, -1, 0, -4}};
  for (int i = 0; i < 4; ++i) {
    auto* row = CreateTemplate::Create<PlayerViewResult>("PlayerViewResult");
    // Rows are 125 apart, at y = 300, 175, 50 and -75, which leaves room for the player card at
    // -260.
    row->object().SetLocalPosition({0, 300.0f - 125 * i, 0});
    const Row& r = rows[i];
    // The sixth value is the sum for this game, 2 + 1 = 3 for the first row, while total is given
    // separately and not calculated from it.
    row->SetPlayerInfo(PlayerResultInfo{r.id, r.name, r.rank, r.rankPoints, r.bonus,
                                        r.rankPoints + r.bonus, r.total},
                       4);
  }
  auto* card = CreateTemplate::Create<PlayerView>("PlayerView");
  card->object().SetLocalPosition({0, -260, 0});
  card->SetPlayer("5", "フレンドさん", "123456789");
  Frames(2);
  Compare("player_rows.png");
}

}  // namespace
}  // namespace daifugo::testing
