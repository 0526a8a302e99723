#pragma once
// The coordinator of one ad type: it fetches its configuration from the ad server, keeps the
// banner, interstitial and movie slots built from it, draws the shown banner network by
// weight, demotes a network whose banner fails to load, reloads the banner on the server's
// interval, prepares and shows full-screen ads within fixed time limits (hiding the banner
// and silencing the app meanwhile), records every outcome, and runs the SDKs' callbacks on
// the main thread. One manager per ad type, each on a kept scene object of its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdNetworkIds.h"
#include "ads/AdNetworkReply.h"
#include "ads/MainThreadQueue.h"
#include "ads/WeightedDraw.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/Vec2.h"
#include "foundation/storage/PreferenceKeys.h"

namespace kestrel::ad {

class AdNetwork;
class AdNetworkInterstitial;
class AdNetworkMovie;

class AdManager : public engine::Component {
 public:
  static constexpr std::string_view KEY_LAST_MEDIATION = daifugo::PreferenceKeys::kLastMediationId;
  static constexpr double kInterstitialReadySeconds = 30.0;
  static constexpr double kMovieReadySeconds = 10.0;
  static constexpr std::int64_t kRefetchTicks = 3LL * 3600 * 10'000'000;

  static AdManager& instance() { return GetInstance(""); }
  static AdManager& GetInstance(std::string_view adType);
  static std::string ObjectName(std::string_view adType);
  static std::string lastAdmobMediationId();
  static void setLastAdmobMediationId(const std::string& id);

  std::string adType;
  std::vector<engine::Ref<AdNetwork>> adNetworks;
  engine::Ref<AdNetwork> adNetworkCurrent;
  int reloadTime = 0;
  bool visible = false;
  std::vector<engine::Ref<AdNetworkInterstitial>> interstitials;
  std::vector<engine::Ref<AdNetworkMovie>> movies;
  bool isInitialized = false;
  std::int64_t lastTimeGetAdNetwork = 0;  // local clock ticks
  bool connecting = false;
  bool showingMovie = false;
  bool isMute = false;

  void GetAdNetwork();
  engine::Task _GetAdNetwork();

  void CreateBanner(Position position);
  void SetVisible(bool show);
  void Reload();
  void DestroyBanner();
  bool isCreatedBanner() const;
  AdNetworkId GetAdNetworkIdCurrent() const;
  void SetAdNetworkCurrent();
  void SetAdNetworkCurrent(AdNetwork* slot);

  void ReadyMovie();
  bool IsReadyMovie() const;
  void ShowMovie(std::function<void(bool)> onFinish);
  void ReadyInterstitial(std::function<void(bool)> onFinish);
  bool IsReadyInterstitial() const;
  void ShowInterstitial(std::function<void()> onFinish);
  engine::Task _ShowInterstitial(std::function<void()> onFinish);

  static float GetStatusBarHeight();
  static engine::Vec2 GetBannerSize();

  // Queues an adapter's callback for the main thread; safe from any thread.
  void EnqueueEvent(std::function<void()> action) { eventOnSubThraed_->Enqueue(std::move(action)); }
  // The queue itself, for SDK callbacks that may outlive this frame.
  std::shared_ptr<MainThreadQueue> eventQueue() const { return eventOnSubThraed_; }
  void OnFinishCreateBanner(std::string_view param);
  void OnFinishReloadBanner(std::string_view param);
  void OnClickBanner(std::string_view param);

  int ChoiceRandomIndex(const std::vector<int>& priorities);
  AdNetwork* ChoiceRandom(const std::vector<engine::Ref<AdNetwork>>& list);
  AdNetworkInterstitial* ChoiceRandom(const std::vector<engine::Ref<AdNetworkInterstitial>>& list);

  // Reseeds the manager's generator (tests; the clock seeds it at creation).
  void Seed(std::uint32_t seed) { random_ = WeightedDraw(seed); }

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void RefreshBanners(const std::vector<AdNetworkReply::AdInfo>& infos);
  void RefreshMovies(const std::vector<AdNetworkReply::MovieInfo>& infos);
  void RefreshInterstitials(const std::vector<AdNetworkReply::InterstitialInfo>& infos);
  void ArmReload();
  void CancelReload();
  engine::Task _ReadyMovie();
  engine::Task _ReadyInterstitial(std::function<void(bool)> onFinish);
  engine::Task _ShowMovie(std::function<void(bool)> onFinish);

  WeightedDraw random_{0};
  std::shared_ptr<MainThreadQueue> eventOnSubThraed_ = std::make_shared<MainThreadQueue>();
};

}  // namespace kestrel::ad
