// Desktop stand-in of the ad networks' SDKs. Every network the ad layer drives is one fake
// with the operations those SDKs offer: banner views (create at a position, show, hide,
// load, destroy, a tap) and full-screen ads (load, is-loaded, show until closed), their
// outcomes scripted by AdSdkConfig. Results come back after the scripted latency in game
// time, on the main thread or, for a network scripted so, from the SDK's worker thread, as
// the real SDKs do. The ads are drawn by AdSdkOverlay above every scene.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "engine/Ref.h"
#include "engine/Vec2.h"
#include "engine/sdk/AdSdkConfig.h"

namespace engine::sdk {

class AdSdkOverlay;

class AdSdk {
 public:
  struct Banner {
    std::string key;    // "banner.N"
    std::string label;  // what the drawn banner says
    Vec2 size;          // screen pixels
    int position = 0;   // 0 top, 1 bottom, 2-5 the corners
    bool visible = false;
    int loads = 0;  // ads loaded into it so far
    std::function<void()> onTap;
  };
  // How a full-screen ad ended.
  struct FullScreenEnd {
    bool completed = false;  // a movie's reward was earned
    bool error = false;      // could not be shown
    bool clicked = false;    // the user tapped the ad
  };

  static AdSdk& Instance();

  void Configure(AdSdkConfig config);
  AdOutcome Outcome(std::string_view key) const { return config_.Outcome(key); }

  // --- banners; ids are never reused ---
  int CreateBanner(std::string key, std::string label, Vec2 size, int position);
  void SetBannerVisible(int id, bool visible);
  void SetBannerTapHandler(int id, std::function<void()> onTap);
  void SetBannerLabel(int id, std::string label);
  // Loads an ad into the banner; done(loaded) after the latency.
  void LoadBanner(int id, std::function<void(bool)> done);
  void DestroyBanner(int id);
  const std::map<int, Banner>& banners() const { return banners_; }
  // A tap on the banner as the overlay reports it.
  void TapBanner(int id);

  // --- full-screen ads (interstitials and movies) ---
  void LoadFullScreen(const std::string& key, std::function<void(bool)> done);
  bool IsLoaded(const std::string& key) const { return loaded_.count(key) > 0; }
  // Placeholders that need no network: the ad counts as loaded at once.
  void MarkLoaded(const std::string& key) { loaded_.insert(key); }
  // Shows the loaded ad; without one done({.error = true}) at once. Uses up the loaded ad.
  void ShowFullScreen(const std::string& key, std::string label,
                      std::function<void(FullScreenEnd)> done);
  bool showingFullScreen() const;
  // The user's "Close" on the full-screen ad, and a tap on its body.
  void CloseFullScreen();
  void TapFullScreen();

  // Calls back as the network's outcome says: main thread or the worker thread.
  void Deliver(const std::string& key, std::function<void()> call);
  // Waits until the worker thread has run every call handed to it (tests).
  void WaitIdle();
  // Forgets every ad and the scripted outcomes; stops the worker thread (tests).
  void Reset();

  ~AdSdk();

 private:
  AdSdk() = default;
  AdSdkOverlay& Overlay();
  void After(double seconds, std::function<void()> call);
  void EndFullScreen(FullScreenEnd end);
  void RunWorker();

  AdSdkConfig config_;
  std::map<int, Banner> banners_;
  int nextBanner_ = 1;
  std::set<std::string> loaded_;
  struct Showing {
    std::string key;
    std::string label;
    AdOutcome outcome;
    double startedAt = 0.0;
    bool clicked = false;
    std::function<void(FullScreenEnd)> done;
  };
  std::optional<Showing> showing_;
  Ref<AdSdkOverlay> overlay_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool running_ = false;
  bool stop_ = false;
  std::thread worker_;

  friend class AdSdkOverlay;
};

}  // namespace engine::sdk
