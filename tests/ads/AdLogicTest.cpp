// The ad layer's draws, queue file and banner measures.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "ads/AdConfig.h"
#include "ads/AdPluginNative.h"
#include "ads/AdResultQueue.h"
#include "ads/Connector.h"
#include "ads/WeightedDraw.h"
#include "server/ClientDevice.h"

namespace kestrel::ad {
namespace {

// Tallies how often each index is drawn, using a fixed seed so the numbers repeat. Draws that
// answer -1 aren't counted, so a total below `draws` would reveal them. At most three priorities
// fit the array.
std::array<int, 3> Counts(std::vector<int> priorities, int draws) {
  WeightedDraw draw(7);
  std::array<int, 3> counts{};
  for (int i = 0; i < draws; ++i) {
    const int index = draw.ChoiceRandomIndex(priorities);
    if (index >= 0) counts[static_cast<std::size_t>(index)]++;
  }
  return counts;
}

TEST(WeightedDraw, DrawsByPriority) {
  EXPECT_EQ(Counts({0, 0, 5}, 200), (std::array<int, 3>{0, 0, 200}));
  // With all weights zero the draw is even. Each index expects 1000 of the 2000 draws with a
  // standard deviation of about 22, so the bound of 850 leaves ample room.
  const auto even = Counts({0, 0}, 2000);
  EXPECT_GT(even[0], 850);
  EXPECT_GT(even[1], 850);
  // A negative weight counts as zero as long as another one is positive.
  const auto negative = Counts({-3, 0, 4}, 200);
  EXPECT_EQ(negative, (std::array<int, 3>{0, 0, 200}));
  EXPECT_EQ(Counts({0}, 10)[0], 10);
  WeightedDraw draw(1);
  EXPECT_EQ(draw.ChoiceRandomIndex({}), -1);
  // Even with only negative weights, each draw must give an index; -1 is kept for the empty list.
  const auto all = Counts({-1, -5}, 1000);
  EXPECT_EQ(all[0] + all[1], 1000);
}

std::vector<std::byte> Bytes(std::initializer_list<int> values) {
  std::vector<std::byte> out;
  for (int v : values) out.push_back(std::byte(v));
  return out;
}

TEST(AdResultQueue, FileBytesRoundTrip) {
  AdResultQueue queue;
  queue.results.push_back({1, 4});  // one AdMob banner success
  const std::vector<std::byte> bytes = queue.Write();
  // The count 1 comes first as four little-endian bytes, then the record's two bytes, 1 and 4. The
  // ten zeros are the rest of the queue at its defaults. This pins the stored format, which the
  // round trip alone wouldn't.
  EXPECT_EQ(bytes, Bytes({1, 0, 0, 0, 1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(AdResultQueue::Read(bytes), queue);

  AdResultQueue full;
  full.resultsMovie = {{3, 1}, {1, 1}};
  full.resultsInterstitial = {{2, 5}};
  full.resultSendMode = ResultSendMode::InBoot;
  full.enableAnalytics = true;
  EXPECT_EQ(AdResultQueue::Read(full.Write()), full);
}

TEST(AdResultQueue, DamagedFilesAreRefused) {
  const std::vector<std::byte> good = AdResultQueue{}.Write();
  // The third row claims 2,147,483,647 records with only two bytes behind the count, so a reader
  // has to check the count against what is left.
  const std::vector<std::vector<std::byte>> damaged = {
      {},                                                    // zero bytes
      std::vector<std::byte>(good.begin(), good.end() - 1),  // short
      Bytes({0xFF, 0xFF, 0xFF, 0x7F, 0, 0}),                 // count beyond the file
      Bytes({0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0}),     // unknown send mode
  };
  for (const auto& bytes : damaged) EXPECT_FALSE(AdResultQueue::Read(bytes)) << bytes.size();
}

TEST(AdResultQueue, KeepsTheNewestRecordsOfAKind) {
  std::vector<AdResultRecord> list;
  bool dropped = false;
  for (std::size_t i = 0; i < AdResultQueue::kMaxPerKind + 2; ++i) {
    // Append stands on the left of || so that it runs on every pass; the other way round, the loop
    // would stop appending after the first drop.
    dropped = AdResultQueue::Append(list, {1, static_cast<std::uint8_t>(i % 256)}) || dropped;
  }
  EXPECT_TRUE(dropped);
  EXPECT_EQ(list.size(), AdResultQueue::kMaxPerKind);
  // Records 0 and 1 were pushed out by the two extra ones, so number 2 is now the oldest.
  EXPECT_EQ(list.front().networkId, 2);
}

TEST(AdPluginNative, ScreenClassesAndBannerSizes) {
  using A = AdPluginNative::AspectType;
  struct Case {
    int w, h;
    A type;
    float bannerW, bannerH;
  };
  // Outside the iPad class the height is width × 100 / 640, so 1080 gives 168.75. The iPad row is
  // flatter: that ratio would give 240, not 180. An unknown screen class is measured like a phone.
  const Case cases[] = {
      {1080, 1920, A::iPhone6p, 1080.0f, 168.75f}, {1536, 2048, A::iPad, 1536.0f, 180.0f},
      {1080, 2160, A::Unknown, 1080.0f, 168.75f},  {640, 1136, A::iPhone5, 640.0f, 100.0f},
      {640, 960, A::iPhone4, 640.0f, 100.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AdPluginNative::GetAspectType(c.w, c.h), c.type) << c.w << "x" << c.h;
    const engine::Vec2 size = AdPluginNative::GetBannerSize(c.w, c.h);
    EXPECT_FLOAT_EQ(size.x, c.bannerW);
    EXPECT_FLOAT_EQ(size.y, c.bannerH);
  }
}

}  // namespace
}  // namespace kestrel::ad

namespace kestrel::ad {
namespace {

// The ad server and the game server hear the same platform code from one build.
TEST(Connector, OsCodeIsTheGameServersPlatformCode) {
  for (const bool iPhone : {false, true}) {
    daifugo::ClientDevice device;
    device.isIPhonePlatform = iPhone;
    daifugo::ClientDevice::Override(device);
    const daifugo::MessagePackData common = Connector::CreatePostDataCommon();
    const std::int64_t* code = common["os_code"].integer();
    // The pointer is null when the field is absent or no integer, so it is checked before it is
    // read.
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(*code, iPhone ? AdConfig::OS_CODE_IOS : AdConfig::OS_CODE_ANDROID);
    EXPECT_EQ(*code, device.OsCode());
  }
  // The override is process-wide and would otherwise reach later tests.
  daifugo::ClientDevice::Override(std::nullopt);
}

}  // namespace
}  // namespace kestrel::ad
