// The client's record files after crashes and under two writers: temporaries left behind are
// removed at start, writers never share a temporary, and a record that cannot be read is kept
// beside the defaults that replace it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/DataFolder.h"
#include "engine/Device.h"
#include "engine/Preferences.h"
#include "foundation/storage/SaveManager.h"
#include "gameserver/GameServerProcess.h"

namespace daifugo::hostile {
namespace {

namespace fs = std::filesystem;
using engine::DataFolder;

class RecordFilesHostileTest : public ::testing::Test {
 protected:
  void SetUp() override { DataFolder::SetPath(folder_.path()); }
  const fs::path& folder() const { return folder_.path(); }
  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(folder() / name, std::ios::binary) << text;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(folder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testing::TempFolder folder_;
};

TEST_F(RecordFilesHostileTest, TemporariesOfEndedWritersGoAtStart) {
  const std::string running = "Config." + std::to_string(::getppid()) + "-0.tmp";
  Put("Config", "kept");
  Put("Config.tmp", "older form");
  Put("Config.2147483646-7.tmp", "a crashed writer's");
  Put("Config." + std::to_string(::getpid()) + "-3.tmp", "this process before a restart");
  Put(running, "a writer still running");
  DataFolder::SetPath(folder());  // the start
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder())) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"Config", running}));
}

TEST_F(RecordFilesHostileTest, TwoWritersOfOneNameNeverShareATemporary) {
  const std::string a(64 * 1024, 'a');
  const std::string b(64 * 1024, 'b');
  std::atomic<int> failures{0};
  const auto writer = [&](const std::string& text) {
    for (int i = 0; i < 100; ++i) {
      try {
        DataFolder::WriteText("Record", text);
      } catch (const std::exception&) {
        ++failures;
      }
    }
  };
  std::thread first(writer, a);
  std::thread second(writer, b);
  int torn = 0;
  for (int i = 0; i < 200; ++i) {
    const auto text = DataFolder::ReadText("Record");
    if (text && *text != a && *text != b) ++torn;
  }
  first.join();
  second.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(torn, 0);
  const std::string last = *DataFolder::ReadText("Record");
  EXPECT_TRUE(last == a || last == b);
}

TEST_F(RecordFilesHostileTest, UnreadableRecordsAreKeptAsBad) {
  // Preferences: the newest damaged file is the one kept.
  Put("preferences", "first damage");
  engine::Preferences::Reload();
  (void)engine::Preferences::HasKey("x");
  EXPECT_EQ(Get("preferences.bad"), "first damage");
  Put("preferences", "second damage");
  engine::Preferences::Reload();
  (void)engine::Preferences::HasKey("x");
  EXPECT_EQ(Get("preferences.bad"), "second damage");

  // The device id, the account's credential: kept before a new one is made.
  Put("deviceId", "not an id!");
  const std::string id = engine::Device::uniqueIdentifier();
  EXPECT_EQ(Get("deviceId.bad"), "not an id!");
  EXPECT_EQ(Get("deviceId"), id);

  // A record read through the save manager.
  Put("Record", "garbage");
  bool initialised = false;
  SaveManager::Load(
      "Record", [](BinaryReader&) { throw std::runtime_error("damaged"); },
      [&] { initialised = true; });
  EXPECT_TRUE(initialised);
  EXPECT_EQ(Get("Record.bad"), "garbage");
}

}  // namespace
}  // namespace daifugo::hostile
