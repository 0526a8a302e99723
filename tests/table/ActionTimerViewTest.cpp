// The time bank gauge: green and red labels, fills and circles, the swap of the two parts at
// 5 s (animated when shown, at once when hidden, always at once on the way back), the refill
// and its fade-out, a new input during a refill, the unlimited-time circle, and the table's
// button widget and spectator panel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FakeMember.h"
#include "TableViewFixture.h"
#include "engine/ui/Button.h"
#include "foundation/ui/UiBuild.h"
#include "services/AbsentGameServer.h"
#include "services/GameServer.h"
#include "services/ScopedService.h"
#include "table/ActionTimerView.h"
#include "table/ActionTimerViewInfinity.h"
#include "table/AudiencesInfo.h"
#include "table/ButtonInGame.h"

namespace daifugo::testing {
namespace {

using engine::Object;

class ActionTimerViewTest : public TableViewFixture {
 protected:
  ActionTimerViewTest() {
    gauge = &ActionTimerView::Build(*Object::Create("Gauge", uiRootObject));
    // The green part stands for these 20 s and the red part for the last 5, so a full gauge is at
    // 25.
    gauge->timeAddMax = 20;
  }
  // Counts the circles that are switched on. Inside the last five seconds there is one for each
  // second left, a started second included.
  int RedCircles() const {
    int n = 0;
    for (const auto& c : gauge->circlesRed) n += c->activeSelf() ? 1 : 0;
    return n;
  }
  float Alpha() const { return gauge->object().GetComponent<engine::ui::Widget>()->alpha(); }

