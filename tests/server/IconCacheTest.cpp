/*
 * Exercises the icon cache against a loopback server that decodes the posted ids, records them as
 * a Request and answers with pictures from icons_. A test fills icons_ and lists_, looks up ids,
 * lets Settle run frames until nothing is pending, and then compares the recorded requests with
 * the pictures handed to the callbacks. The clock is a plain variable, so entries can be aged
 * without waiting. The picture size checks are tested directly at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "CannedAnswer.h"
#include "CannedHttpServer.h"
#include "ClientReset.h"
#include "UiScene.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"
#include "server/IconCache.h"
#include "server/IconPicture.h"
#include "services/AbsentSocial.h"
#include "services/Social.h"

namespace daifugo {
namespace {

using Icon = IconCache::Icon;
using Type = ConnectorGetIcon::Type;

// Builds a real PNG by saving a texture to a temporary file and reading it back in binary mode.
// The process id in the file name keeps test processes running at the same time from overwriting
// each other's picture.
std::string PngBytes(int width, int height, std::uint32_t colour) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("daifugo-icon-" + std::to_string(::getpid()) + ".png");
  engine::Texture(width, height, colour).SavePng(path.string());
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  std::filesystem::remove(path);
  return out.str();
}

// Answers from two sets that a test can change at any point, so a user can be blocked and
// unblocked in the middle of a test.
struct Lists : services::AbsentSocial {
  bool IsBlocking(const std::string& id) const override { return blocked.contains(id); }
  bool IsFriend(const std::string& id) const override { return friends.contains(id); }
  std::set<std::string> blocked, friends;
};

struct Request {
  std::vector<std::string> ids;
  int getType;
};

class IconCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<testing::CannedHttpServer>(
        [this](const std::string&, const std::string& body) { return Answer(body); });
    testing::ResetClientState(server_->base(), "device-icons");
    services::Services::Install(&lists_);
    now_ = DateTime(std::chrono::milliseconds(1'760'000'000'000));
    DeviceClock::SetForTesting([this] { return now_; });
    IconCache::RegisterTemplate();
    cache_ = IconCache::instance();
    ASSERT_NE(cache_, nullptr);
  }
  // Runs before the fixture's members are destroyed. The installed lists_ and the clock's lambda
  // both refer to those members, so they have to be taken out here.
  void TearDown() override {
    services::Services::UninstallAll();
    DeviceClock::SetForTesting({});
  }

  testing::CannedHttpServer::Reply Answer(const std::string& body) {
    const MessagePackData form = MessagePackData::FromBytes(body);
    Request request{{}, form.GetInt("get_type")};
    MessagePackData list;
    // Counts only ids that have a picture, since the && below skips the increment for the others.
    // With iconsPerAnswer_ at 2, the first two pictures are sent and the third and later ones get
    // no entry.
    std::size_t pictures = 0;
    for (const ProtocolValue& id : *form["target_user_id"].array()) {
      const std::string text = *id.raw();
      request.ids.push_back(text);
      const auto icon = icons_.find(text);
      // As the game server does, icons beyond what one answer carries are left out.
      if (icon != icons_.end() && pictures++ >= iconsPerAnswer_) continue;
      // An id without a picture gets an empty value, which is different from having no entry. The
      // tests expect the first to settle as the default icon and the second to be asked for again.
      list.SetValue("_" + text,
                    icon == icons_.end() ? ProtocolValue() : ProtocolValue::Raw(icon->second));
    }
    {
      // The handler adds to this list while the test may be reading it, so both sides take the
      // lock, and Requests hands out a copy.
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    return {200, testing::OkAnswer([&](MessagePackData& a) { a.Set("icon_list", list); })};
  }
  std::vector<Request> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  void Frames(int n) { scene_.Frames(n); }
  // Frames until every fetch type has nothing pending and no request is in flight.
  void Settle() {
    // The earliest return is after the seventh frame (i = 6), which gives work that starts a few
    // frames late time to show up. After 600 frames it returns without an error, and the checks of
    // the test have to notice.
    for (int i = 0; i < 600; ++i) {
      Frames(1);
      const bool idle = cache_->pendingCount(Type::All) + cache_->pendingCount(Type::Friend) +
                            cache_->pendingCount(Type::Zenkoku) ==
                        0;
      if (idle && !cache_->connector()->isRequesting() && i > 5) return;
    }
  }

  std::unique_ptr<testing::CannedHttpServer> server_;
  testing::UiScene scene_;
  // Binds to the scene's app, so it must be declared after scene_.
  engine::http::HttpEngineBinding http_{*scene_.app, engine::http::HttpClient::Instance()};
  Lists lists_;
  DateTime now_;
  IconCache* cache_ = nullptr;
  std::map<std::string, std::string> icons_;
  // The default sets no practical limit on pictures per answer.
  std::size_t iconsPerAnswer_ = SIZE_MAX;
  std::mutex mutex_;
  std::vector<Request> requests_;
};

TEST_F(IconCacheTest, TenLookupsWithinABatchGoOutAsOneRequest) {
  std::map<std::string, Icon> delivered;
  for (int i = 0; i < 10; ++i) {
    const std::string id = std::to_string(100 + i);
    icons_[id] = PngBytes(16, 16, 0xFF000000u | static_cast<std::uint32_t>(i * 20));
    Icon now = cache_->GetIcon(id, [&delivered, id](Icon late) { delivered[id] = late; });
    // The lookup returns the default icon at once; the real picture comes later through the
    // callback.
    EXPECT_EQ(now, cache_->icon_default) << id;
  }
  Settle();
  const std::vector<Request> sent = Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].ids.size(), 10u);
  EXPECT_EQ(sent[0].getType, 0);
  ASSERT_EQ(delivered.size(), 10u);
  for (const auto& [id, icon] : delivered) {
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width(), 16);
    // The same pointer comes back without a callback, so the picture was kept and not decoded
    // anew.
    EXPECT_EQ(cache_->GetIcon(id), icon);  // now from memory
  }
}

TEST_F(IconCacheTest, ManyLookupsAreSplitAtTheServersLimitAndLeftOutIdsAreAskedAgain) {
  iconsPerAnswer_ = 2;
  std::map<std::string, Icon> delivered;
  for (int i = 0; i < 450; ++i) {
    const std::string id = std::to_string(1000 + i);
    // Ids at i = 0, 90, 180, 270 and 360 have a picture, which makes five; the other 445 have
    // none.
    if (i % 90 == 0) icons_[id] = PngBytes(12, 12, 0xFF0000FFu);
    cache_->GetIcon(id, [&delivered, id](Icon late) { delivered[id] = late; });
  }
  Settle();
  const std::vector<Request> sent = Requests();
  std::set<std::string> asked;
  for (const Request& request : sent) {
    EXPECT_LE(request.ids.size(), ConnectorGetIcon::kMaxIds);
    asked.insert(request.ids.begin(), request.ids.end());
  }
  EXPECT_EQ(asked.size(), 450u);
  EXPECT_LE(sent.size(), 6u);
  EXPECT_EQ(delivered.size(), 5u);  // every icon, though no answer carried more than two
  // Ids without a picture must be in the cache too, otherwise each further lookup would ask the
  // server again.
  for (int i = 0; i < 450; ++i) EXPECT_TRUE(cache_->Contains(std::to_string(1000 + i))) << i;
}

TEST_F(IconCacheTest, TwoCallersOfOneIdShareTheRequestAndThePicture) {
  icons_["7"] = PngBytes(8, 8, 0xFF00FF00u);
  Icon first, second;
  cache_->GetIcon("7", [&](Icon i) { first = i; });
  cache_->GetIcon("7", [&](Icon i) { second = i; });
  Settle();
  ASSERT_EQ(Requests().size(), 1u);
  EXPECT_EQ(Requests()[0].ids, std::vector<std::string>{"7"});
  ASSERT_NE(first, nullptr);
  // Both callers receive the same picture object, not two decoded copies.
  EXPECT_EQ(first, second);
}

TEST_F(IconCacheTest, NoIconOrABadPictureCachesTheDefaultAndCallsNobody) {
  icons_["9"] = "not a png";
  std::string huge = PngBytes(4, 4, 0xFFFFFFFFu);
  // The PNG width is a big-endian number at offset 16, after the 8-byte signature and the 8 bytes
  // of chunk length and type. Overwriting its upper two bytes turns 4 into 0x7F7F0004, about 2.1
  // billion.
  huge[16] = huge[17] = 0x7F;  // the header claims a picture far over the size limit
  icons_["10"] = huge;
  int calls = 0;
  for (const char* id : {"8", "9", "10"}) cache_->GetIcon(id, [&](Icon) { ++calls; });
  Settle();
  // The callers already hold the default icon from the lookup itself, so there is nothing later to
  // deliver.
  EXPECT_EQ(calls, 0);
  for (const char* id : {"8", "9", "10"}) EXPECT_EQ(cache_->GetIcon(id), cache_->icon_default);
  cache_->GetIcon("8", [&](Icon) { ++calls; });
  Settle();
  EXPECT_EQ(Requests().size(), 1u);  // not fetched again
}

TEST_F(IconCacheTest, ComputerPlayersAndBlockedUsersNeedNoRequest) {
  // Computer players count down from the largest 32-bit integer: 2147483647 is icon 0 and
  // 2147483644, three less, is icon 3.
  EXPECT_EQ(cache_->GetIcon("2147483647", [](Icon) {}), cache_->icon_npc[0]);
  EXPECT_EQ(cache_->GetIcon("2147483644", [](Icon) {}), cache_->icon_npc[3]);
  lists_.blocked.insert("55");
  EXPECT_EQ(cache_->GetIcon("55", [](Icon) {}), cache_->icon_block);
  Settle();
  EXPECT_TRUE(Requests().empty());

  lists_.blocked.clear();
  // Once the user is off the block list and the cache has been told, the id is fetched like any
  // other.
  cache_->SetBlock("55", false);
  icons_["55"] = PngBytes(8, 8, 0xFF0000FFu);
  Icon late;
  cache_->GetIcon("55", [&](Icon i) { late = i; });
  Settle();
  ASSERT_EQ(Requests().size(), 1u);
  EXPECT_NE(late, nullptr);
}

TEST_F(IconCacheTest, NationwideModeAsksForFriendsAndStrangersApart) {
  lists_.friends.insert("21");
  cache_->SetModeZenkoku();
  cache_->GetIcon("21", [](Icon) {});
  cache_->GetIcon("22", [](Icon) {});
  Settle();
  // Restored before the assertions, so that one ending the test early cannot leave the cache in
  // the nationwide mode.
  cache_->SetModeAll();
  const std::vector<Request> sent = Requests();
  ASSERT_EQ(sent.size(), 2u);
  // In this mode the friend goes out with type 1 and the stranger with type 2; the ordinary mode
  // uses type 0.
  EXPECT_EQ(sent[0].getType, 1);
  EXPECT_EQ(sent[0].ids, std::vector<std::string>{"21"});
  EXPECT_EQ(sent[1].getType, 2);
  EXPECT_EQ(sent[1].ids, std::vector<std::string>{"22"});
}

TEST_F(IconCacheTest, CancellingOneSubscriptionLeavesTheOtherCardsDelivery) {
  icons_["31"] = PngBytes(8, 8, 0xFF123456u);
  Icon kept, dropped;
  // A ticket names one waiting callback, not the user id, so two lookups of the same id must
  // receive different tickets.
  IconCache::Ticket first = 0, second = 0;
  cache_->GetIcon(
      "31", [&](Icon i) { dropped = i; }, &first);
  cache_->GetIcon(
      "31", [&](Icon i) { kept = i; }, &second);
  EXPECT_NE(first, second);
  cache_->CancelIcon(first);
  Settle();
  EXPECT_EQ(dropped, nullptr);
  EXPECT_NE(kept, nullptr);

  // By user id, every waiting caller goes.
  cache_->Clear();
  // The cache was emptied first; with the picture still in memory the next lookup would have
  // nobody waiting to cancel.
  kept = nullptr;
  cache_->GetIcon("31", [&](Icon i) { kept = i; });
  cache_->CancelIcon(std::string("31"));
  Settle();
  EXPECT_EQ(kept, nullptr);
}

TEST_F(IconCacheTest, TheHourlySweepDropsOnlyEntriesNotLookedUpForAnHour) {
  // Blocking puts an entry into the cache without a fetch, so this test needs no pictures on the
  // server.
  cache_->SetBlock("old", true);
  cache_->SetBlock("recent", true);
  cache_->GetIcon("old");
  now_ += std::chrono::minutes(2);
  cache_->GetIcon("recent");
  now_ += std::chrono::minutes(59);  // old: 61 minutes ago, recent: 59
  cache_->Sweep();
  EXPECT_FALSE(cache_->Contains("old"));
  EXPECT_TRUE(cache_->Contains("recent"));
}

TEST_F(IconCacheTest, TheOwnPictureGoesUnderTheOwnId) {
  cache_->UpdateCacheMine(PngBytes(128, 128, 0xFFABCDEFu));
  EXPECT_EQ(cache_->GetIcon(AppServerData::instance().userId())->width(), 128);
  cache_->ResetCacheMine();
  // After a reset the own id gives null, not the default icon that other users without a picture
  // get. Bytes that cannot be decoded leave it null as well.
  EXPECT_EQ(cache_->GetIcon(AppServerData::instance().userId()), nullptr);
  cache_->UpdateCacheMine("garbage");
  EXPECT_EQ(cache_->GetIcon(AppServerData::instance().userId()), nullptr);
}

TEST(IconPicture, AcceptsOnlySmallPngs) {
  std::uint32_t w = 0, h = 0;
  const std::string png = PngBytes(20, 30, 0xFF000000u);
  EXPECT_TRUE(IconPicture::ReadSize(png, &w, &h));
  EXPECT_EQ(w, 20u);
  EXPECT_EQ(h, 30u);
  // The width ends at byte 20 and the height at byte 24, so this cut leaves a header without a
  // height.
  EXPECT_FALSE(IconPicture::ReadSize(png.substr(0, 20), &w, &h));
  EXPECT_FALSE(IconPicture::ReadSize(std::string(IconPicture::kMaxBytes + 1, 'x'), &w, &h));
  // The limit includes 512: a picture 513 wide is refused and one 512 wide is accepted.
  EXPECT_EQ(IconPicture::Decode(PngBytes(513, 4, 0xFF000000u)), nullptr);
  EXPECT_NE(IconPicture::Decode(PngBytes(512, 4, 0xFF000000u)), nullptr);
}

}  // namespace
}  // namespace daifugo
