// A crash between writing the new file and renaming it over the old one must leave the old
// record: binary records, XML records and the preference file alike.
#include <gtest/gtest.h>

#include <stdexcept>

#include "LogCapture.h"
#include "TempDataFolder.h"
#include "engine/DataFolder.h"
#include "engine/Preferences.h"
#include "foundation/storage/Config.h"
#include "foundation/storage/PreferenceValueInt.h"
#include "foundation/storage/SaveManager.h"

namespace daifugo {
namespace {

struct SimulatedCrash : std::runtime_error {
  SimulatedCrash() : std::runtime_error("crash before rename") {}
};

class CrashSafetyTest : public ::testing::Test {
 protected:
  // The process "dies" after the new bytes are complete and flushed, before the rename.
  static void CrashBeforeRename() {
    engine::DataFolder::SetBeforeRenameHook(
        [](const std::filesystem::path&) { throw SimulatedCrash(); });
  }
  void TearDown() override { engine::DataFolder::SetBeforeRenameHook(nullptr); }

  testing::TempDataFolder folder;
  testing::LogCapture log;
};

TEST_F(CrashSafetyTest, BinaryRecordKeepsTheOldBytes) {
  SaveManager::Save("A5b0CI9OqZ5", [](BinaryWriter& w) { w.WriteInt32(1); });
  CrashBeforeRename();
  EXPECT_THROW(SaveManager::Save("A5b0CI9OqZ5", [](BinaryWriter& w) { w.WriteInt32(2); }),
               SimulatedCrash);
  engine::DataFolder::SetBeforeRenameHook(nullptr);

  std::int32_t read = 0;
  SaveManager::Load(
      "A5b0CI9OqZ5", [&](BinaryReader& r) { read = r.ReadInt32(); }, [&] { read = -1; });
  EXPECT_EQ(read, 1);
  // The next save after the restart goes through.
  SaveManager::Save("A5b0CI9OqZ5", [](BinaryWriter& w) { w.WriteInt32(3); });
  EXPECT_EQ(SaveManager::Load("A5b0CI9OqZ5"), (std::vector<std::uint8_t>{3, 0, 0, 0}));
}

TEST_F(CrashSafetyTest, XmlRecordKeepsTheOldSettings) {
  Config quiet;
  quiet.sound = false;
  SaveManager::SaveXml(quiet);
  CrashBeforeRename();
  Config loud;
  EXPECT_THROW(SaveManager::SaveXml(loud), SimulatedCrash);
  engine::DataFolder::SetBeforeRenameHook(nullptr);
  EXPECT_FALSE(SaveManager::LoadXml<Config>()->sound);
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

TEST_F(CrashSafetyTest, PreferenceFileKeepsTheOldValues) {
  PreferenceValueInt boots("5UynUk27XN5HhPu0", 0, true);
  boots.value(1);
  CrashBeforeRename();
  EXPECT_THROW(boots.value(2), SimulatedCrash);
  engine::DataFolder::SetBeforeRenameHook(nullptr);
  engine::Preferences::Reload();  // the restart
  EXPECT_EQ(boots.value(), 1);
}

}  // namespace
}  // namespace daifugo
