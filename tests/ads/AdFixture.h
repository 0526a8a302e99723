/*
 * Runs the ad layer in a headless app whose HTTP requests end at a server inside the test process.
 * SetUp clears the shared ad and SDK state, starts that server and points AdConfig at it, so
 * managers are fetched only afterwards. Replies are looked up by path when a request arrives,
 * which lets a test add or replace them while the server is running. Time passes only as the frame
 * driver advances, through RunUntil, RunSeconds or Fetched.
 */
#pragma once
// A headless app with the ad layer pointed at a canned ad server: replies per path, a fresh
// data folder, the stand-in SDKs and the layer's process-wide state reset.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <msgpack.hpp>
#include <string>

#include "ads/AdConfig.h"
#include "ads/AdManager.h"
#include "ads/AdResult.h"
#include "ads/AdView.h"
#include "ads/AppLovinManager.h"
#include "engine/DataFolder.h"
#include "engine/Preferences.h"
#include "engine/TempFolder.h"
#include "engine/audio/AudioListener.h"
#include "engine/sdk/AdSdk.h"
#include "engine/sdk/AppLovinSdk.h"
#include "server/CannedHttpServer.h"
#include "server/FrameDriver.h"

namespace kestrel::ad::testing {

using Packer = msgpack::packer<msgpack::sbuffer>;
using Fields = std::vector<std::pair<std::string, std::string>>;

// A reply map of text fields and entry lists, every scalar a string as the ad server sends.
struct ReplyBuilder {
  Fields fields;
  std::map<std::string, std::vector<Fields>> lists;

  // Each field and each list takes one key of the top-level map, so one field and one list give a
  // map of 2. With both empty the result is a valid empty map, which Answer uses as its default.
  std::string Pack() const {
    msgpack::sbuffer buffer;
    Packer p(buffer);
    p.pack_map(static_cast<std::uint32_t>(fields.size() + lists.size()));
    for (const auto& [k, v] : fields) {
      p.pack(k);
      p.pack(v);
    }
    for (const auto& [k, entries] : lists) {
      p.pack(k);
      p.pack_array(static_cast<std::uint32_t>(entries.size()));
      for (const Fields& entry : entries) {
        p.pack_map(static_cast<std::uint32_t>(entry.size()));
        for (const auto& [ek, ev] : entry) {
          p.pack(ek);
          p.pack(ev);
        }
      }
    }
    return std::string(buffer.data(), buffer.size());
  }
};

class AdFixture : public ::testing::Test {
 protected:
  using Reply = daifugo::testing::CannedHttpServer::Reply;

  // The order matters: the data folder is switched before the preferences are reloaded and wiped,
  // and AdConfig is initialised before its server address is replaced.
  void SetUp() override {
    engine::DataFolder::SetPath(data_.path());
    engine::Preferences::Reload();
    engine::Preferences::DeleteAll();
    engine::sdk::AdSdk::Instance().Reset();
    engine::sdk::AppLovinSdk::Reset();
    AppLovinManager::Reset();
    AdView::ClearImageCache();
    AdConfig::Reset();
    AdConfig::Init("ravelin", "1.0.0");
    server_ = std::make_unique<daifugo::testing::CannedHttpServer>(
        [this](const std::string& path, const std::string& body) { return Answer(path, body); });
    AdConfig::SetServerUrl(AdConfig::env(), server_->base());
    // The volume is process-wide, and movie tests expect it to return to exactly this value.
    engine::AudioListener::SetVolume(1.0f);
  }

  void TearDown() override { engine::sdk::AdSdk::Instance().Reset(); }

  // A path without a reply still gets status 200 and an empty map, so tests need to set up only
  // the requests they care about.
  Reply Answer(const std::string& path, const std::string& body) {
    (void)body;
    if (auto found = replies_.find(path); found != replies_.end()) return found->second();
    return Reply{200, ReplyBuilder{}.Pack()};
  }

  void ReplyWith(const std::string& path, ReplyBuilder reply) {
    // The builder is captured by value and may go out of scope in the test. A second call for the
    // same path replaces the first.
    replies_[path] = [reply] { return Reply{200, reply.Pack()}; };
  }

  // Runs frames (with a short real pause for the loopback server and the SDK's thread).
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    return driver_.RunUntil(
        [&] {
          // Work on the SDK's own thread is finished before the condition is checked, so results
          // don't depend on thread timing.
          engine::sdk::AdSdk::Instance().WaitIdle();
          return done();
        },
        maxFrames);
  }
  void RunSeconds(double seconds) {
    const double until = driver_.now() + seconds;
    // The high frame limit lets the driver's clock end the wait, not the default count.
    RunUntil([&] { return driver_.now() >= until; }, 100000);
  }

  // Fetches the main manager's configuration and waits for it.
  AdManager& Fetched(std::string_view adType = "") {
    AdManager& manager = AdManager::GetInstance(adType);
    // A fixed seed makes the weighted choice of a network repeat from run to run.
    manager.Seed(3);
    const engine::Task fetch = manager._GetAdNetwork();
    EXPECT_TRUE(driver_.Finish(fetch));
    return manager;
  }

  std::size_t Requests(const std::string& path) {
    std::size_t n = 0;
    for (const std::string& p : server_->paths()) n += p == path;
    return n;
  }

  enginetest::TempFolder data_{"ads"};
  std::map<std::string, std::function<Reply()>> replies_;
  // Declared after the replies, so it is destroyed before the map its callback reads.
  std::unique_ptr<daifugo::testing::CannedHttpServer> server_;
  daifugo::testing::FrameDriver driver_;
};

inline Fields Banner(std::string code, std::string priority, Fields more = {}) {
  Fields entry{{"ad_code", std::move(code)}, {"priority", std::move(priority)}};
  entry.insert(entry.end(), more.begin(), more.end());
  return entry;
}

}  // namespace kestrel::ad::testing
