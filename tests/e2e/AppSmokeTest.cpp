// The client executable's command line: help, headless frames, refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/TempFolder.h"

namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Runs the client with arguments through the shell; the arguments here are fixed strings.
RunResult RunClient(const std::string& args) {
  const std::string command = std::string(DAIFUGO_BINARY_DIR) + "/src/daifugo " + args + " 2>&1";
  RunResult r;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) r.output += buffer;
  const int status = ::pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(AppSmokeTest, HeadlessRunsTheGivenFramesAndExitsZero) {
  enginetest::TempFolder data("e2e");
  const RunResult r = RunClient("--headless --frames 90 --data-dir " + data.path().string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(AppSmokeTest, HelpAndBadArguments) {
  const RunResult help = RunClient("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("usage: daifugo"), std::string::npos);
  EXPECT_EQ(RunClient("--headless --frames x").exitCode, 2);
  EXPECT_EQ(RunClient("--frames 3").exitCode, 2);
  EXPECT_EQ(RunClient("--bogus").exitCode, 2);
}

}  // namespace
