// The fitters on three screens (the design aspect, a common phone, a tall one), the banner
// offset, the scene title and the highlight overlay.
#include <gtest/gtest.h>

#include <string>

#include "TempDataFolder.h"
#include "UiFixture.h"
#include "engine/DataFolder.h"
#include "engine/SceneManager.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "foundation/storage/Config.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/AdjustLayout.h"
#include "foundation/ui/AdjustUIAnchor.h"
#include "foundation/ui/AdjustUIRoot.h"
#include "foundation/ui/DebugObject.h"
#include "foundation/ui/EditorObject.h"
#include "foundation/ui/FillBoxCollider.h"
#include "foundation/ui/FillWidget.h"
#include "foundation/ui/ScreenFitters.h"
#include "foundation/ui/UIButtonEffect.h"
#include "foundation/ui/UISceneTitle.h"
#include "foundation/ui/UISpriteAdd.h"
#include "services/AbsentAds.h"
#include "services/AbsentGameServer.h"
#include "services/AbsentOnlinePlay.h"
#include "services/Ads.h"
#include "services/GameServer.h"
#include "services/OnlinePlay.h"
#include "services/Services.h"

namespace daifugo::testing {
namespace {

using engine::Object;
using Side = engine::ui::Anchor::Side;

// One screen size with the results expected of it; the tall screen is the only one that gets a
// larger manual height and a bottom offset.
struct Screen {
  int w, h;
  bool tall;
  int manualHeight;    // after AdjustUIRoot, from 1136
  float bottomOffset;  // a bottom-centre anchor's relative y
};

// The size goes to the UI fixture's constructor, so the root is built for the screen under test
// before the body runs.
class FitterTest : public UiFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  FitterTest() : UiFixture(GetParam().w, GetParam().h) {}
};

TEST_P(FitterTest, RootAnchorsAndFillers) {
  const Screen s = GetParam();
  EXPECT_EQ(AdjustUIRoot::IsIPhoneXAspect(s.w, s.h), s.tall);
  Object* bgObject = Object::Create("Bg", uiRootObject);
  auto* bg = bgObject->AddComponent<engine::ui::Panel>();
  // The root is switched off while the component is added, so bgPanel is already set when
  // activation runs the fitting. The checks follow with no frame in between.
  uiRootObject->SetActive(false);
  uiRootObject->AddComponent<AdjustUIRoot>()->bgPanel = bg;
  uiRootObject->SetActive(true);
  EXPECT_EQ(uiRoot->manualHeight, s.manualHeight);
  // The extra HeaderAndFooter child under the background is expected on the tall screen only.
  EXPECT_EQ(bgObject->FindChild("HeaderAndFooter") != nullptr, s.tall);

  std::map<Side, engine::Vec2f> offsets;
  for (Side side : {Side::Bottom, Side::BottomLeft, Side::BottomRight, Side::Top}) {
    Object* o = Object::Create("Anchored", uiRootObject);
    // Same order as for the root: the side has to be chosen before activation, because the offset
    // depends on it.
    o->SetActive(false);
    o->AddComponent<engine::ui::Anchor>()->side = side;
    o->AddComponent<AdjustUIAnchor>();
    o->SetActive(true);
    offsets[side] = o->GetComponent<engine::ui::Anchor>()->relativeOffset;
  }
  EXPECT_NEAR(offsets[Side::Bottom].y, s.bottomOffset, 1e-6);
  // A corner anchor gets a larger offset than the centred one on a tall screen, about 0.0985
  // against 0.05625; the top is left at 0 on each screen.
  EXPECT_NEAR(offsets[Side::BottomLeft].y, s.tall ? 0.098522164f : 0, 1e-7);
  EXPECT_EQ(offsets[Side::Top].y, 0);

  Object* fill = Object::Create("Fill", uiRootObject);
  fill->SetLocalPosition({30, 40, 0});
  auto* widget = fill->AddComponent<engine::ui::Sprite>();
  auto* filler = fill->AddComponent<FillWidget>();
  filler->paddingX = 20;
  Object* catcher = Object::Create("Catcher", uiRootObject);
  catcher->SetLocalPosition({-50, 100, 0});
  auto* box = catcher->AddComponent<engine::ui::BoxCollider>();
  catcher->AddComponent<FillBoxCollider>();
  // The fillers are checked only after a frame has run, unlike the root and the anchors above.
  Frames(1);
  // Factor from screen pixels to UI units, taken from the root's manual height after the fitting.
  const float a = engine::ui::UiRootScaling(s.w, s.h, uiRoot->manualHeight).pixelSizeAdjustment();
  // paddingX comes off the whole width once, not once per side, and the result is rounded to the
  // nearest integer.
  EXPECT_EQ(widget->width(), static_cast<int>(std::nearbyint(a * s.w - 20)));
  EXPECT_EQ(widget->height(), static_cast<int>(std::nearbyint(a * s.h)));
  // FillWidget moves its object to the origin, so the (30, 40) set above is gone.
  EXPECT_EQ(fill->position().x, 0);
  EXPECT_EQ(fill->position().y, 0);
  EXPECT_NEAR(box->size.x, a * s.w, 1e-3);
  // FillBoxCollider shifts the box's centre instead: 50 and -100 cancel the object's own (-50,
  // 100), which puts the box around the origin.
  EXPECT_EQ(box->center.x, 50);
  EXPECT_EQ(box->center.y, -100);
}

INSTANTIATE_TEST_SUITE_P(ThreeScreens, FitterTest,
                         ::testing::Values(Screen{640, 1136, false, 1136, 0},
                                           Screen{1080, 1920, false, 1136, 0},
                                           Screen{1080, 2160, true, 1280, 0.05625f}));

// Stand-ins for the ad layer's banner, the lobby mode and the build's debug switch.
struct FakeAds : services::AbsentAds {
  // Only the height is set by the tests; the width stays 0.
  engine::Vec2 GetBannerSize() const override { return {0.0f, bannerHeight}; }
  float bannerHeight = 0.0f;
};
struct FakeOnline : services::AbsentOnlinePlay {
  services::LobbyMode Mode() const override { return mode; }
  services::LobbyMode mode = services::LobbyMode::Zenkoku;
};
struct FakeServer : services::AbsentGameServer {
  bool AppDebug() const override { return debug; }
  bool debug = false;
};

class SmallWidgetsTest : public UiFixture {
 protected:
  // The services get plain pointers to members of this fixture, so they have to be uninstalled
  // before those members go away.
  SmallWidgetsTest() {
    services::Services::Install(&ads);
    services::Services::Install(&online);
    services::Services::Install(&server);
  }
  // This body runs before the members are destroyed, so the fakes and the temporary folder are
  // still alive while the services and the data path let go of them. ResetRun drops the banner
  // offset, which would otherwise carry over into the next test.
  ~SmallWidgetsTest() override {
    AdjustLayout::ResetRun();
    services::Services::UninstallAll();
    engine::DataFolder::SetPath({});
  }
  TempDataFolder folder;
  FakeAds ads;
  FakeOnline online;
  FakeServer server;
};

TEST_F(SmallWidgetsTest, AdjustLayoutMovesOnlyByTheBannerBeyondTheChatHeight) {
  engine::DataFolder::SetPath(folder.path());
  // The offset is worked out once and then kept, so each new banner setting in this test needs a
  // reset before the next layout is added.
  AdjustLayout::ResetRun();
  Config::instance().banner = false;
  ads.bannerHeight = 150.0f;
  Object* a = Object::Create("A", uiRootObject);
  a->AddComponent<AdjustLayout>();
  EXPECT_EQ(a->localPosition().y, 0) << "banner off";
  AdjustLayout::ResetRun();
  Config::instance().banner = true;
  Object* b = Object::Create("B", uiRootObject);
  b->AddComponent<AdjustLayout>();
  // 96 units are already reserved, so a banner of 150 moves the layout down by 54.
  EXPECT_FLOAT_EQ(b->localPosition().y, -(150.0f - 96));
  Config::instance().banner = false;  // the offset is for the whole run
  Object* c = Object::Create("C", uiRootObject);
  c->AddComponent<AdjustLayout>();
  EXPECT_FLOAT_EQ(c->localPosition().y, -(150.0f - 96));
}

// A full-height layout fitted below the banner: the design's top edge lands on the strip's
// bottom, its bottom edge stays (or rises above an in-house banner), a taller banner moves it
// all further down, the background is left as it was, and a scaled parent's units are kept.
TEST_F(SmallWidgetsTest, FitBelowBannerKeepsTheLayoutBetweenTheBanners) {
  engine::DataFolder::SetPath(folder.path());
  AdjustLayout::ResetRun();
  Config::instance().banner = true;
  ads.bannerHeight = 100.0f;
  Object* gui = Object::Create("Gui", uiRootObject);
  Object* background = Object::Create("Background", gui);
  Object* top = Object::Create("Top", gui);
  top->SetLocalPosition({100, 568, 0});
  Object* bottom = Object::Create("Bottom", gui);
  bottom->SetLocalPosition({0, -568, 0});
  // The design is 1136 high and 96 of it goes to the strip, so positions and scales shrink by
  // 1040/1136. The top edge goes from 568 to 520, then down 48 to 472; the bottom goes from -568
  // to -520, then to -568. The banner's 4 units beyond 96 lower both once more, to 468 and -572.
  ScreenFitters::FitBelowBanner(*gui, background);
  EXPECT_EQ(background->localPosition().y, 0);
  EXPECT_EQ(background->localScale().x, 1);
  EXPECT_NEAR(top->localPosition().y, 568 - 96 - 4, 1e-3) << "below a 100-unit banner";
  // x is scaled with y to keep the proportions, so 100 becomes about 91.5; it gets no shift.
  EXPECT_NEAR(top->localPosition().x, 100 * 1040.0f / 1136, 1e-3);
  EXPECT_NEAR(bottom->localPosition().y, -568 - 4, 1e-3);
  EXPECT_NEAR(top->localScale().y, 1040.0f / 1136, 1e-6);
  // With 100 units taken at the bottom, the range from -568 to 568 maps onto -468 to 472. FittedY
  // leaves out the 4 units of the taller banner, which FitBelowBanner adds itself.
  EXPECT_NEAR(ScreenFitters::FittedY(-568, 100), -568 + 100, 1e-3);
  EXPECT_NEAR(ScreenFitters::FittedY(568, 100), 568 - 96, 1e-3);
  Object* scaled = Object::Create("Scaled", uiRootObject);
  Object* half = Object::Create("Half", scaled);
  half->SetLocalPosition({0, 284, 0});
  // The last argument is the layout's height in the parent's own units, here 568 for a design of
  // 1136, so one unit stands for two. The edge at 284 counts as 568, is fitted to 472 and comes
  // back as 236; the banner's extra 4 is taken off unhalved, giving 232.
  ScreenFitters::FitBelowBanner(*scaled, nullptr, 568);
  EXPECT_NEAR(half->localPosition().y, (568 - 96) / 2.0f - 4, 1e-3);
}

TEST_F(SmallWidgetsTest, SceneTitleByNameAndLobbyMode) {
  EXPECT_EQ(UISceneTitle::GetSpriteName("Lobby", 2), "subtitle_friend");
  EXPECT_EQ(UISceneTitle::GetSpriteName("GameResult", 3), "subtitle_solo");
  EXPECT_EQ(UISceneTitle::GetSpriteName("Jisseki", 0), "subtitle_record");
  // A scene without a title and a lobby mode out of range are errors, not an empty name.
  EXPECT_THROW(UISceneTitle::GetSpriteName("Title", 0), std::invalid_argument);
  EXPECT_THROW(UISceneTitle::GetSpriteName("Lobby", 7), std::invalid_argument);
  // An empty scene builder will do, as the title depends on the scene's name and the lobby mode,
  // not on the scene's content.
  engine::SceneManager::Register("Lobby", [] {});
  engine::SceneManager::LoadScene("Lobby");
  online.mode = services::LobbyMode::Password;
  Object* ui = Object::Create("UIRoot");
  Object* title = Object::Create("Title", ui);
  auto* sprite = title->AddComponent<engine::ui::Sprite>();
  sprite->SetAtlas(UiArt::Atlas("screens"));
  title->AddComponent<UISceneTitle>();
  Frames(1);
  EXPECT_EQ(sprite->spriteName(), "subtitle_friend");
}

TEST_F(SmallWidgetsTest, FadeInDuringAFadeOutStartsFromZero) {
  Object* o = Object::Create("Glow", uiRootObject);
  auto* widget = o->AddComponent<engine::ui::Sprite>();
  auto* glow = o->AddComponent<UISpriteAdd>();
  // Adding the component hides the overlay at once, before any frame.
  EXPECT_EQ(widget->alpha(), 0);
  EXPECT_FALSE(widget->enabled());
  glow->SetVisible(true);
  glow->Fade(true);
  EXPECT_FALSE(glow->myTween) << "already lit: nothing starts";
  glow->Fade(false);
  // One frame leaves the fade-out running, so the next Fade has to stop it first. Stopping runs
  // its finish step, which clears the overlay, and the fade-in therefore starts from 0 and not
  // from the alpha reached so far.
  Frames(1);
  glow->Fade(true);
  EXPECT_EQ(widget->alpha(), 0) << "the stopped fade-out cleared the overlay";
  Frames(3);
  // The fade lasts six frames, so three of them give half.
  EXPECT_NEAR(widget->alpha(), 0.5f, 1e-5);
  Frames(3);
  EXPECT_EQ(widget->alpha(), 1.0f);
}

TEST_F(SmallWidgetsTest, BlinkLightsForATenthThenGoesDarkNextFrame) {
  Object* o = Object::Create("Glow", uiRootObject);
  auto* widget = o->AddComponent<engine::ui::Sprite>();
  auto* glow = o->AddComponent<UISpriteAdd>();
  glow->Blink();
  // Three frames at 30 per second are the tenth of a second; the light is still full on the third
  // and gone on the fourth.
  Frames(3);
  EXPECT_EQ(widget->alpha(), 1.0f);
  Frames(1);
  EXPECT_EQ(widget->alpha(), 0.0f);
  EXPECT_FALSE(widget->enabled());
}

TEST_F(SmallWidgetsTest, ButtonEffectFollowsThePress) {
  Object* button = Object::Create("Button", uiRootObject);
  auto* body = button->AddComponent<engine::ui::Sprite>();
  body->SetSize(200, 80);
  button->AddComponent<engine::ui::BoxCollider>();
  Object* overlay = Object::Create("Overlay", button);
  auto* light = overlay->AddComponent<engine::ui::Sprite>();
  // Inactive while the effect is added, so that target is set before the effect wakes up.
  button->SetActive(false);
  auto* effect = button->AddComponent<UIButtonEffect>();
  effect->target = overlay;
  button->SetActive(true);
  driver->Tap({320, 568});
  Frames(8);
  EXPECT_EQ(light->alpha(), 0.0f) << "pressed then released";
  // Held down with no release, so the light stays on; the tap above had already let go.
  ui->input().InjectDown({320, 568});
  Frames(8);
  EXPECT_EQ(light->alpha(), 1.0f);
  // The button is 80 high around y 568, so 900 is well outside it while the press is still held.
  ui->input().InjectMove({320, 900});
  Frames(5);
  EXPECT_EQ(light->alpha(), 0.0f) << "dragged off the button";
  // Ends the injected press, so that no touch is left held at the end of the test.
  ui->input().InjectUp({320, 900});
  Frames(1);
}

TEST_F(SmallWidgetsTest, DebugAndEditorObjectsHideThemselves) {
  Object* debug = Object::Create("Debug", uiRootObject);
  debug->AddComponent<DebugObject>();
  Object* editor = Object::Create("Editor", uiRootObject);
  editor->AddComponent<EditorObject>();
  EXPECT_FALSE(debug->activeSelf());
  EXPECT_FALSE(editor->activeSelf());
  // The switch is set before the third object exists; the two hidden above are not expected to
  // come back.
  server.debug = true;
  Object* shown = Object::Create("Shown", uiRootObject);
  shown->AddComponent<DebugObject>();
  Frames(1);
  EXPECT_TRUE(shown->activeSelf());
}

}  // namespace
}  // namespace daifugo::testing
