// A fresh engine on the virtual clock with a fresh data folder and default plug-in stand-ins.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "LogCapture.h"
#include "TempDataFolder.h"
#include "engine/Application.h"
#include "engine/sdk/ActivityClass.h"
#include "engine/sdk/PermissionClass.h"
#include "engine/sdk/PushClient.h"
#include "engine/sdk/UtilityClass.h"

namespace daifugo::testing {

// Base for tests of the platform code; the members build the folder, the log capture and the
// engine before the constructor body runs.
class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest() { ResetStandIns(); }
  // The engine quits and goes first, while the log and the folder still exist.
  ~PlatformTest() override {
    if (app) app->Quit();
    app.reset();
    ResetStandIns();
  }
  static void ResetStandIns() {
    engine::sdk::UtilityClass::Reset();
    engine::sdk::PermissionClass::Reset();
    engine::sdk::PermissionClass::SetMicrophonePresent(true);
    engine::sdk::ActivityClass::Reset();
    engine::sdk::PushClient::Reset();
  }

  TempDataFolder folder;
  LogCapture log;
  std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();
};

}  // namespace daifugo::testing
