#include <gtest/gtest.h>

#include "TempDataFolder.h"
#include "foundation/storage/SingletonXml.h"

namespace daifugo {
namespace {

using testing::TempDataFolder;

// A record of its own per test, since an XML singleton lives for the process.
struct LifeLike : SingletonXml<LifeLike> {
  std::int32_t hearts = 5;
  static inline int loads = 0;
  void OnLoad() override { ++loads; }
  template <class Self, class Fields>
  static void XmlFields(Self& self, Fields& f) {
    f.Field("hearts", self.hearts);
  }
};

TEST(SingletonXml, LoadsOnceOnFirstAccessAndSaveBeforeThatDoesNothing) {
  TempDataFolder folder;
  LifeLike::Save();
  EXPECT_FALSE(SaveManager::Exists("LifeLike"));
  folder.WriteText("LifeLike", "<LifeLike><hearts>3</hearts></LifeLike>");

  EXPECT_EQ(LifeLike::instance().hearts, 3);
  folder.WriteText("LifeLike", "<LifeLike><hearts>9</hearts></LifeLike>");
  EXPECT_EQ(LifeLike::instance().hearts, 3);  // not read again
  EXPECT_EQ(LifeLike::loads, 1);

  LifeLike::instance().hearts = 4;
  LifeLike::Save();
  EXPECT_EQ(SaveManager::LoadXml<LifeLike>()->hearts, 4);
}

}  // namespace
}  // namespace daifugo
