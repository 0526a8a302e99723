// The data folder's atomic files and the preference store.
#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/PreferenceFile.h"
#include "engine/Preferences.h"

namespace enginetest {
namespace {

using engine::DataFolder;
using engine::Preferences;

// Points the data folder at a fresh temporary folder for each test.
class StorageTest : public ::testing::Test {
 protected:
  // The order matters: the temporary folder exists first, then the data folder points at it, and
  // only then does Reload replace the preferences in memory with what that folder holds.
  StorageTest() : folder_("storage") {
    engine::Logger::SetEcho(false);
    DataFolder::SetPath(folder_.path());
    Preferences::Reload();
  }
  // Clears the shared state a test may leave behind, the rename hook and unsaved preferences. The
  // temporary folder is a member, so it still exists while this body runs.
  ~StorageTest() override {
    DataFolder::SetBeforeRenameHook(nullptr);
    Preferences::Reload();
    engine::Logger::SetEcho(true);
  }
  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  TempFolder folder_;
};

TEST_F(StorageTest, WholeFileReadWriteExistsDelete) {
  EXPECT_FALSE(DataFolder::Exists("bugReport"));
  // Reading a missing file gives an empty result, not an exception.
  EXPECT_FALSE(DataFolder::Read("bugReport"));
  DataFolder::WriteText("bugReport", "Exception:x");
  EXPECT_TRUE(DataFolder::Exists("bugReport"));
  EXPECT_EQ(DataFolder::ReadText("bugReport"), "Exception:x");
  DataFolder::WriteText("bugReport", "");  // an empty file is still a file
  EXPECT_EQ(DataFolder::ReadText("bugReport"), "");
  DataFolder::Delete("bugReport");
  DataFolder::Delete("bugReport");  // missing: nothing happens
  EXPECT_FALSE(DataFolder::Exists("bugReport"));
  EXPECT_EQ(DataFolder::PathOf("Config"), folder() / "Config");
}

TEST_F(StorageTest, NamesThatLeaveTheFolderAreRefused) {
  // The bad names are an empty one, the dot names, and names with a slash or backslash, so only
  // plain names directly inside the folder pass.
  for (const char* bad : {"", "..", ".", "../x", "a/b", "/etc/passwd", "a\\b"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(DataFolder::WriteText(bad, "x"), std::invalid_argument);
    EXPECT_THROW((void)DataFolder::Read(bad), std::invalid_argument);
  }
  // The explicit length keeps the zero byte in the string; a plain literal would end at it and
  // pass the valid name "a". Exists throws as well, so a bad name is not mistaken for a missing
  // file.
  EXPECT_THROW((void)DataFolder::Exists(std::string("a\0b", 3)), std::invalid_argument);
}

TEST_F(StorageTest, CrashBetweenWriteAndRenameKeepsTheOldRecord) {
  DataFolder::WriteText("A5b0CI9OqZ5", "old friends");
  // The hook runs after the temporary file is written and before it takes the target's place. Its
  // exception leaves WriteText at that point, as a crash would.
  DataFolder::SetBeforeRenameHook([](const std::filesystem::path& temp) {
    // The new bytes are complete on disk beside the target...
    std::ifstream in(temp, std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "new friends");
    throw std::runtime_error("power lost");  // ...when the process dies
  });
  EXPECT_THROW(DataFolder::WriteText("A5b0CI9OqZ5", "new friends"), std::runtime_error);
  // Without this, the next write would throw as well.
  DataFolder::SetBeforeRenameHook(nullptr);
  EXPECT_EQ(DataFolder::ReadText("A5b0CI9OqZ5"), "old friends");
  // The "restart" takes the stale temporary file away; the next write succeeds.
  DataFolder::SetPath(folder());
  DataFolder::WriteText("A5b0CI9OqZ5", "newer friends");
  EXPECT_EQ(DataFolder::ReadText("A5b0CI9OqZ5"), "newer friends");
  // Looks at every entry, so a leftover under any temporary name ending in .tmp is found.
  for (const auto& entry : std::filesystem::directory_iterator(folder())) {
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
}

TEST_F(StorageTest, FolderIsMadeOnFirstWrite) {
  // Neither folder level exists yet, so the write has to create both.
  DataFolder::SetPath(folder() / "client2" / "data");
  DataFolder::WriteText("Config", "<Config/>");
  EXPECT_TRUE(std::filesystem::exists(folder() / "client2" / "data" / "Config"));
}

TEST_F(StorageTest, PreferencesKindsDefaultsAndPersistence) {
  // An unset integer reads as 0, or as the default the caller passes.
  EXPECT_EQ(Preferences::GetInt("5UynUk27XN5HhPu0"), 0);
  EXPECT_EQ(Preferences::GetInt("playerNumAging", 4), 4);
  EXPECT_FALSE(Preferences::HasKey("seed"));
  Preferences::SetInt("5UynUk27XN5HhPu0", 2);
  Preferences::SetFloat("5rtxY69Ab8M0", 12.5f);
  Preferences::SetString("RoomPassword0", "44GC44GE44GG");
  Preferences::SetString("empty", "");
  // The key holds an integer, and it is not converted: asking for a float returns the default -1.
  EXPECT_EQ(Preferences::GetFloat("5UynUk27XN5HhPu0", -1.0f), -1.0f);  // another kind: default
  EXPECT_FALSE(std::filesystem::exists(folder() / "preferences"));     // nothing before Save
  Preferences::Save();
  Preferences::Reload();  // as a restart would
  EXPECT_EQ(Preferences::GetInt("5UynUk27XN5HhPu0"), 2);
  EXPECT_EQ(Preferences::GetFloat("5rtxY69Ab8M0"), 12.5f);
  EXPECT_EQ(Preferences::GetString("RoomPassword0"), "44GC44GE44GG");
  EXPECT_TRUE(Preferences::HasKey("empty"));
  Preferences::DeleteKey("empty");
  EXPECT_FALSE(Preferences::HasKey("empty"));
  // Set but not saved, so the Reload on the next line has to discard it, along with the earlier
  // delete of "empty".
  Preferences::SetInt("unsaved", 1);
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("unsaved"));
  EXPECT_TRUE(Preferences::HasKey("empty"));  // the delete was not saved either
  Preferences::DeleteAll();
  // DeleteAll changes only the values in memory until Save, so both calls are needed before the
  // Reload.
  Preferences::Save();
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("RoomPassword0"));
}

TEST_F(StorageTest, DamagedPreferenceFileReadsAsEmptyAndIsLogged) {
  int warnings = 0;
  auto h = engine::Logger::messageReceived().Add(
      [&](engine::LogType t, std::string_view, std::string_view) {
        // Adds 1 for a warning and 0 for other log types.
        warnings += t == engine::LogType::Warning;
      });
  Preferences::SetString("key", "value");
  Preferences::Save();
  auto bytes = *DataFolder::Read("preferences");
  // Losing two bytes makes the whole file unreadable; no entries are rescued, so the key falls
  // back to its default.
  bytes.resize(bytes.size() - 2);  // torn tail
  DataFolder::Write("preferences", bytes);
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetString("key", "default"), "default");
  EXPECT_EQ(warnings, 1);
  // The handler refers to the local counter and must be removed before the test returns.
  engine::Logger::messageReceived().Remove(h);
}

TEST_F(StorageTest, PreferenceFileDecoderRejectsMalformedInput) {
  // One entry for each kind of value: integer, float and string.
  engine::PreferenceFile::Map map{{"a", 1}, {"b", 2.5f}, {"c", std::string("x")}};
  const auto good = engine::PreferenceFile::Encode(map);
  // The round trip must work first; otherwise the altered copies below could be refused for an
  // unrelated reason.
  ASSERT_EQ(engine::PreferenceFile::Decode(good), map);
  auto withExtra = good;
  // A single byte after the last entry is enough to refuse the data.
  withExtra.push_back(std::byte{0});
  auto hugeCount = good;
  // Read low byte first, bytes 8 to 11 become 0x7FFFFFFF, a count of about 2.1 billion entries
  // that the few bytes after it cannot fill. The decoder must refuse it, not try to make room for
  // it.
  hugeCount[8] = std::byte{0xff};
  hugeCount[9] = std::byte{0xff};
  hugeCount[10] = std::byte{0xff};
  hugeCount[11] = std::byte{0x7f};
  auto badKind = good;
  badKind[12] = std::byte{9};
  auto badMagic = good;
  badMagic[0] = std::byte{'X'};
  for (const auto* bytes : {&withExtra, &hugeCount, &badKind, &badMagic}) {
    EXPECT_FALSE(engine::PreferenceFile::Decode(*bytes));
  }
  // Tries every shorter prefix, from no bytes to one byte short. The full length is left out
  // because it decodes.
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    EXPECT_FALSE(engine::PreferenceFile::Decode(std::span(good).first(cut))) << cut;
  }
}

}  // namespace
}  // namespace enginetest
