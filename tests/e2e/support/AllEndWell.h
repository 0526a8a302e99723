// Waiting for a test's robot clients to end.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "support/AppProcess.h"
#include "support/RobotClients.h"

namespace e2e {

// Every client to its end within the seconds; each one that does not end well fails the test
// with its log and journal, so one that gives up early is seen beside the others that wait
// for it. True when all ended well.
inline bool AllEndWell(const std::vector<AppProcess*>& clients, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  bool well = true;
  for (AppProcess* client : clients) {
    const std::chrono::duration<double> left = until - std::chrono::steady_clock::now();
    const int code = client->Wait(std::max(left.count(), 0.0));
    EXPECT_EQ(code, 0) << client->Log() << RobotClients::JournalText(*client);
    well = well && code == 0;
  }
  return well;
}

}  // namespace e2e
