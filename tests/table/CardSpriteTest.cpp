// The card sprite: face names, face and back, the dark tint, the short-way turn, and the swap,
// 7-pass and cataclysm flights with the face state they restore at their end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "TableViewFixture.h"
#include "engine/Templates.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/ColorTween.h"
#include "table/CardSprite.h"
#include "table/TableTemplates.h"

namespace daifugo::testing {
namespace {

using engine::Object;

// Follows one card object through its states: which face it shows, how it is tinted, and how its
// single tween carries it between hands. The card, the reverse flag and the drawn sprite are
// separate, so the tests check them separately. Swap, Watashi and Tenpen mark the card as swaping
// while they run and settle its face when they end, so the tests step frames until the tween stops
// before they check the final state.
class CardSpriteTest : public TableViewFixture {
 protected:
  CardSpriteTest() { TableTemplates::EnsureRegistered(); }

  // The order matters: SetCard draws the face whatever the flag says, so SetReverse has to come
  // after it for the back to show.
  CardSprite* MakeCard(Object* parent, const DfCard* card, bool reverse, float x = 0) {
    auto* sp = engine::Templates::Instantiate<CardSprite>(CardSprite::kTemplate, parent);
    sp->SetCard(card);
    sp->SetReverse(reverse);
    sp->object().SetLocalPosition({x, 0, 0});
    return sp;
  }
  // Frames until the card's flight or move has ended.
  int Settle(CardSprite* sp) {
    return FramesUntil([sp] { return !sp->tween->isRunning(); });
  }

