/*
 * Checks the list of save-file labels: each is unique and accepted by SaveManager as a file name,
 * and the label for Config is the one the list declares.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/storage/Config.h"
#include "foundation/storage/RecordLabels.h"
#include "foundation/storage/SaveManager.h"

namespace daifugo {
namespace {

TEST(RecordLabels, OneOwnerEachAndAllPlainFileNames) {
  std::set<std::string_view> labels;
  for (const auto& entry : RecordLabels::All()) {
    EXPECT_TRUE(labels.insert(entry.label).second) << entry.label;
    EXPECT_TRUE(SaveManager::IsValidLabel(entry.label)) << entry.label;
  }
  // Pins the number of records, so adding or removing a label means changing this line too.
  EXPECT_EQ(labels.size(), 13u);
  EXPECT_TRUE(labels.contains("2AE5tK1"));  // the lobby's friend selection
  EXPECT_FALSE(labels.contains("5BX7rG0"));
  EXPECT_EQ(SaveManager::GetLabel<Config>(), RecordLabels::kConfig);
}

}  // namespace
}  // namespace daifugo
