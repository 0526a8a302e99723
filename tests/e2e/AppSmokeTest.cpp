// The client executable's command line: help, headless frames, refusals.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/TempFolder.h"
#include "support/ClientRun.h"

namespace {

// Runs the client with space-separated arguments, logged beside the other e2e logs.
e2e::ClientRun RunClient(const std::string& args) {
  std::vector<std::string> words;
  std::istringstream in(args);
  for (std::string word; in >> word;) words.push_back(word);
  static enginetest::TempFolder logs("e2e-smoke-logs");
  return e2e::RunClient(words, logs.path() / "client.log");
}

TEST(AppSmokeTest, HeadlessRunsTheGivenFramesAndExitsZero) {
  enginetest::TempFolder data("e2e");
  const e2e::ClientRun r = RunClient("--headless --frames 90 --data-dir " + data.path().string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(AppSmokeTest, HelpAndBadArguments) {
  const e2e::ClientRun help = RunClient("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("Usage: daifugo"), std::string::npos);
  EXPECT_EQ(RunClient("--headless --frames x").exitCode, 2);
  EXPECT_EQ(RunClient("--frames 3").exitCode, 2);
  EXPECT_EQ(RunClient("--bogus").exitCode, 2);
}

}  // namespace
