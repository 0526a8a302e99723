#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Resources.h"
#include "foundation/ui/UiArt.h"

namespace daifugo {
namespace {

// Art that nothing holds any more is released and read again on the next request; art in use
// stays the same object.
TEST(UiArtTest, UnloadUnusedReleasesOnlyWhatNothingElseHolds) {
  engine::Resources::SetAssetsFolder(std::string(DAIFUGO_BINARY_DIR) + "/assets");
  UiArt::Clear();
  std::shared_ptr<engine::Atlas> held = UiArt::Atlas("ui");
  ASSERT_NE(held, nullptr);
  const engine::Atlas* dropped = UiArt::Atlas("screens").get();
  ASSERT_NE(dropped, nullptr);
  std::shared_ptr<engine::BitmapFont> font = UiArt::Font("font_gray");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(UiArt::UnloadUnused(), 1u);  // "screens"; the font keeps its own atlas
  EXPECT_EQ(UiArt::Atlas("ui"), held);
  EXPECT_EQ(UiArt::Font("font_gray"), font);
  font.reset();
  EXPECT_EQ(UiArt::UnloadUnused(), 2u);  // the font, then its atlas
  EXPECT_EQ(UiArt::UnloadUnused(), 0u);
  EXPECT_EQ(UiArt::Atlas("ui"), held);
  UiArt::Clear();
}

}  // namespace
}  // namespace daifugo
