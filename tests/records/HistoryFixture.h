#pragma once
// A headless engine over a fresh data folder, with the history store made on first use and
// a restart that drops it and reads its file again, as the next run of the app would.

#include <gtest/gtest.h>

#include "RecordsTestSupport.h"
#include "engine/DataFolder.h"
#include "engine/HeadlessRunner.h"
#include "engine/Object.h"
#include "engine/TempFolder.h"
#include "records/HistoryManager.h"
#include "records/LogManager.h"
#include "services/ScopedService.h"

namespace daifugo::testing {

class HistoryFixture : public ::testing::Test {
 protected:
  HistoryFixture() {
    engine::DataFolder::SetPath(folder_.path());
    LogManager::instance().ClearLog();
  }
  ~HistoryFixture() override { LogManager::instance().ClearLog(); }

  HistoryManager& history() { return *HistoryManager::instance(); }

  // The store goes and a new one reads the file.
  HistoryManager& Restart() {
    engine::Object::Destroy(&HistoryManager::instance()->object());
    runner_.RunFrames(1);
    EXPECT_EQ(HistoryManager::existing(), nullptr);
    return history();
  }

  enginetest::TempFolder folder_{"records"};
  engine::HeadlessRunner runner_;
  FakeOnline online_;
  services::ScopedService<services::OnlinePlay> installed_{online_};
  FixedClock clock_{FixedClock::kSample};
};

}  // namespace daifugo::testing
