/*
 * Checks the registry of preference keys: that no key is listed twice, and that chosen entries
 * keep their kind, default and flags, since a changed key or kind would lose what players have
 * already stored.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/storage/PreferenceKeys.h"

namespace daifugo {
namespace {

TEST(PreferenceKeys, EveryKeyHasOneOwner) {
  // One set serves both loops, so a key listed once among the handles and once among the direct
  // keys is caught too.
  std::set<std::string_view> keys;
  for (const auto& entry : PreferenceKeys::Handles()) {
    EXPECT_TRUE(keys.insert(entry.key).second) << entry.key;
    EXPECT_FALSE(entry.owner.empty()) << entry.key;
  }
  for (const auto& entry : PreferenceKeys::Direct()) {
    EXPECT_TRUE(keys.insert(entry.key).second) << entry.key;
  }
  // The total covers both lists and has to be raised or lowered with each key added or removed.
  EXPECT_EQ(keys.size(), 25u);
}

TEST(PreferenceKeys, DefaultsKindsAndFlushing) {
  struct Case {
    std::string_view key;
    PreferenceKeys::Kind kind;
    std::string_view defaultValue;
    bool autoSave;
    bool debugOnly;
  };
  using Kind = PreferenceKeys::Kind;
  const Case cases[] = {
      {"v13iycw92lnx8str", Kind::Bool, "true", true, false},
      {"RoomPassword0", Kind::TextBase64, "", true, false},
      {"5rtxY69Ab8M0", Kind::Float, "0", true, false},
      {"playerNumAging", Kind::Int, "4", true, true},
      {"vLGSuQBo56", Kind::Int, "0", false, false},
      {"wWmRNDCd97", Kind::Int, "0", false, false},
      {"EVWA8dbEqOo8", Kind::Int, "2", true, true},
      {"Gw749yko0", Kind::Bool, "false", true, false},
  };
  for (const Case& c : cases) {
    const auto* entry = PreferenceKeys::Find(c.key);
    // ASSERT stops the test here, before a null entry would be dereferenced below. Defaults are
    // compared as text whatever the kind.
    ASSERT_NE(entry, nullptr) << c.key;
    EXPECT_EQ(entry->kind, c.kind) << c.key;
    EXPECT_EQ(entry->defaultValue, c.defaultValue) << c.key;
    EXPECT_EQ(entry->autoSave, c.autoSave) << c.key;
    EXPECT_EQ(entry->debugOnly, c.debugOnly) << c.key;
  }
  EXPECT_EQ(PreferenceKeys::Find("nbv48DBz"), nullptr);  // used on the store directly
}

}  // namespace
}  // namespace daifugo
