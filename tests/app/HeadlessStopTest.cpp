// The client started headless on a frame count far longer than the test: SIGTERM or SIGINT
// ends it at once with exit code 0, and what it keeps in its data folder is written.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/ChildProcess.h"

namespace daifugo::app {
namespace {

// About ten hours of frames on a fast machine: the run ends only by the signal.
constexpr const char* kFrames = "100000000";
// The boot logs this once it runs frames, after the signal handlers are in place.
constexpr const char* kRunningMark = "[BootController]Phase1";
constexpr double kStartSeconds = 60;
constexpr double kStopSeconds = 5;

class HeadlessStopTest : public ::testing::TestWithParam<int> {
 protected:
  HeadlessStopTest() {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("daifugo-headless-stop-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "data");
  }
  ~HeadlessStopTest() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Waits until the log shows the frame loop running; false when it never does.
  static bool WaitRunning(e2e::ChildProcess& client) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long>(kStartSeconds * 1000));
    while (std::chrono::steady_clock::now() < deadline && client.Running()) {
      if (client.LogText().find(kRunningMark) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  std::filesystem::path folder_;
};

TEST_P(HeadlessStopTest, ASignalEndsAFramesRunPromptlyAndCleanly) {
  const std::string data = (folder_ / "data").string();
  e2e::ChildProcess client(std::string(DAIFUGO_BINARY_DIR) + "/src/daifugo",
                           {"--headless", "--frames", kFrames, "--data-dir", data},
                           folder_ / "client.log",
                           {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_TRUE(WaitRunning(client)) << client.LogText();
  const auto signalled = std::chrono::steady_clock::now();
  client.Signal(GetParam());
  const e2e::ChildExit exit = client.Wait(kStopSeconds);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
  EXPECT_EQ(exit.signal, 0) << "ended by the signal itself\n" << client.LogText();
  EXPECT_EQ(exit.exitCode, 0) << client.LogText();
  EXPECT_LT(seconds, kStopSeconds);
  EXPECT_GT(std::filesystem::file_size(folder_ / "data" / "preferences"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Signals, HeadlessStopTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "Term" : "Int");
                         });

}  // namespace
}  // namespace daifugo::app
