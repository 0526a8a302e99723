// The hand view's fan: places and tilts, the automatic width, offsets, sorting and shuffling,
// resting cards left alone, and taking a meld's cards out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TableViewFixture.h"
#include "engine/Templates.h"
#include "table/CardSprite.h"
#include "table/TableTemplates.h"
#include "table/TefudaView.h"

namespace daifugo::testing {
namespace {

using engine::Object;

class TefudaViewTest : public TableViewFixture {
 protected:
  TefudaViewTest() {
    TableTemplates::EnsureRegistered();
    // The hand is built without a table, so a test sees only what the layout itself does.
    hand = Object::Create("Hand", uiRootObject)->AddComponent<TefudaView>();
  }

  // Cards of the first `n` ids, dealt into the hand in id order.
  void Deal(int n) {
    for (int i = 0; i < n; ++i) {
      // The sprites become children of the hand, so the positions read below are in the hand's own
      // space.
      auto* sp = engine::Templates::Instantiate<CardSprite>(CardSprite::kTemplate, &hand->object());
      sp->SetCard(DfCard::cache[static_cast<std::size_t>(i)]);
      hand->cards().push_back(sp);
    }
  }
  // Counts by the present order in the hand, which sorting, shuffling and removal change, and not
  // by card id.
  engine::Object& At(int i) { return hand->cards()[static_cast<std::size_t>(i)]->object(); }
  float X(int i) { return At(i).localPosition().x; }
  float Y(int i) { return At(i).localPosition().y; }
  float Angle(int i) { return At(i).localEulerAngles().z; }
  // Height on a circle of radius 500 whose top is at y = 0. At x = 190 this is √(250000 − 36100) −
  // 500, about −37.5, so the outer cards hang lower.
  static float ArcY(float x) { return std::sqrt(500.0f * 500 - x * x) - 500; }

