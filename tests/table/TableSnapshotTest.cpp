// Pictures of the table drawn headless from the project's art and compared with the committed
// ones: a dealt table (four seat panels, the user's fanned hand face up and three opponents'
// hands face down, melds on the pile with the older ones dimmed, field marks and the time
// bank), and three banner frames over it (match start in its hold, a framed lock banner over
// its plate, the round banner with its number and overlay). DAIFUGO_UPDATE_GOLDEN=1 writes them
// anew: look at them before committing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeMember.h"
#include "GoldenImage.h"
#include "TableViewFixture.h"
#include "engine/render/FontLibrary.h"
#include "foundation/ui/UiArt.h"
#include "foundation/ui/UiBuild.h"
#include "services/ScopedService.h"
#include "table/ActionTimerView.h"
#include "table/FieldStatusView.h"
#include "table/PlayerInfoView.h"
#include "table/PopupView.h"
#include "table/SutefudaView.h"
#include "table/TableTemplates.h"

namespace daifugo::testing {
namespace {

using engine::Object;
using FS = DfGame::FieldStatus;

// Built from the source folder, so the pictures are found whatever the working directory is.
const std::string kGoldenDir = std::string(DAIFUGO_SOURCE_DIR) + "/tests/table/golden/";

struct SeatPlace {
  float x, y;       // the panel
  float hx, hy;     // its hand, in the panel's space
  float handScale;  // opponents' hands are small
};
// Seat 0 is the user's. Its panel at (-235, -250) plus the hand's offset (235, -160) puts the fan
// at (0, -410), centred near the bottom at full size.
const SeatPlace kSeats[4] = {{-235, -250, 235, -160, 1.0f},
                             {245, 110, -70, 125, 0.4f},
                             {0, 420, 0, -125, 0.4f},
                             {-245, 110, 70, 125, 0.4f}};

// The constructor builds an empty table, DealTable fills it, and each test adds at most one banner
// before comparing. The views are shared through the raw pointers, so a change in the building or
// the deal shows in all four pictures.
class TableSnapshotTest : public TableViewFixture {
 protected:
  TableSnapshotTest() : scoped(online) {
    TableTemplates::EnsureRegistered();
    // Drawn at 640 × 1136, the felt covers the whole display. The field status view receives it as
    // well, so it has to be built first.
    engine::ui::Sprite* felt =
        uibuild::SpriteChild(*uiRootObject, "Felt", "table", "table_bg", 640, 1136, -10);
    felt->SetColor(engine::Color::FromBytes(40, 120, 72));
    popup = &PopupView::Build(*Object::Create("Popup", uiRootObject));
    Object* pileObject = Object::Create("Sutefuda", uiRootObject);
    pileObject->SetLocalPosition({0, 40, 0});
    pile = &SutefudaView::Build(*pileObject, popup);
    Object* statusObject = Object::Create("FieldStatus", uiRootObject);
    statusObject->SetLocalPosition({-232, 530, 0});
    status = &FieldStatusView::Build(*statusObject, felt);
    Object* gaugeObject = Object::Create("ActionTimer", uiRootObject);
    gaugeObject->SetLocalPosition({235, -260, 0});
    gauge = &ActionTimerView::Build(*gaugeObject);
    gauge->timeAddMax = 20;
    for (int i = 0; i < 4; ++i) {
      Object* o = Object::Create("Seat" + std::to_string(i), uiRootObject);
      o->SetLocalPosition({kSeats[i].x, kSeats[i].y, 0});
      PlayerInfoView& panel = PlayerInfoView::Build(*o, i == 0);
      engine::Object& hand = panel.tefuda->object();
      hand.SetLocalPosition({kSeats[i].hx, kSeats[i].hy, 0});
      const float s = kSeats[i].handScale;
      hand.SetLocalScale({s, s, 1});
      // The layout can return a hand to its default scale, so the default must take over the
      // seat's scale or a small hand could jump to another size.
      panel.tefuda->scaleDefult = hand.localScale();
      // An unshuffled hand is sorted at each layout. The user sees sorted cards, while the
      // opponents' order gives nothing away.
      panel.tefuda->shuffle = i != 0;
      panels.push_back(&panel);
      // Seat 0 gets an ordinary member id, and the others get ids from the NPC floor upwards.
      // Their icons are counted from zero, so seat 1 shows icon_npc0.
      members.push_back(std::make_unique<FakeMember>(
          i == 0 ? 1 : services::RoomMember::kNpcIdFloor + i, kNames[i], i));
      if (i > 0) members.back()->SetIcon(UiArt::Icon("icon_npc" + std::to_string(i - 1)));
      seats.push_back(std::make_unique<DfPlayer>(i));
    }
    Frames(1);
  }
  ~TableSnapshotTest() override {
    // The panels were given raw member pointers. This body runs before the members are destroyed,
    // so the panels let go while the pointers are still valid.
    for (PlayerInfoView* p : panels) p->RemovePlayerInfo();
  }

