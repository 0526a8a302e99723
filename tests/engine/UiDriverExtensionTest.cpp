/*
 * Drives a small UI scene through the engine's test driver and its UI extension, then runs the
 * built app as a separate process. The first test needs the extension before the scene, since it
 * brings the UI system and display; the second judges the app by exit code and by the picture it
 * writes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/TestDriver.h"
#include "engine/render/Texture.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"

namespace engine::ui {
namespace {

TEST(UiDriverExtension, PressesButtonsReadsLabelsAndTapsThroughTheEngineDriver) {
  // The echo setting is shared by the process, so it is turned back on at the end.
  Logger::SetEcho(false);
  HeadlessRunner runner;
  TestDriver driver(runner);
  auto& ui = driver.extension<UiTestDriver>();  // brings its own headless display
  ASSERT_EQ(UiSystem::Current(), &ui.ui());

  Object* root = Object::Create("UIRoot");
  root->AddComponent<UiRoot>();
  root->AddComponent<UiCamera>();
  root->AddComponent<UiEventSystem>();
  Object* ok = Object::Create("ButtonOk", root);
  ok->SetLocalPosition({100, -300, 0});
  Label* text = ok->AddComponent<Label>();
  text->SetSize(200, 80);
  text->SetText("[FFFFFF]OK[-]");
  ok->AddComponent<BoxCollider>();
  int clicks = 0;
  ok->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
  runner.RunFrames(1);

  EXPECT_EQ(UiTestDriver::ReadLabelPlain("UIRoot/ButtonOk"), "OK");
  EXPECT_TRUE(ui.PressButton("UIRoot/ButtonOk"));
  EXPECT_EQ(clicks, 1);
  // UI screen points count from the bottom left: (100, -300) from the centre is (420, 268).
  ui.Tap({320 + 100, 568 - 300});  // the same place, by screen point
  EXPECT_EQ(clicks, 2);
  // The same spot counted from the top: 1136 - 268 = 868 = 568 + 300.
  driver.Tap({320 + 100, 568 + 300});  // the engine driver's top-left pixels
  EXPECT_EQ(clicks, 3);
  driver.PressKey("Escape");  // no binding here: nothing happens, nothing fails
  EXPECT_EQ(clicks, 3);
  Logger::SetEcho(true);
}

TEST(UiDriverExtension, AppTakesASnapshotAfterHeadlessFrames) {
  const std::string app = std::string(DAIFUGO_BINARY_DIR) + "/src/daifugo";
  if (!std::filesystem::exists(app)) GTEST_SKIP() << "the app is not built";
  auto png = std::filesystem::temp_directory_path() / "daifugo_snapshot_test.png";
  // A picture left by an earlier run would otherwise pass for this one's.
  std::filesystem::remove(png);
  std::string cmd = std::string(DAIFUGO_BINARY_DIR) +
                    "/src/daifugo --headless --frames 3 --snapshot '" + png.string() +
                    "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto shot = Texture::FromFile(png.string());
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 640);
  EXPECT_EQ(shot->height(), 1136);
  std::filesystem::remove(png);
  // The folder does not exist, so saving must fail and the app must report it by a non-zero exit
  // code.
  std::string bad =
      std::string(DAIFUGO_BINARY_DIR) +
      "/src/daifugo --headless --frames 1 --snapshot /nonexistent/dir/x.png >/dev/null 2>&1";
  EXPECT_NE(std::system(bad.c_str()), 0);
}

}  // namespace
}  // namespace engine::ui
