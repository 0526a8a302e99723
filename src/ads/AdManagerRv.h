#pragma once
// The game's one entry to advertising. It starts the ad layer at boot, creates, shows, hides,
// reloads and destroys the top banner and the in-house banner of the result screen, and
// shows rewarded movies, all under the user's ad switch (Config.banner): with it off no
// configuration is fetched, no banner is created or shown and no movie is offered.

#include <functional>

#include "engine/Task.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/PreferenceValueBool.h"
#include "foundation/storage/SingletonComponent.h"

namespace kestrel::ad {
class AdManager;
}

namespace daifugo {

class AdManagerRv : public SingletonComponent<AdManagerRv> {
 public:
  static constexpr const char* kAppCode = "ravelin";
  static constexpr double kVisibleDelaySeconds = 10.0;
  static constexpr double kMovieCheckSeconds = 0.5;
  static constexpr double kMovieWaitSeconds = 5.0;

  kestrel::ad::AdManager* adManager = nullptr;
  kestrel::ad::AdManager* adManagerKestrel = nullptr;
  PreferenceValueBool showMovieFlag{std::string(PreferenceKeys::kRewardedVideoRunning), false,
                                    true};
  bool initialized = false;
  bool initializedMovie = false;

  static bool enableBanner();
  static bool enableMovie() { return enableBanner(); }
  static bool enableInterstitial() { return enableBanner(); }

  engine::Task Init();
  void CreateBanner();
  void CreateBannerKestrel();
  void SetVisible(bool visible);
  void SetVisibleKestrel(bool visible);
  void SetVisibleDelay();
  void ReloadIf();
  void DestroyBannerKestrel();
  bool IsReadyMovie() const;
  void InitMovie(std::function<void()> callback);
  engine::Task ReadyMovie(std::function<void()> callback);
  void ShowMovie(std::function<void(bool)> callback);

 protected:
  void OnCreate() override;
};

}  // namespace daifugo
