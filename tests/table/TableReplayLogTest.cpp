// The replay log of finished rounds: the hook sees each round's bytes, the file gets them
// Base64 encoded one line a round, and a file that cannot be written is an error in the log
// that leaves the hook served.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/LogCapture.h"
#include "rules/Base64.h"
#include "rules/DfGame.h"
#include "table/TableReplayLog.h"

namespace daifugo::testing {
namespace {

using table::TableReplayLog;

class TableReplayLogTest : public ::testing::Test {
 protected:
  TableReplayLogTest() {
    // The process id in the name keeps test runs side by side out of each other's files.
    folder =
        std::filesystem::temp_directory_path() / ("daifugo-replays-" + std::to_string(::getpid()));
    // Process ids come round again, so a folder left by an earlier run is emptied first. Old lines
    // would upset the line count and the check for an empty folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Two seeds give two different replays, which lets the test tell the rounds apart.
    for (int seed : {3, 4}) {
      games.emplace_back(std::make_unique<DfGame>());
      games.back()->init(DfRule(), seed);
    }
  }
  ~TableReplayLogTest() override {
    std::error_code ec;
    // The overload with an error code reports a failed removal without throwing, which a
    // destructor must not do.
    std::filesystem::remove_all(folder, ec);
  }

  static std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  static std::string Bytes(const DfGame& game) {
    const std::vector<uint8_t> replay = game.CreateResumeData();
    // Built from iterators, so zero bytes inside the replay do not end the string.
    return {replay.begin(), replay.end()};
  }

  std::filesystem::path folder;
  std::vector<std::unique_ptr<DfGame>> games;
};

TEST_F(TableReplayLogTest, EachRoundGoesToTheHookAndAsOneLineToTheEndOfTheFile) {
  const std::filesystem::path file = folder / "replays.txt";
  // The temporary stream closes at the end of this statement, so the line is on disk before the
  // log opens the same file.
  std::ofstream(file) << "kept\n";
  std::vector<std::string> seen;
  const TableReplayLog log(file.string(), [&](const std::string& bytes) { seen.push_back(bytes); });
  for (const auto& game : games) log.Append(*game);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], Bytes(*games[0]));
  EXPECT_NE(seen[0], seen[1]);
  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "kept");
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const std::vector<uint8_t> bytes = Base64::Decode(lines[i + 1]);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), seen[i]);
  }
}

TEST_F(TableReplayLogTest, AFileThatCannotBeWrittenIsAnErrorAndTheHookIsStillServed) {
  // The parent folder is not created, so opening the file fails without any play with access
  // rights.
  const std::string path = (folder / "missing" / "replays.txt").string();
  int seen = 0;
  // The capture has to exist before Append, or the error would be logged unseen.
  LogCapture capture;
  const TableReplayLog log(path, [&](const std::string&) { ++seen; });
  log.Append(*games[0]);
  EXPECT_EQ(seen, 1);
  ASSERT_EQ(capture.Count(engine::LogType::Error), 1);
  EXPECT_EQ(capture.lines().back().message, "replays: cannot write " + path);
}

TEST_F(TableReplayLogTest, WithoutAFileNothingIsWrittenOrLogged) {
  LogCapture capture;
  // The default log has neither file nor hook, so Append must cope with an empty hook. The second
  // log covers a hook without a path.
  TableReplayLog().Append(*games[0]);
  const TableReplayLog hookOnly({}, [](const std::string&) {});
  hookOnly.Append(*games[0]);
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace daifugo::testing