  void DealTable() {
    // The hands hold 13, 9, 10 and 7 cards. None of them appears again in the melds on the field,
    // so the picture shows a possible position.
    const std::vector<std::vector<const DfCard*>> hands = {
        {DfCard::S03, DfCard::D04, DfCard::C06, DfCard::H06, DfCard::S08, DfCard::D09, DfCard::C10,
         DfCard::H11, DfCard::S12, DfCard::D13, DfCard::C01, DfCard::H02, DfCard::JK1},
        {DfCard::C03, DfCard::H04, DfCard::S05, DfCard::D06, DfCard::C07, DfCard::H08, DfCard::S09,
         DfCard::D10, DfCard::C11},
        {DfCard::H03, DfCard::S04, DfCard::D05, DfCard::C08, DfCard::H09, DfCard::S10, DfCard::D11,
         DfCard::C12, DfCard::H13, DfCard::S01},
        {DfCard::D03, DfCard::C04, DfCard::S06, DfCard::D07, DfCard::C09, DfCard::H10,
         DfCard::S11}};
    std::vector<const DfPlayer*> players;
    for (int i = 0; i < 4; ++i) {
      seats[static_cast<std::size_t>(i)]->hand = hands[static_cast<std::size_t>(i)];
      players.push_back(seats[static_cast<std::size_t>(i)].get());
      // The loop fills three parallel lists, so seat, player, member and panel must share one
      // index. It has to end before Deal, which takes the players and panels together.
      panels[static_cast<std::size_t>(i)]->SetPlayerInfo(members[static_cast<std::size_t>(i)].get(),
                                                         false, 4);
    }
    pile->Deal(true, players, panels, {});
    DfMeld pair, seq, single;
    pair.type = DfMeld::Type::PAIR;
    pair.addCard(DfCard::C05);
    pair.addCard(DfCard::H05);
    seq.type = DfMeld::Type::SEQ;
    for (const DfCard* c : {DfCard::H12, DfCard::H01, DfCard::JK2}) seq.addCard(c);
    // The joker fills the gap between H12 and H01, which makes the sequence 12, 13, 1 in hearts.
    seq.addJkMap(DfCard::JK2, DfCard::H13);
    single.addCard(DfCard::D12);
    const std::vector<DfMeld> field = {pair, seq, single};
    pile->OnLoad(field);
    game.fieldStatus = {FS::JBACK, FS::SHIBARI_SUIT, FS::REVERSE};
    game.shibariSuit = {DfCard::Suit::HEART, DfCard::Suit::DIAMOND};
    status->OnLoad(game);
    for (PlayerInfoView* p : panels) p->OnStartRound();
    panels[2]->SetRank(DfGameRank::NONE, DfGameRank::DAIFUGO);
    panels[3]->SetRank(DfGameRank::NONE, DfGameRank::DAIHINMIN);
    panels[1]->SetSign(PlayerInfoView::Sign::Pass);
    panels[0]->SetCursor(true);
    gauge->SetVisible(true);
    gauge->SetTime(12.4f);
    // Fifteen frames are half a second on the virtual clock. Stopping earlier would catch cards
    // and fades on their way.
    Frames(15);  // the pile's short flights, the dimming and the sign's fade
  }
  // The panels and banners carry Japanese text, so without a font for it the comparison would fail
  // for reasons outside the table. Each test skips in that case.
  bool HasFont() const { return engine::FontLibrary::Shared().Get(30) != nullptr; }

  static constexpr const char* kNames[4] = {"あなた", "COM1", "COM2", "COM3"};
  FakeOnline online;
  // Declared after the fake it refers to, so it is built later and destroyed earlier, and the
  // service is not left pointing at a dead object.
  services::ScopedService<services::OnlinePlay> scoped;
  DfGame game;
  // These point to components on objects under the UI root; the fixture does not delete them
  // itself.
  PopupView* popup;
  SutefudaView* pile;
  FieldStatusView* status;
  ActionTimerView* gauge;
  std::vector<PlayerInfoView*> panels;
  std::vector<std::unique_ptr<FakeMember>> members;
  std::vector<std::unique_ptr<DfPlayer>> seats;
};

TEST_F(TableSnapshotTest, DealtTable) {
  if (!HasFont()) GTEST_SKIP() << "no CJK font";
  DealTable();
  // An assertion, because the next lines index into the hand.
  ASSERT_EQ(panels[0]->tefuda->cards().size(), 13u);
  EXPECT_FALSE(panels[0]->tefuda->cards()[0]->reverse());
  EXPECT_TRUE(panels[1]->tefuda->cards()[0]->reverse());
  ExpectLikeGolden(display.frame(), kGoldenDir, "table_dealt.png");
}

TEST_F(TableSnapshotTest, MatchStartBannerInItsHold) {
  if (!HasFont()) GTEST_SKIP() << "no CJK font";
  DealTable();
  popup->Add(DfGame::EventId::START_ROUND, false);
  // The picture depends on the exact frame: 26 frames are about 0.87 s after the banner was added.
  // A change in the banner's timing shifts what is drawn even when the art is the same.
  Frames(26);
  ExpectLikeGolden(display.frame(), kGoldenDir, "banner_match_start.png");
}

TEST_F(TableSnapshotTest, FramedLockBannerOverItsPlate) {
  if (!HasFont()) GTEST_SKIP() << "no CJK font";
  DealTable();
  popup->Add(DfGame::EventId::SHIBARI_SUIT, false);
  // Taken 14 frames in, about 0.47 s, which is sooner than in the other two banner tests.
  Frames(14);
  ExpectLikeGolden(display.frame(), kGoldenDir, "banner_shibari.png");
}

TEST_F(TableSnapshotTest, RoundBannerWithItsNumberAndOverlay) {
  if (!HasFont()) GTEST_SKIP() << "no CJK font";
  DealTable();
  popup->AddStartRound(3);
  // The banner gets its number through its own call instead of an event id, and 19 frames are
  // about 0.63 s.
  Frames(19);
  ExpectLikeGolden(display.frame(), kGoldenDir, "banner_round.png");
}

}  // namespace
}  // namespace daifugo::testing
