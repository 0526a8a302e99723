#include <gtest/gtest.h>

#include "engine/ui/UiRootScaling.h"

namespace engine::ui {
namespace {

TEST(UiRootScaling, ThreeWindowSizes) {
  struct Case {
    int w, h, manualHeight;
    float scale;
    RectI viewport;
  };
  const Case cases[] = {
      {640, 1136, 1136, 1.0f, {0, 0, 640, 1136}},            // the design size
      {1280, 720, 1136, 720.0f / 1136, {437, 0, 406, 720}},  // landscape: bars left and right
      {1080, 2160, 1136, 1.6875f, {0, 121, 1080, 1917}},     // tall phone: bars top and bottom
      {1080, 2160, 1280, 1.6875f, {0, 0, 1080, 2160}},       // tall phone, raised manual height
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " m" << c.manualHeight);
    UiRootScaling s(c.w, c.h, c.manualHeight);
    EXPECT_NEAR(s.scale(), c.scale, 1e-4);
    EXPECT_NEAR(s.pixelSizeAdjustment(), 1.0f / c.scale, 1e-4);
    EXPECT_EQ(s.viewport(), c.viewport);
    EXPECT_EQ(s.activeHeight(), c.manualHeight);
    // The window centre is the world origin; the design area's corners meet the viewport's.
    Vec2f centre = s.ScreenToWorld({c.w / 2.0f, c.h / 2.0f});
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
    Vec2f topRight = s.WorldToScreen({320, c.manualHeight / 2.0f});
    EXPECT_NEAR(topRight.x, c.viewport.Right(), 1.0);
    EXPECT_NEAR(topRight.y, c.h - c.viewport.y, 1.0);
  }
}

TEST(UiRootScaling, ScreenAndWorldRoundTripAndPixelsAreYDown) {
  UiRootScaling s(1280, 720);
  Vec2f w = s.ScreenToWorld({100, 50});
  Vec2f back = s.WorldToScreen(w);
  EXPECT_NEAR(back.x, 100, 1e-3);
  EXPECT_NEAR(back.y, 50, 1e-3);
  Vec2f px = s.WorldToPixels().Apply({0, 568});  // top of the design area
  EXPECT_NEAR(px.x, 640, 1e-3);
  EXPECT_NEAR(px.y, 0, 1e-3);
}

}  // namespace
}  // namespace engine::ui
