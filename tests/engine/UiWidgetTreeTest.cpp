#include "UiTestScene.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiTree.h"

namespace enginetest {

void Quad::Draw(engine::ui::UiDrawContext& ctx, const engine::Affine2& m, float alpha) {
  engine::Color c = color_;
  c.a = alpha;
  ctx.renderer.DrawQuad(nullptr, {}, m * engine::SoftwareRenderer::UnitToLocal(localRect()), c,
                        ctx.clip);
}

namespace {

using engine::Object;
using namespace engine::ui;

std::vector<std::string> DrawOrder(Object& root) {
  std::vector<UiDrawItem> items;
  UiTree::Collect(root, UiRootScaling(640, 1136), &items, nullptr);
  std::vector<std::string> names;
  for (auto& i : items) names.push_back(i.widget->object().name());
  return names;
}

TEST_F(UiTest, AlphaMultipliesDownTheTree) {
  Object* panelObj = Object::Create("panel", root);
  panelObj->AddComponent<Panel>()->alpha = 0.5f;
  Quad* a = Make<Quad>(panelObj, "a", 10, 10);
  a->SetAlpha(0.5f);
  Quad* b = Make<Quad>(&a->object(), "b", 10, 10);
  Object* plain = Object::Create("plain", &b->object());  // no widget: passes alpha through
  Quad* c = Make<Quad>(plain, "c", 10, 10);
  c->SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(a->finalAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(b->finalAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(c->finalAlpha(), 0.125f);
  std::vector<UiDrawItem> items;
  UiTree::Collect(*root, UiRootScaling(), &items, nullptr);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_FLOAT_EQ(items[2].alpha, 0.125f);
  a->SetAlpha(0.0f);  // a fully transparent branch draws nothing
  EXPECT_TRUE(DrawOrder(*root).empty());
}

TEST_F(UiTest, DrawOrderIsByDepthAcrossThePanelAndPanelsByTheirDepth) {
  Object* p1 = Object::Create("p1", root);
  p1->AddComponent<Panel>()->depth = 1;
  Object* p0 = Object::Create("p0", root);
  p0->AddComponent<Panel>()->depth = 0;
  Quad* deep = Make<Quad>(p1, "deep", 5, 5, 0, 0, 9);
  Object* group = Object::Create("group", p1);
  Make<Quad>(group, "nested", 5, 5, 0, 0, 3);
  Make<Quad>(p1, "shallow", 5, 5, 0, 0, 1);
  Make<Quad>(p0, "under", 5, 5, 0, 0, 100);  // a lower panel stays below whatever its depth
  EXPECT_EQ(DrawOrder(*root), (std::vector<std::string>{"under", "shallow", "nested", "deep"}));

  // Re-parenting into the other panel is seen at the next collection.
  deep->object().SetParent(p0);
  EXPECT_EQ(DrawOrder(*root), (std::vector<std::string>{"deep", "under", "shallow", "nested"}));
  // Raising a depth (a dragged card) and deactivating both take effect at once.
  deep->SetDepth(200);
  group->SetActive(false);
  EXPECT_EQ(DrawOrder(*root), (std::vector<std::string>{"under", "deep", "shallow"}));
  deep->SetEnabled(false);
  EXPECT_EQ(DrawOrder(*root), (std::vector<std::string>{"under", "shallow"}));
}

TEST_F(UiTest, PickingFindsTheTopmostEnabledActiveHitArea) {
  Quad* low = Make<Quad>(root, "low", 200, 200, 0, 0, 1);
  Quad* high = Make<Quad>(root, "high", 100, 100, 50, 0, 5);
  Hit(&low->object());
  Hit(&high->object());
  EXPECT_EQ(camera->Raycast(Screen(60, 0)), &high->object());
  EXPECT_EQ(camera->Raycast(Screen(-60, 0)), &low->object());
  EXPECT_EQ(camera->Raycast(Screen(300, 300)), nullptr);

  high->object().GetComponent<BoxCollider>()->SetEnabled(false);  // a greyed-out button
  EXPECT_EQ(camera->Raycast(Screen(60, 0)), &low->object());
  high->object().GetComponent<BoxCollider>()->SetEnabled(true);
  high->object().SetActive(false);
  EXPECT_EQ(camera->Raycast(Screen(60, 0)), &low->object());
  high->object().SetActive(true);
  high->SetDepth(0);  // now below
  EXPECT_EQ(camera->Raycast(Screen(60, 0)), &low->object());
}

TEST_F(UiTest, PickingFollowsRotationScaleAndPanelClipping) {
  Object* panelObj = Object::Create("clip", root);
  Panel* panel = panelObj->AddComponent<Panel>();
  panel->clipping = true;
  panel->SetClipRegionCentered(0, 0, 100, 100);
  Quad* wide = Make<Quad>(panelObj, "wide", 400, 20);
  Hit(&wide->object());
  EXPECT_EQ(camera->Raycast(Screen(40, 0)), &wide->object());
  EXPECT_EQ(camera->Raycast(Screen(150, 0)), nullptr);  // outside the clip
  panel->clipping = false;
  EXPECT_EQ(camera->Raycast(Screen(150, 0)), &wide->object());
  wide->object().SetLocalEulerAngles({0, 0, 90});  // now standing upright
  EXPECT_EQ(camera->Raycast(Screen(150, 0)), nullptr);
  EXPECT_EQ(camera->Raycast(Screen(0, 150)), &wide->object());
  wide->object().SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(camera->Raycast(Screen(0, 150)), nullptr);
  EXPECT_EQ(camera->Raycast(Screen(0, 90)), &wide->object());
}

// A card in a hand whose raised neighbour covers all its middle: a tap is found on the band
// below the neighbour; a part of the card with a hit area of its own counts as the card; a
// window over all of it leaves no point.
TEST_F(UiTest, AVisiblePointIsWhereAPartOfTheHitAreaShows) {
  Quad* card = Make<Quad>(root, "card", 120, 168, 0, 0, 1);
  Quad* raised = Make<Quad>(root, "raised", 120, 168, 0, 60, 2);
  Hit(&card->object());
  Hit(&raised->object());
  EXPECT_FALSE(UiTestDriver::Reaches(Screen(-52, 0), card->object()));  // its middle is covered

  const std::optional<engine::Vec2f> point = UiTestDriver::VisiblePointOf(card->object());
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ(camera->Raycast(*point), &card->object());
  EXPECT_LT(point->y, Screen(0, 60 - 84).y);  // below the raised card's lower edge

  Quad* mark = Make<Quad>(&card->object(), "mark", 120, 168, 0, 0, 3);  // drawn over the card
  Hit(&mark->object());
  EXPECT_TRUE(UiTestDriver::Reaches(Screen(0, 0), card->object()));
  EXPECT_TRUE(UiTestDriver::VisiblePointOf(card->object()).has_value());

  Hit(&Make<Quad>(root, "window", 400, 400, 0, 0, 5)->object());
  EXPECT_FALSE(UiTestDriver::VisiblePointOf(card->object()).has_value());
  EXPECT_FALSE(UiTestDriver::VisiblePointOf(raised->object()).has_value());
}

TEST_F(UiTest, ScreenToWorldFollowsTheRootScaling) {
  uiRoot->SetScreenSize(1280, 720);
  engine::Vec2 w = camera->ScreenToWorldPoint({640, 360});
  EXPECT_NEAR(w.x, 0, 1e-3);
  EXPECT_NEAR(w.y, 0, 1e-3);
  engine::Vec2 top = camera->ScreenToWorldPoint({640, 720});
  EXPECT_NEAR(top.y, 568, 1e-2);
  EXPECT_NEAR(uiRoot->pixelSizeAdjustment(), 1136.0f / 720.0f, 1e-4);
}

}  // namespace
}  // namespace enginetest