  Object* handA = Object::Create("HandA", uiRootObject);
  Object* handB = Object::Create("HandB", uiRootObject);
};

// The face is padded to two digits, so 3 gives "S03". Both jokers share the one name "JK" and
// therefore one picture.
TEST(CardSpriteNameTest, SuitLetterAndTwoDigitFace) {
  struct Case {
    const DfCard* card;
    const char* name;
  };
  const Case cases[] = {{DfCard::S03, "S03"}, {DfCard::C10, "C10"}, {DfCard::H01, "H01"},
                        {DfCard::D02, "D02"}, {DfCard::S13, "S13"}, {DfCard::C11, "C11"},
                        {DfCard::JK1, "JK"},  {DfCard::JK2, "JK"}};
  for (const Case& c : cases) EXPECT_EQ(CardSprite::CardToSpName(c.card), c.name);
}

TEST_F(CardSpriteTest, EveryCardHasItsFaceInTheAtlas) {
  CardSprite* sp = MakeCard(handA, DfCard::S01, false);
  // Runs over the whole card cache, so a name without a picture in the atlas fails with the card
  // it belongs to.
  for (const DfCard* card : DfCard::cache) {
    sp->SetCard(card);
    EXPECT_NE(sp->sprite->currentSprite(), nullptr) << card->ToString();
  }
  sp->SetReverse(true);
  EXPECT_EQ(sp->sprite->spriteName(), "card_reverse");
  EXPECT_NE(sp->sprite->currentSprite(), nullptr);
}

TEST_F(CardSpriteTest, CardShowsTheFaceUntilReverseIsWrittenAndStartsUntouchable) {
  CardSprite* sp = MakeCard(handA, DfCard::H05, true);
  EXPECT_EQ(sp->sprite->spriteName(), "card_reverse");
  sp->SetCard(DfCard::D07);
  EXPECT_EQ(sp->sprite->spriteName(), "D07");
  EXPECT_TRUE(sp->reverse());  // the flag stays; the caller writes it again for the back
  // Cleared by hand so that the write on the next line can be seen to set it.
  sp->changedReverse = false;
  sp->SetReverse(false);
  EXPECT_TRUE(sp->changedReverse);
  Frames(1);
  EXPECT_FALSE(sp->object().GetComponent<engine::ui::BoxCollider>()->enabled());
  EXPECT_EQ(sp->sprite->color(), engine::Color::White());
}

TEST_F(CardSpriteTest, DarkTintsOverAThirdOfASecondAndTheSameValueStartsNothing) {
  CardSprite* sp = MakeCard(handA, DfCard::S04, false);
  Frames(1);
  // A new card is already light, so this asks for no change and must not even add a tween
  // component.
  sp->SetDark(false);
  EXPECT_EQ(sp->object().GetComponent<engine::ui::ColorTween>(), nullptr);
  sp->SetDark(true);
  auto* colour = sp->object().GetComponent<engine::ui::ColorTween>();
  ASSERT_NE(colour, nullptr);
  EXPECT_FLOAT_EQ(colour->duration, 0.3f);
  // Ten frames are a third of a second at 30 frames a second, just past the 0.3 second tint.
  Frames(10);
  EXPECT_NEAR(sp->sprite->color().r, 0.7f, 1e-4);
  EXPECT_FLOAT_EQ(sp->sprite->color().a, 1.0f);
}

TEST_F(CardSpriteTest, MoveAndRollTurnsTheShortWayAndNormalisesTheEnd) {
  struct Case {
    float from, to, end;
  };
  // From 170 to -170 is a turn of 20 degrees across 180, not 340 back through zero. From 10 to 350
  // is 20 degrees the other way, and the end is stored as -10.
  const Case cases[] = {{170, -170, -170}, {-170, 170, 170}, {10, 350, -10}, {0, 90, 90}};
  for (const Case& c : cases) {
    CardSprite* sp = MakeCard(handA, DfCard::S05, false);
    sp->object().SetLocalEulerAngles({0, 0, c.from});
    sp->MoveAndRoll(10, 20, 0, c.to, 0.4f, 0);
    float widest = 0;
    while (sp->tween->isRunning()) {
      Frames(1);
      // The raw difference jumps by 360 when the angle wraps, so it is folded into 0 to 180: from
      // 170 to -175 is 345 raw and 15 folded. A turn the long way would pass 180 and break the
      // bound of 90 below.
      float turned = std::fmod(std::fabs(sp->object().localEulerAngles().z - c.from), 360.0f);
      widest = std::max(widest, std::min(turned, 360 - turned));
    }
    EXPECT_LE(widest, 90.01f) << c.from << " -> " << c.to;
    EXPECT_NEAR(sp->object().localEulerAngles().z, c.end, 0.1f) << c.from << " -> " << c.to;
    EXPECT_NEAR(sp->object().localPosition().y, 20, 0.05f);
  }
}

TEST_F(CardSpriteTest, SwapFliesFaceUpWhenEitherIsFaceUpAndRestoresEachSide) {
  CardSprite* user = MakeCard(handA, DfCard::S03, false, -50);
  CardSprite* other = MakeCard(handB, DfCard::H09, true, 70);
  // The hands lie 400 apart, so the position checked below can tell which hand a flight starts
  // from.
  handB->SetLocalPosition({0, 400, 0});
  TweenList tweens;
  // The cards change owner at once, while each sprite stays in its hand and flies in from the
  // other's place. One tween per sprite goes into the list.
  user->Swap(*other, tweens);
  ASSERT_EQ(tweens.size(), 2u);
  EXPECT_EQ(user->card(), DfCard::H09);
  EXPECT_EQ(other->card(), DfCard::S03);
  EXPECT_FALSE(user->reverse());
  EXPECT_FALSE(other->reverse());  // face up in flight: only two backs fly as backs
  EXPECT_NEAR(other->object().position().y, 0, 0.01f);  // starts where the user's card was
  Frames(3);
  // A layout in flight is ignored and returns the flight.
  EXPECT_EQ(&user->MoveAndRoll(0, 0, 0, 0, 0.4f, 0), user->tween);
  EXPECT_TRUE(AnyRunning(tweens));
  FramesUntil([&] { return !AnyRunning(tweens); });
  EXPECT_FALSE(user->reverse());
  // The back returns to the side that had it before the swap: the reverse state belongs to the
  // place in the hand, not to the card that moved.
  EXPECT_TRUE(other->reverse());
  EXPECT_FALSE(user->swaping);
  EXPECT_NEAR(user->object().localPosition().x, -50, 0.5f);  // the easing ends a hair short
  EXPECT_NEAR(other->object().localPosition().x, 70, 0.5f);
  EXPECT_EQ(user->sprite->spriteName(), "H09");
  EXPECT_EQ(other->sprite->spriteName(), "card_reverse");
}

// Both sides start as backs and would end as backs. The write in mid-flight wins for the first
// card, while the untouched one gets its back again.
TEST_F(CardSpriteTest, AFaceWrittenDuringAFlightIsKeptAtItsEnd) {
  CardSprite* a = MakeCard(handA, DfCard::S03, true);
  CardSprite* b = MakeCard(handB, DfCard::H09, true, 30);
  TweenList tweens;
  a->Swap(*b, tweens);
  Frames(2);
  a->SetReverse(false);
  FramesUntil([&] { return !AnyRunning(tweens); });
  EXPECT_FALSE(a->reverse());
  EXPECT_TRUE(b->reverse());
}

TEST_F(CardSpriteTest, WatashiFliesIntoTheTargetHandAndTakesItsFace) {
  // The hand is scaled and the target is turned and scaled within it, so the checks at the end
  // prove that the flight lands on the target's local values under the new parent.
  handB->SetLocalScale({0.5f, 0.5f, 1});
  CardSprite* mine = MakeCard(handA, DfCard::C08, false);
  CardSprite* target = MakeCard(handB, DfCard::D13, true, 40);
  target->object().SetLocalEulerAngles({0, 0, -12});
  target->object().SetLocalScale({2, 2, 1});
  MyTween& tw = mine->Watashi(*target);
  EXPECT_EQ(mine->object().parent(), handB);
  EXPECT_FLOAT_EQ(tw.Duration(), 0.4f);
  EXPECT_TRUE(mine->swaping);
  Settle(mine);
  EXPECT_NEAR(mine->object().localPosition().x, 40, 0.1f);
  EXPECT_NEAR(mine->object().localEulerAngles().z, -12, 0.1f);
  EXPECT_NEAR(mine->object().localScale().x, 2, 0.01f);
  EXPECT_TRUE(mine->reverse());
  EXPECT_FALSE(mine->swaping);
}

TEST_F(CardSpriteTest, TenpenReparentsWhenItsDelayRunsOutAndTurnsAtTheEnd) {
  CardSprite* sp = MakeCard(handA, DfCard::S09, false);
  sp->object().SetLocalScale({0.7f, 0.7f, 1});
  // Leaves a one second move running, so the next call has to take over a busy tween. Its duration
  // then reads 0.8.
  sp->MoveAndRoll(100, 0, 0, 0, 1, 0);
  MyTween& tw = sp->Tenpen(0.8f, 0.12f, handB, true);
  EXPECT_FLOAT_EQ(tw.Duration(), 0.8f);
  Frames(3);  // 0.1 s: still waiting
  EXPECT_EQ(sp->object().parent(), handA);
  // Five frames make about 0.17 seconds, past the delay of 0.12. The card now hangs under the
  // other hand at scale 1 instead of 0.7, but still shows its face.
  Frames(2);
  EXPECT_EQ(sp->object().parent(), handB);
  EXPECT_FLOAT_EQ(sp->object().localScale().x, 1);
  EXPECT_FALSE(sp->reverse());
  Settle(sp);
  EXPECT_TRUE(sp->reverse());
  EXPECT_FALSE(sp->swaping);
}

}  // namespace
}  // namespace daifugo::testing
