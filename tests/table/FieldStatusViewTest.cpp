// The field status panel: marks by state, lock sprites and the centred suit row, stacking
// without gaps, the turn clear, the revolution background and the resume.
#include <gtest/gtest.h>

#include "TableViewFixture.h"
#include "engine/ui/ColorTween.h"
#include "foundation/ui/UiBuild.h"
#include "table/FieldStatusView.h"

namespace daifugo::testing {
namespace {

using FS = DfGame::FieldStatus;
using engine::Object;

// Puts rule states into a DfGame by hand and then tells the view which one changed, since the view
// does not watch the game. Active takes the state, the game, whether to show it and whether to do
// so immediately, and it reads the game for what depends on several states, such as the kind of
// lock. The tests then read sprite names, visibility and stack positions, and the colour of the
// background sprite that the view tints.
class FieldStatusViewTest : public TableViewFixture {
 protected:
  FieldStatusViewTest() {
    bg = uibuild::SpriteChild(*uiRootObject, "Bg", "table", "table_bg", 640, 1136, 0);
    bg->SetColor(engine::Color::FromBytes(40, 120, 72));
    // The view gets the background from outside, because a revolution recolours the whole table
    // and not only the panel.
    view = &FieldStatusView::Build(*Object::Create("Status", uiRootObject), bg);
    Frames(1);
  }
  // Replaces the whole set of states. Nothing on screen changes until a view method is called, so
  // this comes first.
  void Set(std::initializer_list<FS> statuses) { game.fieldStatus = statuses; }
  static bool Shown(const engine::Ref<engine::ui::Sprite>& s) { return s->object().activeSelf(); }
  static float EntryY(const engine::Ref<engine::ui::Sprite>& s) {
    // The mark sits in a parent entry, and it is the entry that moves when the stack is laid out.
    return s->object().parent()->localPosition().y;
  }