  ActionTimerView* gauge;
};

TEST_F(ActionTimerViewTest, StartsHiddenInTheNormalLayout) {
  EXPECT_FALSE(gauge->object().activeSelf());
  EXPECT_FALSE(gauge->modeRed);
  // The upper and the lower resting place mirror each other around the middle, so the two parts
  // can swap without changing their distance from it.
  EXPECT_FLOAT_EQ(gauge->positionLeftDown.y, -gauge->positionLeftUp.y);
  EXPECT_FLOAT_EQ(gauge->tRedCircle->localScale().x, 0.3f);
}

TEST_F(ActionTimerViewTest, LabelsFillsAndCirclesAboveAndInsideTheLastFiveSeconds) {
  struct Case {
    float t;
    const char* green;
    const char* red;
    float fill;
    int circles;
  };
  // Green shows the time above 5 s and red the rest, both rounded up. At 12.5 s that is 7.5, shown
  // as 8 with a fill of 7.5 / 20, and red stays at 5. At 4.2 s green is 0 and red shows 5 with
  // five circles. The circles appear only below the 5 s mark, so at 12.5 s there are none.
  const Case cases[] = {{25, "20", "5", 1, 0},  {12.5f, "8", "5", 7.5f / 20, 0},
                        {4.2f, "0", "5", 0, 5}, {3, "0", "3", 0, 3},
                        {0.1f, "0", "1", 0, 1}, {0, "0", "0", 0, 0}};
  gauge->SetVisible(true);
  for (const Case& c : cases) {
    gauge->SetTime(c.t);
    EXPECT_EQ(gauge->labelGreen->text(), c.green) << c.t;
    EXPECT_EQ(gauge->labelRed->text(), c.red) << c.t;
    EXPECT_NEAR(gauge->circleGreen->fillAmount, c.fill, 1e-5) << c.t;
    EXPECT_EQ(RedCircles(), c.circles) << c.t;
  }
}

TEST_F(ActionTimerViewTest, CrossingIntoRedMovesThePartsOverASecondWhenShown) {
  gauge->SetVisible(true);
  gauge->SetTime(8);
  // The swap starts when the time crosses 5 s, so a value above it has to be set first.
  gauge->SetTime(4.9f);
  EXPECT_TRUE(gauge->modeRed);
  EXPECT_EQ(gauge->tweensModeRed.size(), 6u);
  // Thirty frames make a second here. The tweens must still run after 15 frames, half way, and be
  // done after 31.
  Frames(15);
  EXPECT_TRUE(AnyRunning(gauge->tweensModeRed));
  Frames(16);
  EXPECT_FALSE(AnyRunning(gauge->tweensModeRed));
  EXPECT_NEAR(gauge->tRedRoot->localPosition().x, gauge->positionCenter.x, 0.2f);
  EXPECT_NEAR(gauge->tGreenRoot->localPosition().y, gauge->positionLeftDown.y, 0.2f);
  EXPECT_NEAR(gauge->tGreenCircle->localScale().x, 0.3f, 0.01f);
  // Back above 5 s the normal layout comes at once.
  gauge->SetTime(20);
  // The list has to be emptied, since a tween left running would go on pulling the parts towards
  // the red layout.
  EXPECT_TRUE(gauge->tweensModeRed.empty());
  EXPECT_FLOAT_EQ(gauge->tRedRoot->localPosition().x, gauge->positionLeftUp.x);
  EXPECT_FLOAT_EQ(gauge->tGreenCircle->localScale().x, 1);
}

TEST_F(ActionTimerViewTest, AHiddenGaugeJumpsToTheRedLayout) {
  // The gauge was never made visible, so nobody would see an animation and the parts are placed at
  // once, with no tweens created.
  gauge->SetTime(3);
  EXPECT_TRUE(gauge->tweensModeRed.empty());
  EXPECT_FLOAT_EQ(gauge->tRedRoot->localPosition().x, gauge->positionCenter.x);
  EXPECT_FLOAT_EQ(gauge->tRedText->localScale().x, 1);
}

TEST_F(ActionTimerViewTest, ARefillFadesInFillsOverASecondAndFadesOutAfterOneAndAHalf) {
  // The refill ends at 25, which is why the green label reads 20 once the filling is over.
  gauge->SetTimeWithAnimeReset(25, 5);
  EXPECT_TRUE(gauge->object().activeSelf());
  EXPECT_TRUE(gauge->animeReset);
  Frames(4);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  Frames(15);  // half way through the fill
  EXPECT_GT(gauge->circleGreen->fillAmount, 0.3f);
  EXPECT_LT(gauge->circleGreen->fillAmount, 0.7f);
  // The red circles belong to a countdown in its last five seconds and must stay off while the
  // gauge fills.
  EXPECT_EQ(RedCircles(), 0);
  FramesUntil([&] { return !gauge->filling(); });
  EXPECT_EQ(gauge->labelGreen->text(), "20");
  // FramesUntil gives the number of frames it took. More than 10 between the end of the fill and
  // the hiding show that the full gauge can be seen for a moment before it goes.
  const int rest = FramesUntil([&] { return !gauge->object().activeSelf(); });
  EXPECT_GT(rest, 10);
  EXPECT_FALSE(gauge->animeReset);
}

TEST_F(ActionTimerViewTest, ANewInputDuringARefillKeepsTheGaugeShown) {
  gauge->SetTimeWithAnimeReset(25, 5);
  Frames(10);
  // Must cancel the fade-out that is still to come as well as the fill. The 60 frames below are
  // two seconds, past the second and a half after which the refill would hide the gauge.
  gauge->StopAnime();
  gauge->SetTime(25);
  Frames(60);
  EXPECT_TRUE(gauge->object().activeSelf());
  EXPECT_FALSE(gauge->filling());
}

TEST_F(ActionTimerViewTest, NothingHappensWhileSwitchedOff) {
  // Switched off, the gauge ignores both calls below. A time of 3 would otherwise put it in the
  // red layout.
  gauge->SetEnabled(false);
  gauge->SetVisible(true);
  gauge->SetTime(3);
  EXPECT_FALSE(gauge->object().activeSelf());
  EXPECT_FALSE(gauge->modeRed);
}

TEST_F(ActionTimerViewTest, TheUnlimitedCircleFillsOneColourEveryTenSeconds) {
  auto& circle = ActionTimerViewInfinity::Build(*Object::Create("Infinity", uiRootObject));
  struct Case {
    float dt;
    const char* top;
    const char* under;
    float fill;
  };
  // The steps add up to 5, 15, 25 and 35 s, so each case lands half way through a ten-second
  // colour. The sprite underneath is the one that was on top before, and with three sprites the
  // fourth case looks like the first.
  const Case cases[] = {{5, "time_gauge_circle03", "time_gauge_circle02", 0.5f},
                        {10, "time_gauge_circle", "time_gauge_circle03", 0.5f},
                        {10, "time_gauge_circle02", "time_gauge_circle", 0.5f},
                        {10, "time_gauge_circle03", "time_gauge_circle02", 0.5f}};
  for (const Case& c : cases) {
    circle.Step(c.dt);
    EXPECT_EQ(circle.circleTop->spriteName(), c.top);
    EXPECT_EQ(circle.circleUnder->spriteName(), c.under);
    EXPECT_NEAR(circle.circleTop->fillAmount, c.fill, 1e-4);
  }
  circle.SetVisible(true);
  Frames(30);  // one second of frames
  // The time wraps after three colours, which is 30 s: 35 has become 5, and one second of frames
  // makes it 6. Showing the circle does not start it again.
  EXPECT_NEAR(circle.time, 6, 0.05f);
}

// ---- table buttons and the spectator panel ----

TEST_F(ActionTimerViewTest, AButtonInGameTintsItsLabelAndShowingEnablesIt) {
  engine::ui::Button* b =
      uibuild::ButtonChild(*uiRootObject, "Ready", "button_green", "", 200, 80, 5, 0, 0, nullptr);
  // The label is made before the ButtonInGame is added, so that it is among the two widgets the
  // component holds and gets tinted with the button.
  engine::ui::Label* text = uibuild::LabelChild(b->object(), "Text", "準備OK", 30, 180, 60, 6);
  auto* button = b->object().AddComponent<ButtonInGame>();
  ASSERT_EQ(button->widgets.size(), 2u);
  button->SetEnabled(false);
  EXPECT_FALSE(b->isEnabled());
  EXPECT_EQ(text->color(), b->disabledColor);
  // Hiding and showing has to bring the button back enabled although it was disabled before, so a
  // button that must appear disabled needs SetEnabled(false) after it is shown.
  button->SetActive(false);
  button->SetActive(true);
  EXPECT_TRUE(b->object().activeSelf());
  EXPECT_TRUE(b->isEnabled());
  EXPECT_EQ(text->color(), b->defaultColor);
  auto* plain = Object::Create("Plain", uiRootObject)->AddComponent<ButtonInGame>();
  plain->SetEnabled(false);  // no button: nothing
  EXPECT_TRUE(plain->widgets.empty());
}

TEST_F(ActionTimerViewTest, TheSpectatorPanelCountsAndShowsIconsAndFollowsTheRoster) {
  FakeOnline online;
  // The fake has to be installed before the panel is built, because the panel takes its spectators
  // and the roster event from it.
  services::ScopedService<services::OnlinePlay> scoped(online);
  FakeMember watcher{9, "見る人", -1};
  AudiencesInfo& panel = AudiencesInfo::Build(*Object::Create("Audiences", uiRootObject), 4);
  Frames(1);
  EXPECT_FALSE(panel.object().activeSelf());
  online.audiences = {&watcher};
  // The event only tells the panel to read the list again, so the list has to be changed before it
  // is raised.
  online.roster.Raise();
  EXPECT_TRUE(panel.object().activeSelf());
  EXPECT_EQ(panel.label->text(), "観戦\r\n1人");
  EXPECT_TRUE(panel.icons[0]->object().activeSelf());
  EXPECT_TRUE(panel.icons[0]->texture());
  // One spectator fills slot 0, so the other three of the four slots must stay hidden.
  for (int i = 1; i < 4; ++i)
    EXPECT_FALSE(panel.icons[static_cast<std::size_t>(i)]->object().activeSelf());
  online.audiences.clear();
  online.roster.Raise();
  EXPECT_FALSE(panel.object().activeSelf());
  Object::Destroy(&panel.object());
  Frames(1);
  // Would call into the destroyed panel if its handler were still attached to the event, which
  // outlives it.
  online.roster.Raise();  // unsubscribed
}

// An icon cache that answers nothing at once and keeps the late answers for the test.
class LateIcons : public services::AbsentGameServer {
 public:
  Icon GetIcon(const std::string& uniqueId, std::function<void(Icon)> onUpdate) override {
    (void)uniqueId;
    // Callbacks are kept in the order of the requests, so with one request per slot the first two
    // entries belong to slots 0 and 1.
    updates.push_back(std::move(onUpdate));
    // A null icon means that there is none yet, which makes the panel show its default icon until
    // the callback comes.
    return nullptr;
  }
  std::vector<std::function<void(Icon)>> updates;
};

TEST_F(ActionTimerViewTest, ALateIconReachesOnlyASlotThatIsStillShown) {
  FakeOnline online;
  LateIcons icons;
  services::ScopedService<services::OnlinePlay> scopedOnline(online);
  services::ScopedService<services::GameServer> scopedServer(icons);
  FakeMember first{9, "一", -1}, second{10, "二", -1};
  online.audiences = {&first, &second};
  AudiencesInfo& panel = AudiencesInfo::Build(*Object::Create("Audiences", uiRootObject), 2);
  Frames(1);
  // One request for each spectator shown. The count is asserted because the test calls both
  // entries by index later.
  ASSERT_EQ(icons.updates.size(), 2u);
  const auto fallback = panel.icons[1]->texture();  // the default icon until the fetch ends
  EXPECT_TRUE(fallback);
  online.audiences = {&first};
  online.roster.Raise();  // the second spectator left: the slot is hidden and cleared
  auto fetched = std::make_shared<engine::Texture>(4, 4);
  // The answer to slot 1 comes after its spectator has left. It must be dropped, or a stale face
  // would be waiting there when the slot is next used.
  icons.updates[1](fetched);
  EXPECT_FALSE(panel.icons[1]->texture());
  // The first spectator stayed through the change of the roster, so the answer to the early
  // request still has to reach slot 0.
  icons.updates[0](fetched);
  EXPECT_EQ(panel.icons[0]->texture(), fetched);
}

}  // namespace
}  // namespace daifugo::testing