  TefudaView* hand;
};

TEST_F(TefudaViewTest, OneCardSitsAtTheCentreUpright) {
  Deal(1);
  // Moved away first, so the zeros below come from the layout and not from the starting place.
  At(0).SetLocalPosition({30, 40, 0});
  hand->ResetPosition(true);
  EXPECT_FLOAT_EQ(X(0), 0);
  EXPECT_FLOAT_EQ(Y(0), 0);
  EXPECT_FLOAT_EQ(Angle(0), 0);
}

// The span of 380 is divided into 12 gaps of about 31.7, and the fan of 30 degrees into steps of
// 2.5. The angle falls from left to right, and the depth rises with it so that each card covers
// its left neighbour.
TEST_F(TefudaViewTest, ThirteenCardsSpanTheWidestWidthAndLeanFifteenDegreesEachWay) {
  Deal(13);
  hand->ResetPosition(true);
  EXPECT_FLOAT_EQ(X(0), -190);
  EXPECT_FLOAT_EQ(X(12), 190);
  EXPECT_NEAR(X(6), 0, 1e-4);
  EXPECT_FLOAT_EQ(Angle(0), 15);
  EXPECT_FLOAT_EQ(Angle(12), -15);
  EXPECT_NEAR(Angle(6), 0, 1e-4);
  EXPECT_NEAR(Y(0), ArcY(190), 1e-3);
  EXPECT_NEAR(Y(6), 0, 1e-3);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(hand->cards()[static_cast<std::size_t>(i)]->depth(), i);
}

// Below the limits the fan grows with the number of gaps, here two, and stays centred on zero.
TEST_F(TefudaViewTest, FewCardsKeepTheWidestPitchAndAnglePitch) {
  Deal(3);
  hand->ResetPosition(true);
  EXPECT_FLOAT_EQ(X(0), -104);  // span = 104 × 2
  EXPECT_FLOAT_EQ(X(2), 104);
  EXPECT_FLOAT_EQ(Angle(0), 6);  // fan = 6 × 2
  EXPECT_FLOAT_EQ(Angle(2), -6);
}

TEST_F(TefudaViewTest, AutomaticWidthShrinksTheViewWhenTheNarrowestPitchDoesNotFit) {
  hand->object().SetLocalScale({0.8f, 0.8f, 1});
  hand->scaleDefult = hand->object().localScale();
  // With 27 cards there are 26 gaps, which need 260 at the narrowest pitch of 10. Only 200 are
  // allowed, so the whole view is scaled by 200/260 while the cards keep their ±130 in local
  // space.
  Deal(27);
  hand->tefudaWidthMaxAuto = true;
  hand->tefudaWidthMax = 200;
  hand->ResetPosition(true);
  EXPECT_NEAR(hand->object().localScale().x, 0.8f * 200 / 260, 1e-5);
  EXPECT_FLOAT_EQ(X(0), -130);
  EXPECT_FLOAT_EQ(X(26), 130);
  // Once the cards fit again the default scale comes back.
  hand->cards().resize(10);
  // Nine gaps need at least 90, which fits into 200. The scale is set afresh from the default and
  // not multiplied onto the shrunken one.
  hand->ResetPosition(true);
  EXPECT_FLOAT_EQ(hand->object().localScale().x, 0.8f);
}

TEST_F(TefudaViewTest, AutomaticWidthAtStartComesFromTheScreenWidth) {
  hand->object().SetLocalScale({0.5f, 0.5f, 1});
  // Set before the first frame, because the width is worked out when the component starts.
  hand->tefudaWidthMaxAuto = true;
  Frames(1);
  // The margin of 100 comes off the screen width, and the rest is divided by the scale: 540 / 0.5
  // = 1080 local units, which show as 540 on screen.
  EXPECT_FLOAT_EQ(hand->tefudaWidthMax, (640 - 100) / 0.5f);
}

TEST_F(TefudaViewTest, AShortOffsetListShiftsOnlyTheFirstCards) {
  Deal(3);
  // Offsets are added to the place on the arc. The middle card lies at x = 0, so its offset of 5
  // is its whole position, and the third card has no entry and stays put.
  const TefudaView::Offsets offsets = {{0, 30}, {5, 0}};
  hand->ResetPosition(true, &offsets);
  EXPECT_NEAR(Y(0), ArcY(-104) + 30, 1e-3);
  EXPECT_NEAR(X(1), 5, 1e-4);
  EXPECT_FLOAT_EQ(X(2), 104);
  EXPECT_NEAR(Y(2), ArcY(104), 1e-3);
}

TEST_F(TefudaViewTest, AnimatedLayoutMovesOverFourTenthsAndLeavesRestingCardsAlone) {
  Deal(5);
  hand->ResetPosition(false);
  CardSprite* first = hand->cards()[0].get();
  EXPECT_TRUE(first->tween->isRunning());
  EXPECT_FLOAT_EQ(first->tween->Duration(), 0.4f);
  // The cards must have arrived before the second layout, since only a card already at its place
  // may be left without a tween.
  FramesUntil([&] { return !first->tween->isRunning(); });
  hand->ResetPosition(false);
  for (const auto& card : hand->cards()) EXPECT_FALSE(card->tween->isRunning());
}

TEST_F(TefudaViewTest, AnUnshuffledHandIsSortedAtEveryLayout) {
  Deal(6);
  // Starting from the reverse order, the layout has to move each card to pass.
  std::reverse(hand->cards().begin(), hand->cards().end());
  hand->shuffle = false;
  hand->ResetPosition(true);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(hand->cards()[static_cast<std::size_t>(i)]->card()->id, i);
}

TEST_F(TefudaViewTest, ShuffleIsAPermutationThatMovesCards) {
  Deal(13);
  hand->Shuffle();
  std::vector<int> ids;
  for (const auto& card : hand->cards()) ids.push_back(card->card()->id);
  std::vector<int> sorted = ids;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 13; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
  // The fixture seeds the random source, so this check cannot fail by a chance shuffle that
  // happens to be sorted.
  EXPECT_FALSE(std::is_sorted(ids.begin(), ids.end()));
}

TEST_F(TefudaViewTest, RemoveTakesTheMeldOutAndRaisesOnRemoveOnlyWhenItFoundCards) {
  Deal(5);
  hand->ResetPosition(true);
  int raised = 0;
  hand->onRemove += [&] { ++raised; };
  DfMeld absent;
  // The hand holds the ids 0 to 4, which end at S04, so D13 is not in it.
  absent.addCard(DfCard::D13);
  EXPECT_TRUE(hand->Remove(absent).empty());
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(hand->cards().size(), 5u);
  // A removal that finds nothing must not lay the hand out again, or the cards would start moving
  // for no reason.
  for (const auto& card : hand->cards()) EXPECT_FALSE(card->tween->isRunning());

  DfMeld pair;
  pair.addCard(DfCard::cache[1]);
  pair.addCard(DfCard::cache[3]);
  const std::vector<CardSprite*> removed = hand->Remove(pair);
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0]->card(), DfCard::cache[1]);
  EXPECT_EQ(raised, 1);
  ASSERT_EQ(hand->cards().size(), 3u);
  // Ids 0, 2 and 4 remain and close up, so index 1 now holds id 2.
  EXPECT_EQ(hand->cards()[1]->card(), DfCard::cache[2]);
  EXPECT_TRUE(hand->cards()[0]->tween->isRunning());  // re-laid with animation
}

TEST_F(TefudaViewTest, ADestroyedCardLeavesTheHandAtTheNextLayout) {
  Deal(3);
  // The hand is not told about the destruction. It drops the dead entry during the next layout,
  // before it spaces the rest: two cards give one gap of 104, hence ±52.
  Object::Destroy(&At(1));
  hand->ResetPosition(true);
  EXPECT_EQ(hand->cards().size(), 2u);
  EXPECT_FLOAT_EQ(X(1), 52);
}

}  // namespace
}  // namespace daifugo::testing
