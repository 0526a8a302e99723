// A headless table for the hand input's tests: the table views' fixture with a UI test
// driver, a fresh data folder for the preferences, and an online-play stand-in whose in-game
// and offline flags the test sets.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "TableViewFixture.h"
#include "engine/DataFolder.h"
#include "engine/Preferences.h"
#include "engine/ui/UiTestDriver.h"
#include "services/AbsentOnlinePlay.h"
#include "services/OnlinePlay.h"
#include "services/Services.h"

namespace daifugo::testing {

class InputOnline : public services::AbsentOnlinePlay {
 public:
  bool inGame = true;
  bool offline = false;
  bool IsInGame() const override { return inGame; }
  bool IsOfflineMode() const override { return offline; }
};

class InputFixture : public TableViewFixture {
 protected:
  InputFixture() {
    static std::atomic<int> counter{0};
    folder = std::filesystem::temp_directory_path() /
             ("daifugo-table-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::DataFolder::SetPath(folder);
    engine::Preferences::Reload();
    services::Services::Install(&online);
    driver = std::make_unique<engine::ui::UiTestDriver>(*ui);
  }
  ~InputFixture() override {
    // The table goes first: its time bank stores itself in this test's preferences.
    driver.reset();
    ui.reset();
    app.reset();
    services::Services::UninstallAll();
    engine::Preferences::Reload();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // Frames for about that many seconds of game time (30 frames a second).
  void Seconds(double s) { app->RunFrames(static_cast<int>(s * 30 + 0.5)); }

  std::filesystem::path folder;
  InputOnline online;
  std::unique_ptr<engine::ui::UiTestDriver> driver;
};

}  // namespace daifugo::testing
