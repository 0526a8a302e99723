/*
 * Checks that rule sets survive a trip through their file and that an unacceptable file is
 * replaced by defaults without being lost. Each test prepares the file, resets the store to drop
 * the sets in memory, and lets the next Shared() load again. A log listener collects exceptions,
 * because a damaged load still returns usable sets and reports its trouble only there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "foundation/storage/RecordLabels.h"
#include "rules/BinaryWriter.h"
#include "screens/rules/RuleSetStore.h"
#include "server/DataFolderScope.h"

namespace daifugo {
namespace {

class RuleSetStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RuleSetStore::Reset();
    handle_ = engine::Logger::messageReceived().Add(
        [this](engine::LogType type, std::string_view message, std::string_view) {
          if (type == engine::LogType::Exception) exceptions_.emplace_back(message);
        });
  }
  void TearDown() override {
    // The handler captures this fixture, so it must be removed before the fixture is destroyed.
    engine::Logger::messageReceived().Remove(handle_);
    RuleSetStore::Reset();
  }

  static std::string Label() { return std::string(RecordLabels::kRuleSets); }

  testing::DataFolderScope folder_;
  engine::EventHandle handle_ = 0;
  std::vector<std::string> exceptions_;
};

// Each damage gives the five default sets, one logged exception and a byte-exact ".bad" copy;
// the next save writes a sound file beside it.
TEST_F(RuleSetStoreTest, ADamagedFileIsLoggedKeptAsBadAndReplacedByTheDefaults) {
  RuleSet saved = RuleSetStore::Shared();
  saved.setNames[1] = "mine";
  saved.cursorPos = 3;
  BinaryWriter w;
  saved.Write(w);
  const std::string whole(w.bytes().begin(), w.bytes().end());
  BinaryWriter badCursor;
  badCursor.WriteInt32(7);
  // The second entry replaces the leading four bytes, the cursor, with 7, while the last set has
  // index 4. The third is a single byte, too short even for the cursor.
  const std::vector<std::string> damaged = {
      whole.substr(0, whole.size() - 3),  // cut short inside the last rule form
      std::string(badCursor.bytes().begin(), badCursor.bytes().end()) + whole.substr(4),
      "\x02",
  };
  for (const std::string& bytes : damaged) {
    RuleSetStore::Reset();
    exceptions_.clear();
    // Removing the copy from the previous round makes the later check prove that this round wrote
    // one.
    std::filesystem::remove(folder_.path() / (Label() + ".bad"));
    folder_.WriteText(Label(), bytes);

    RuleSet& sets = RuleSetStore::Shared();
    // The saved sets had cursor 3 and the name "mine", so these values show that no readable part
    // of the damaged file was kept.
    EXPECT_EQ(sets.cursorPos, 0);
    EXPECT_EQ(sets.setNames[1], "ルールセット2");
    EXPECT_EQ(exceptions_.size(), 1u);
    ASSERT_TRUE(folder_.Exists(Label() + ".bad"));
    EXPECT_EQ(folder_.ReadText(Label() + ".bad"), bytes);

    sets.Move(1);
    RuleSetStore::Reset();
    EXPECT_EQ(RuleSetStore::Shared().cursorPos, 1);
    EXPECT_EQ(folder_.ReadText(Label() + ".bad"), bytes);
  }
}

TEST_F(RuleSetStoreTest, ASoundFileLoadsAsSavedWithNoCopy) {
  RuleSet& sets = RuleSetStore::Shared();
  sets.setNames[4] = "five";
  // Moving back from 0 wraps to 4 and writes the file, taking along the name set just before.
  sets.Move(-1);
  RuleSetStore::Reset();
  EXPECT_EQ(RuleSetStore::Shared().cursorPos, 4);
  EXPECT_EQ(RuleSetStore::Shared().setNames[4], "five");
  EXPECT_FALSE(folder_.Exists(Label() + ".bad"));
  EXPECT_TRUE(exceptions_.empty());
}

}  // namespace
}  // namespace daifugo
