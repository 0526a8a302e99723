/*
 * Checks the five saved rule sets with their names and cursor, and how a rule is scored against
 * the selected one. FakeFile takes the place of the record file: a RuleSet loads from it when
 * constructed and writes to it through the same callbacks. Tests therefore prepare the file before
 * constructing a RuleSet, and build a second one to see what was really stored. A damaged file
 * must give complete defaults and one reported error, never a mixture of loaded and default sets.
 */
#include <gtest/gtest.h>

#include "rules/BinaryWriter.h"
#include "rules/DataError.h"
#include "rules/RuleInfo.h"
#include "rules/RuleSet.h"
#include "rules/RuleString.h"

namespace daifugo {
namespace {

// An in-memory stand-in for the record file.
struct FakeFile {
  // No value means that there is no file; an empty vector is a file without content, which counts
  // as damaged.
  std::optional<std::vector<uint8_t>> bytes;
  int saves = 0;
  std::vector<std::string> errors;
  bool v5 = false;

  // The callbacks capture `this`, so the FakeFile must outlive the RuleSet and stay where it is.
  // They look at the fields when called, so changes to `v5` or `bytes` made later take effect.
  RuleSet::Storage Storage() {
    return {.load = [this] { return bytes; },
            .save =
                [this](std::span<const uint8_t> b) {
                  bytes.emplace(b.begin(), b.end());
                  ++saves;
                },
            .remove = [this] { bytes.reset(); },
            .formOptions = [this] { return RuleFormOptions{.bwChooseShuffle = v5}; },
            .onLoadError = [this](const std::string& e) { errors.push_back(e); }};
  }
};

void ExpectDefaults(const RuleSet& sets) {
  EXPECT_EQ(sets.cursorPos, 0);
  for (int i = 0; i < RuleSet::SET_MAX; ++i) {
    EXPECT_EQ(sets.setNames[static_cast<size_t>(i)], "ルールセット" + std::to_string(i + 1));
    EXPECT_EQ(sets.rules[static_cast<size_t>(i)], DfRule());
  }
}

TEST(RuleSet, FreshInstallation) {
  FakeFile file;
  RuleSet sets(file.Storage());
  ExpectDefaults(sets);
  EXPECT_EQ(sets.currentSetName(), "ルールセット1");
  EXPECT_EQ(file.saves, 0);
  EXPECT_FALSE(file.bytes.has_value());
  sets.Save();
  ASSERT_TRUE(file.bytes.has_value());
  // 4 bytes of cursor and five sets of 35: a name of 1 length byte and 19 UTF-8 bytes, then a
  // 15-byte form. 4 + 5 * 35 = 179.
  EXPECT_EQ(file.bytes->size(), 179u);
  EXPECT_EQ(RuleSet::KEY_RULESET, "u2vUj43cFGJ1");
}

TEST(RuleSet, SavedSetsLoadBack) {
  FakeFile file;
  {
    RuleSet sets(file.Storage());
    sets.setNames[3] = "house";
    sets.rules[3].tenpen = true;
    sets.rules[3].shuffle = DfRule::EnumShuffle::Random;
    // Save is not called in this block, so the test also requires the edits to be stored without
    // it.
    sets.Move(3);
  }
  RuleSet loaded(file.Storage());
  EXPECT_EQ(loaded.cursorPos, 3);
  EXPECT_EQ(loaded.currentSetName(), "house");
  EXPECT_TRUE(loaded.currentRule().tenpen);
  EXPECT_EQ(loaded.currentRule().shuffle, DfRule::EnumShuffle::Random);
  EXPECT_TRUE(file.errors.empty());
}

TEST(RuleSet, OlderFormsLoad) {
  FakeFile file;
  file.v5 = true;
  {
    RuleSet sets(file.Storage());
    sets.rules[1].passOnce = true;
    sets.Save();
  }
  RuleSet loaded(file.Storage());
  EXPECT_TRUE(loaded.rules[1].passOnce);
  // A version 5 form is as long as a version 6 one, so the size stays the same.
  EXPECT_EQ(file.bytes->size(), 179u);
}

TEST(RuleSet, MoveWraps) {
  RuleSet sets;
  EXPECT_EQ(sets.GetCursorPos(-1), 4);
  sets.Move(-1);
  EXPECT_EQ(sets.cursorPos, 4);
  EXPECT_EQ(sets.GetCursorPos(1), 0);
  sets.Move(1);
  EXPECT_EQ(sets.cursorPos, 0);
  // The cursor is at 0 here, and offsets beyond one full turn wrap too: -7 + 10 = 3 and 12 - 10 =
  // 2. A plain C++ remainder would give -2 for the first.
  EXPECT_EQ(sets.GetCursorPos(-7), 3);
  EXPECT_EQ(sets.GetCursorPos(12), 2);
}

TEST(RuleSet, ResetKeepsTheNameAndSaves) {
  FakeFile file;
  RuleSet sets(file.Storage());
  sets.setNames[2] = "mine";
  sets.rules[2].kakumei = false;
  sets.ResetRule(2);
  EXPECT_EQ(sets.setNames[2], "mine");
  EXPECT_EQ(sets.rules[2], DfRule());
  EXPECT_EQ(file.saves, 1);
  EXPECT_THROW(sets.ResetRule(5), std::out_of_range);
}

TEST(RuleSet, ClearDeletesTheFileOnly) {
  FakeFile file;
  RuleSet sets(file.Storage());
  sets.rules[0].skip = true;
  sets.Save();
  sets.Clear();
  EXPECT_FALSE(file.bytes.has_value());
  EXPECT_TRUE(sets.rules[0].skip);
}

// A plain function pointer is enough because the lambdas passed in capture nothing.
std::vector<uint8_t> SavedBytes(void (*change)(RuleSet&)) {
  FakeFile file;
  RuleSet sets(file.Storage());
  change(sets);
  sets.Save();
  return *file.bytes;
}

TEST(RuleSet, DamagedFilesGiveTheDefaults) {
  // Cursor 2 and the changed rule in set 0 differ from the defaults, so values kept from the
  // readable start of a damaged file would be noticed.
  const auto good = SavedBytes([](RuleSet& s) {
    s.cursorPos = 2;
    s.rules[0].tenpen = true;
  });
  // Set 0's name and form take 4 + 20 + 15 bytes; cut inside the second form.
  std::vector<std::vector<uint8_t>> damaged = {
      std::vector<uint8_t>(good.begin(), good.begin() + 4 + 35 + 20 + 7),
      std::vector<uint8_t>(good.begin(), good.begin() + 2),
      {},
  };
  // The cursor is stored low byte first: 5 is the first index past the last set, and 0x80 in byte
  // 3 makes the number negative.
  auto badCursor = good;
  badCursor[0] = 5;
  damaged.push_back(badCursor);
  auto negativeCursor = good;
  negativeCursor[3] = 0x80;
  damaged.push_back(negativeCursor);
  auto badVersion = good;
  // Set 0's form starts at 24 with the length of its version string, so 25 is the version
  // character.
  badVersion[4 + 20 + 1] = '9';
  damaged.push_back(badVersion);
  auto badName = good;
  // Byte 4 is the name's length and byte 5 its first character; 0xFF cannot occur in UTF-8.
  badName[5] = 0xFF;
  damaged.push_back(badName);
  for (const auto& bytes : damaged) {
    FakeFile file;
    file.bytes = bytes;
    RuleSet sets(file.Storage());
    ExpectDefaults(sets);
    EXPECT_EQ(file.errors.size(), 1u);
    EXPECT_EQ(file.bytes, bytes);  // the file stays until the next save
  }
}

TEST(RuleInfo, ScoresAgainstTheSelectedRule) {
  RuleSet sets;
  const RuleInfo same(RuleString::Create(DfRule()), sets.currentRule());
  EXPECT_EQ(same.pointOfSameRule, 65);
  EXPECT_EQ(same.rateOfSameRule, 1.0f);
  EXPECT_EQ(same.ruleString, "ATYMPKsKTkA8IAnBEcEA");

  DfRule other;
  other.kakumei = false;
  other.allottedTime = 70;
  const RuleInfo fromRule(other, sets.currentRule());
  EXPECT_EQ(fromRule.rule.allottedTime, 6);  // the rule read back from its string
  // The changed options cost 10 of the 65 points.
  EXPECT_EQ(fromRule.pointOfSameRule, 55);
  // "ATcM" decodes to 01 37 0C, which names the unknown version 7.
  EXPECT_THROW(RuleInfo("ATcM", sets.currentRule()), DataError);
}

}  // namespace
}  // namespace daifugo