  DfGame game;
  engine::ui::Sprite* bg;
  FieldStatusView* view;
};

TEST_F(FieldStatusViewTest, StartsCleared) {
  for (auto* mark : {&view->jback, &view->kakumei, &view->shibari, &view->reverse, &view->_666}) {
    EXPECT_FALSE(Shown(*mark));
  }
  EXPECT_FALSE(view->suitS->activeSelf());
}

// The suit row hides the club, so the heart takes the second place at 40 instead of the third at
// 80. The second lock is announced alone, but the game holds both, which selects the combined
// picture.
TEST_F(FieldStatusViewTest, ASuitLockShowsItsSuitsCentredAndANumberLockTurnsItIntoBoth) {
  Set({FS::SHIBARI_SUIT});
  game.shibariSuit = {DfCard::Suit::SPADE, DfCard::Suit::HEART, DfCard::Suit::DIAMOND};
  view->Active(FS::SHIBARI_SUIT, game, true, true);
  EXPECT_EQ(view->shibari->spriteName(), "shibari");
  EXPECT_TRUE(view->suitS->activeSelf());
  EXPECT_FALSE(view->suitC->activeSelf());
  EXPECT_TRUE(view->suitH->activeSelf());
  EXPECT_FLOAT_EQ(view->suitsGridT->localPosition().x, -40);  // 40 × (3 − 1) × −0.5
  EXPECT_FLOAT_EQ(view->suitsGridT->localPosition().y, view->suitsGridY);
  EXPECT_FLOAT_EQ(view->suitH->localPosition().x, 40);  // laid out by the grid, hidden skipped
  Set({FS::SHIBARI_SUIT, FS::SHIBARI_NUMBER});
  view->Active(FS::SHIBARI_NUMBER, game, true, true);
  EXPECT_EQ(view->shibari->spriteName(), "gekishiba");
}

TEST_F(FieldStatusViewTest, ANumberLockAloneIsTheNumberLockMark) {
  Set({FS::SHIBARI_NUMBER});
  view->Active(FS::SHIBARI_NUMBER, game, true, false);
  EXPECT_EQ(view->shibari->spriteName(), "kazushiba");
  EXPECT_TRUE(Shown(view->shibari));
}

// The revolution and the plain lock take 42 each, which puts the last mark at -84. The suit row
// makes the lock 84 high, so the last mark moves to -126. Hiding the revolution lifts the lock to
// 0.
TEST_F(FieldStatusViewTest, ShownMarksStackWithoutGaps) {
  Set({FS::KAKUMEI, FS::SHIBARI_NUMBER, FS::REVERSE});
  view->Active(FS::KAKUMEI, game, true, true);
  view->Active(FS::SHIBARI_NUMBER, game, true, true);
  view->Active(FS::REVERSE, game, true, true);
  EXPECT_FLOAT_EQ(EntryY(view->kakumei), 0);
  EXPECT_FLOAT_EQ(EntryY(view->shibari), -42);
  EXPECT_FLOAT_EQ(EntryY(view->reverse), -84);  // the lock without suits takes 42
  game.shibariSuit = {DfCard::Suit::CLUB};
  Set({FS::KAKUMEI, FS::SHIBARI_NUMBER, FS::REVERSE, FS::SHIBARI_SUIT});
  view->Active(FS::SHIBARI_SUIT, game, true, true);
  EXPECT_FLOAT_EQ(EntryY(view->reverse), -42 - 84);  // with its suit row it takes its own height
  view->Active(FS::KAKUMEI, game, false, true);
  EXPECT_FLOAT_EQ(EntryY(view->shibari), 0);
}

TEST_F(FieldStatusViewTest, JBackAndJReturnShareOneMark) {
  Set({FS::JBACK});
  view->Active(FS::JBACK, game, true, true);
  EXPECT_EQ(view->jback->spriteName(), "jback");
  // The game still holds only JBACK here, so the picture follows the state passed in and not the
  // set.
  view->Active(FS::JRETURN, game, true, true);
  EXPECT_EQ(view->jback->spriteName(), "jreturn");
}

TEST_F(FieldStatusViewTest, ClearOnTurnKeepsAHoldingJBackAndDropsTheLocksWithoutRestacking) {
  Set({FS::JBACK, FS::SHIBARI_SUIT, FS::REVERSE});
  game.shibariSuit = {DfCard::Suit::CLUB};
  view->Active(FS::SHIBARI_SUIT, game, true, true);
  view->Active(FS::JBACK, game, true, true);
  view->Active(FS::REVERSE, game, true, true);
  const float reverseY = EntryY(view->reverse);
  // The game is changed before the clear, because ClearOnTurn reads it to decide whether the JBACK
  // mark stays.
  Set({FS::JBACK, FS::REVERSE});
  view->ClearOnTurn(game);
  EXPECT_TRUE(Shown(view->jback));
  EXPECT_FALSE(Shown(view->shibari));
  EXPECT_FALSE(view->suitC->activeSelf());
  // The hidden lock leaves its gap for now: the mark below keeps its old height.
  EXPECT_FLOAT_EQ(EntryY(view->reverse), reverseY);
  Set({FS::REVERSE});
  view->ClearOnTurn(game);
  EXPECT_FALSE(Shown(view->jback));
}

TEST_F(FieldStatusViewTest, StatesWithoutAMarkChangeNothing) {
  for (FS status : {FS::KAKUMEI_GAESHI, FS::_4TOME, FS::SKIP_, FS::_999_GAESHI, FS::ONLY_333}) {
    view->Active(status, game, true, false);
  }
  for (auto* mark : {&view->jback, &view->kakumei, &view->shibari, &view->reverse, &view->_666}) {
    EXPECT_FALSE(Shown(*mark));
  }
  // The missing tween shows that these states, KAKUMEI_GAESHI among them, do not touch the
  // background either.
  EXPECT_EQ(bg->object().GetComponent<engine::ui::ColorTween>(), nullptr);
}

TEST_F(FieldStatusViewTest, ARevolutionTurnsTheBackgroundRedOverHalfASecondAndBack) {
  // Kept before the change, as the return trip has to end on this colour.
  const engine::Color normal = bg->color();
  Set({FS::KAKUMEI});
  view->Active(FS::KAKUMEI, game, true, false);
  // Fifteen frames are half a second, exactly the length of the colour change.
  Frames(15);
  EXPECT_FLOAT_EQ(bg->color().r, 1);
  EXPECT_FLOAT_EQ(bg->color().g, 0);
  view->ChangeBgColor(false);
  Frames(15);
  EXPECT_NEAR(bg->color().g, normal.g, 1e-4);
}

// For a resumed game one call reads the whole set, with no call to Active for each state. The
// marks are there at once, while the background still needs its half second to turn red.
TEST_F(FieldStatusViewTest, OnLoadShowsEveryStateAtOnceAndTheRevolutionColour) {
  Set({FS::KAKUMEI, FS::_666, FS::JBACK});
  view->OnLoad(game);
  EXPECT_TRUE(Shown(view->kakumei));
  EXPECT_TRUE(Shown(view->_666));
  EXPECT_TRUE(Shown(view->jback));
  EXPECT_FLOAT_EQ(view->kakumei->object().localScale().x, 1);  // no appear animation
  Frames(15);
  EXPECT_FLOAT_EQ(bg->color().r, 1);
}

}  // namespace
}  // namespace daifugo::testing
