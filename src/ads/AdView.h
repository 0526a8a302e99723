#pragma once
// The view of the in-house banner: the promoted app's image, fitted to the short side of the
// screen at the top or bottom edge, over a tap target that records the click and opens the
// app's link. It draws in a UI root of its own above the scenes. Images are PNG files of at
// most 1 MiB fetched over HTTP once and kept by address: in memory for the run and in the
// device's cache (the data folder) for later runs.

#include <functional>
#include <memory>
#include <string>

#include "ads/AdNetworkIds.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/TextureWidget.h"

namespace kestrel::ad {

class AdView : public engine::Component {
 public:
  static constexpr int kSortingOrder = 500;
  static constexpr std::size_t kMaxImageBytes = 1024 * 1024;

  std::string bannerUrlLast;
  std::string clickUrl;
  bool visible = false;
  float offsetY = 0.0f;
  bool loadingAd = false;

  void SetPosition(Position position, float statusBarHeight);
  void SetVisible(bool show);
  void UpdateVisible();
  void LoadAd(std::string bannerUrl, std::string clickUrl, std::function<void(bool)> onFinish);
  void OnClickBanner();
  void OpenURL();

  engine::ui::TextureWidget* bannerImage() const { return bannerImage_.get(); }
  engine::Object* bannerRect() const { return bannerRectT_.get(); }
  // Links a tap may open: http and https only.
  static bool IsOpenableLink(std::string_view url);
  // Forgets the images kept in memory (tests); the device's cache stays.
  static void ClearImageCache();

 protected:
  void Awake() override;

 private:
  engine::Task LoadTask(std::string bannerUrl, std::function<void(bool)> onFinish);
  engine::Task LoadBannerImage(std::string bannerUrl);
  void CreateBannerImage(std::shared_ptr<engine::Texture> image);
  void SetBannerSize();

  Position position_ = Position::Bottom;
  engine::Ref<engine::Object> bannerRectT_;
  engine::Ref<engine::Object> bannerButton_;
  engine::Ref<engine::ui::TextureWidget> bannerImage_;
};

}  // namespace kestrel::ad
