// The test harness's child processes: what their log and their environment hold.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ChildProcess.h"

namespace e2e {
namespace {

class ChildProcessTest : public ::testing::Test {
 protected:
  ChildProcessTest() {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~ChildProcessTest() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  std::filesystem::path folder_ = std::filesystem::temp_directory_path() /
                                  ("daifugo-child-process-" + std::to_string(::getpid()));
};

// A process started again on the same log: nothing read from it after the start is the
// earlier run's, however late the child gets to run.
TEST_F(ChildProcessTest, TheLogHoldsNothingOfAnEarlierRunOnceStarted) {
  const std::filesystem::path log = folder_ / "out.log";
  std::ofstream(log) << "entered a room\n";
  ChildProcess child("/bin/sleep", {"5"}, log);
  EXPECT_EQ(child.LogText(), "");
  child.Signal(SIGKILL);
  child.Wait(5);
}

TEST_F(ChildProcessTest, TheEnvironmentIsThisOnesWithTheNamedValuesAndTheLaterOfTwoCounts) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  ChildProcess child("/bin/sh", {"-c", "echo \"$A/$B/$HOME\""}, folder_ / "out.log",
                     {{"A", "1"}, {"B", "2"}, {"A", "3"}});
  EXPECT_EQ(child.Wait(10).exitCode, 0);
  EXPECT_EQ(child.LogText(), "3/2/" + std::string(home) + "\n");
}

}  // namespace
}  // namespace e2e
