/*
 * Tests saving and loading of labelled files in a temporary folder, both as raw bytes and through
 * reader and writer callbacks. Loading through a callback falls back to the owner's initialiser
 * when the file is missing or cannot be read, and logs only the second case. Raw loading and
 * failed saves throw to the caller instead. The tests write damaged bytes with the raw form and
 * read them with the callback form, so the two must share one file per label.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "LogCapture.h"
#include "TempDataFolder.h"
#include "foundation/storage/SaveManager.h"
#include "rules/DataError.h"

namespace daifugo {
namespace {

using testing::LogCapture;
using testing::TempDataFolder;

class SaveManagerTest : public ::testing::Test {
 protected:
  TempDataFolder folder;
  LogCapture log;
};

// A small owner record: a number and a name, as a binary record's owner keeps them.
struct Owner {
  // The starting values differ from what Init sets, so a test can tell an untouched owner from an
  // initialised one. inits counts the calls and is not written to the file.
  std::int32_t number = -1;
  std::string name = "unset";
  int inits = 0;

  void Write(BinaryWriter& w) const {
    w.WriteInt32(number);
    w.WriteString(name);
  }
  void Read(BinaryReader& r) {
    number = r.ReadInt32();
    name = r.ReadString();
  }
  void Init() {
    number = 0;
    name = "";
    ++inits;
  }
  // Hands over both ways to fill the record. Init must reset every stored field, because Read may
  // have changed some of them before it failed.
  void Load(std::string_view label) {
    SaveManager::Load(
        label, [this](BinaryReader& r) { Read(r); }, [this] { Init(); });
  }
  void Save(std::string_view label) const {
    SaveManager::Save(label, [this](BinaryWriter& w) { Write(w); });
  }
};

TEST_F(SaveManagerTest, BinaryRoundTripHoldsExactlyTheWrittenBytes) {
  Owner saved{.number = 0x01020304, .name = "あ"};
  saved.Save("u2vUj43cFGJ1");
  // The number is stored lowest byte first. Then comes the length of the text, 3 because it counts
  // UTF-8 bytes and not characters, and then those bytes.
  const std::vector<std::uint8_t> expected = {0x04, 0x03, 0x02, 0x01, 0x03, 0xE3, 0x81, 0x82};
  EXPECT_EQ(SaveManager::Load("u2vUj43cFGJ1"), expected);

  Owner loaded;
  loaded.Load("u2vUj43cFGJ1");
  EXPECT_EQ(loaded.number, 0x01020304);
  EXPECT_EQ(loaded.name, "あ");
  EXPECT_EQ(loaded.inits, 0);
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

TEST_F(SaveManagerTest, NeverSavedLabelRunsInitialiserAndCreatesNoFile) {
  Owner owner;
  owner.Load("A5b0CI9OqZ5");
  EXPECT_EQ(owner.inits, 1);
  EXPECT_FALSE(SaveManager::Exists("A5b0CI9OqZ5"));
  // Loading must not leave a file behind; only a save creates one.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(SaveManagerTest, DamagedFilesRunInitialiserOnceAndAreLogged) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // Except for the first two, the cases hold a whole number and fail in the text: 0x7F promises
  // 127 bytes where one follows, FF is not UTF-8, and five length bytes with the top bit set never
  // end the length.
  const Case cases[] = {
      {"empty", {}},
      {"ends inside the number", {0x01, 0x02}},
      {"string longer than the file", {0, 0, 0, 0, 0x7F, 'a'}},
      {"broken UTF-8", {0, 0, 0, 0, 0x01, 0xFF}},
      {"runaway length prefix", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SaveManager::Save("1qC11nx6p82", c.bytes);
    Owner owner;
    // The log keeps growing over the cases, so each one is measured from its own starting count.
    const int before = log.Count(engine::LogType::Exception);
    owner.Load("1qC11nx6p82");
    EXPECT_EQ(owner.inits, 1) << c.name;
    EXPECT_EQ(owner.number, 0) << c.name;
    EXPECT_EQ(owner.name, "") << c.name;
    EXPECT_EQ(log.Count(engine::LogType::Exception), before + 1) << c.name;
    // The damaged file stays until the owner saves again.
    EXPECT_EQ(SaveManager::Load("1qC11nx6p82"), c.bytes) << c.name;
  }
}

TEST_F(SaveManagerTest, OwnerCheckFailingHalfwayResetsEverything) {
  Owner{.number = 7, .name = "x"}.Save("F0rAcHqUBye3");
  Owner owner;
  int inits = 0;
  SaveManager::Load(
      "F0rAcHqUBye3",
      [&](BinaryReader& r) {
        // The number is already 7 when the check throws, so the 0 expected below shows that the
        // initialiser ran after the failure.
        owner.number = r.ReadInt32();
        throw DataError(DataError::Kind::OutOfRange, "id=7");
      },
      [&] {
        owner.Init();
        ++inits;
      });
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(owner.number, 0);
  ASSERT_EQ(log.Count(engine::LogType::Exception), 1);
}

// The number and the text "z" use the first six bytes. The three left over are no error and do not
// trigger the initialiser.
TEST_F(SaveManagerTest, TrailingBytesAreIgnored) {
  SaveManager::Save("lGr3NPyo81o5", std::vector<std::uint8_t>{5, 0, 0, 0, 1, 'z', 9, 9, 9});
  Owner owner;
  owner.Load("lGr3NPyo81o5");
  EXPECT_EQ(owner.number, 5);
  EXPECT_EQ(owner.name, "z");
  EXPECT_EQ(owner.inits, 0);
}

TEST_F(SaveManagerTest, FailingWriterLeavesPreviousFileByteForByte) {
  Owner{.number = 42, .name = "old"}.Save("r5ONCsFDNUx10");
  const std::vector<std::uint8_t> before = SaveManager::Load("r5ONCsFDNUx10");
  // The writer has already produced a number when it throws. None of it may reach the file, and
  // the exception goes on to the caller.
  EXPECT_THROW(SaveManager::Save("r5ONCsFDNUx10",
                                 [](BinaryWriter& w) {
                                   w.WriteInt32(1);
                                   throw std::runtime_error("writer failed");
                                 }),
               std::runtime_error);
  EXPECT_EQ(SaveManager::Load("r5ONCsFDNUx10"), before);
}

TEST_F(SaveManagerTest, SaveReplacesTheWholeFile) {
  Owner{.number = 1, .name = "a long name"}.Save("2AE5tK1");
  Owner{.number = 2, .name = ""}.Save("2AE5tK1");
  // The second record is shorter than the first: four bytes for the number and one for the empty
  // text's length. Any remainder of the long name would show up here.
  EXPECT_EQ(SaveManager::Load("2AE5tK1"), (std::vector<std::uint8_t>{2, 0, 0, 0, 0}));
}

TEST_F(SaveManagerTest, ExistsDeleteAndMissingWholeFileRead) {
  EXPECT_FALSE(SaveManager::Exists("x"));
  SaveManager::Delete("x");  // nothing happens
  // Raw loading has no initialiser to fall back on, so a missing file is an exception here.
  EXPECT_THROW(SaveManager::Load("x"), std::exception);
  SaveManager::Save("x", std::vector<std::uint8_t>{1});
  EXPECT_TRUE(SaveManager::Exists("x"));
  SaveManager::Delete("x");
  EXPECT_FALSE(SaveManager::Exists("x"));
}

TEST_F(SaveManagerTest, PathIsFolderSlashLabel) {
  EXPECT_EQ(SaveManager::GetPath("u2vUj43cFGJ1"), folder.path().string() + "/u2vUj43cFGJ1");
}

TEST_F(SaveManagerTest, LabelsThatLeaveTheFolderAreRefused) {
  // Dots are fine inside a name, as in "my_file-1.bin", but not as the whole name. Both kinds of
  // slash, spaces and letters outside ASCII are refused, and GetPath throws before it builds a
  // path.
  for (const char* label : {"", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b", "a b", "é"}) {
    EXPECT_FALSE(SaveManager::IsValidLabel(label)) << label;
    EXPECT_THROW(SaveManager::GetPath(label), std::invalid_argument) << label;
  }
  EXPECT_TRUE(SaveManager::IsValidLabel("Config"));
  EXPECT_TRUE(SaveManager::IsValidLabel("my_file-1.bin"));
}

}  // namespace
}  // namespace daifugo
