/*
 * Shows the in-house banner image and its tap target. Awake builds the UI root, the image's anchor
 * object and the button; LoadAd looks for the image in memory, then in the device cache, then over
 * HTTP, and hangs it under the anchor. SetPosition and a finished load both end in SetBannerSize,
 * because the layout needs both the position and the image and either may come last. A tap is
 * reported to the nearest AdManager up the object tree, and the link opens a moment later.
 */
#include "ads/AdView.h"

#include <cmath>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>

#include "ads/AdManager.h"
#include "engine/AssetBundleCache.h"
#include "engine/DataFolder.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/http/HttpClient.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextureWidget.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"
#include "server/HttpConnector.h"

namespace kestrel::ad {
namespace {

// Shared by all views and keyed by image address; the map is built on the first call.
std::map<std::string, std::shared_ptr<engine::Texture>>& imageCache() {
  static std::map<std::string, std::shared_ptr<engine::Texture>> cache;
  return cache;
}

bool IsPng(std::string_view bytes) {
  static constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
  // Data shorter than the signature yields a shorter piece, which compares unequal, so empty input
  // is rejected too.
  return bytes.substr(0, kSignature.size()) == kSignature;
}

// The device cache's file of a banner image: beside the asset bundles, so the options' data
// reset clears it with them.
std::string DeviceCacheName(std::string_view bannerUrl) {
  return engine::AssetBundleCache::FileName(bannerUrl, 0) + ".png";
}

std::shared_ptr<engine::Texture> DecodePng(const std::string& bytes, std::string* error) {
  // Size and signature are tested before decoding, for downloads and for files from the device
  // cache alike.
  if (bytes.size() > AdView::kMaxImageBytes || !IsPng(bytes)) {
    *error = "not a PNG image of at most 1 MiB";
    return nullptr;
  }
  return engine::Texture::FromImageBytes(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), error);
}

// The image kept on the device from an earlier download; a damaged file is dropped.
std::shared_ptr<engine::Texture> FromDeviceCache(std::string_view bannerUrl) {
  const std::string name = DeviceCacheName(bannerUrl);
  const std::optional<std::string> stored = engine::DataFolder::ReadText(name);
  if (!stored) return nullptr;
  std::string error;
  std::shared_ptr<engine::Texture> image = DecodePng(*stored, &error);
  // With the damaged file gone and null returned, LoadBannerImage goes on to fetch the image
  // again.
  if (!image) engine::DataFolder::Delete(name);
  return image;
}

// A failed write costs only a new download in a later run. The exception must stop here: in
// LoadBannerImage it would skip showing an image that has already been decoded.
void KeepOnDevice(std::string_view bannerUrl, const std::string& bytes) {
  try {
    engine::DataFolder::WriteText(DeviceCacheName(bannerUrl), bytes);
  } catch (const std::exception& e) {
    engine::LogWarning(std::string("AdView: the banner image is not kept: ") + e.what());
  }
}

bool IsBottom(Position position) {
  return position == Position::Bottom || position == Position::BottomLeft ||
         position == Position::BottomRight;
}

// The anchor point of a position as fractions of the screen (x from the left, y from the bottom).
engine::Vec2 AnchorOf(Position position) {
  switch (position) {
    case Position::Top:
      return {0.5f, 1.0f};
    case Position::Bottom:
      return {0.5f, 0.0f};
    case Position::TopLeft:
      return {0.0f, 1.0f};
    case Position::TopRight:
      return {1.0f, 1.0f};
    case Position::BottomLeft:
      return {0.0f, 0.0f};
    case Position::BottomRight:
      return {1.0f, 0.0f};
  }
  throw std::invalid_argument("unsupported position=" + std::to_string(static_cast<int>(position)));
}

// The pivot matches the anchor so that the image grows from its edge into the screen: {1, 0} gives
// BottomRight, {0.5, 1} gives Top.
engine::ui::Pivot PivotOf(engine::Vec2 anchor) {
  using engine::ui::Pivot;
  if (anchor.y > 0.5f)
    return anchor.x < 0.25f ? Pivot::TopLeft : anchor.x > 0.75f ? Pivot::TopRight : Pivot::Top;
  return anchor.x < 0.25f   ? Pivot::BottomLeft
         : anchor.x > 0.75f ? Pivot::BottomRight
                            : Pivot::Bottom;
}

}  // namespace

bool AdView::IsOpenableLink(std::string_view url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

void AdView::ClearImageCache() {
  imageCache().clear();
}

void AdView::Awake() {
  auto* root = object().AddComponent<engine::ui::UiRoot>();
  root->sortingOrder = kSortingOrder;
  object().AddComponent<engine::ui::UiCamera>();
  // Our UI routes input per root, so the view always brings its own event system.
  object().AddComponent<engine::ui::UiEventSystem>();
  bannerRectT_ = engine::Object::Create("BannerRect", &object());
  engine::Object* button = engine::Object::Create("BannerButton", &object());
  bannerButton_ = button;
  // The tap target stays off until UpdateVisible finds an image to go with it.
  button->AddComponent<engine::ui::BoxCollider>()->SetEnabled(false);
  button->AddComponent<engine::ui::Button>()->onClick.Add([this] { OnClickBanner(); });
}

void AdView::SetPosition(Position position, float /*statusBarHeight*/) {
  // AnchorOf throws on an unknown position, so it runs before any member changes.
  const engine::Vec2 anchor = AnchorOf(position);
  position_ = position;
  const float h = static_cast<float>(engine::Screen::height());
  // The desktop has no cut-outs: the safe area is the whole screen.
  const float safeHeight = h;
  const float safeY = 0.0f;
  // As the safe area equals the screen, both branches come to zero here. SetBannerSize reads the
  // value, so it is set before that call.
  offsetY =
      IsBottom(position) ? (h - safeHeight) * 0.5f - safeY : -((h - safeHeight) * 0.5f + safeY);
  auto* root = GetComponent<engine::ui::UiRoot>();
  const float unitsW = root->screenWidth() * root->pixelSizeAdjustment();
  const float unitsH = static_cast<float>(root->activeHeight());
  // Local positions count from the root's centre, hence the minus one half: Bottom, {0.5, 0},
  // lands at x 0 and y minus half of unitsH.
  bannerRectT_->SetLocalPosition({(anchor.x - 0.5f) * unitsW, (anchor.y - 0.5f) * unitsH, 0.0f});
  bannerButton_->SetLocalPosition(bannerRectT_->localPosition());
  SetBannerSize();
}

void AdView::SetVisible(bool show) {
  visible = show;
  UpdateVisible();
}

void AdView::UpdateVisible() {
  if (engine::ui::TextureWidget* image = bannerImage_.get()) image->object().SetActive(visible);
  if (auto* collider = bannerButton_->GetComponent<engine::ui::BoxCollider>()) {
    // Both conditions are needed, so that neither a hidden banner nor one without an image takes
    // taps.
    collider->SetEnabled(visible && bannerImage_);
  }
}

// Two cases return without calling onFinish: while another load runs, when the new link is ignored
// as well, and when the same image is already up, when only the link is replaced.
void AdView::LoadAd(std::string bannerUrl, std::string link, std::function<void(bool)> onFinish) {
  if (loadingAd) return;
  clickUrl = std::move(link);
  if (bannerImage_ && bannerUrlLast == bannerUrl) return;
  LoadTask(std::move(bannerUrl), std::move(onFinish));
}

engine::Task AdView::LoadTask(std::string bannerUrl, std::function<void(bool)> onFinish) {
  loadingAd = true;
  // The address is set again only after a success, so a failed load is not taken for a finished
  // one and the next LoadAd tries again.
  bannerUrlLast.clear();
  if (engine::ui::TextureWidget* image = bannerImage_.get())
    engine::Object::Destroy(&image->object());
  // Must be empty before the fetch: after the await, a set reference is what counts as success.
  bannerImage_.Reset();
  engine::Task fetch = LoadBannerImage(bannerUrl);
  co_await fetch;
  bool loaded = false;
  if (bannerImage_) {
    SetBannerSize();
    UpdateVisible();
    bannerUrlLast = bannerUrl;
    loaded = true;
  }
  if (onFinish) onFinish(loaded);
  // Cleared after the callback, so a LoadAd made from inside onFinish is ignored.
  loadingAd = false;
}

engine::Task AdView::LoadBannerImage(std::string bannerUrl) {
  if (auto cached = imageCache().find(bannerUrl); cached != imageCache().end()) {
    CreateBannerImage(cached->second);
    co_return;
  }
  if (std::shared_ptr<engine::Texture> kept = FromDeviceCache(bannerUrl)) {
    imageCache()[bannerUrl] = kept;
    CreateBannerImage(std::move(kept));
    co_return;
  }
  if (!IsOpenableLink(bannerUrl)) {
    engine::LogWarning("AdView: not an http link: " + bannerUrl);
    co_return;
  }
  std::unique_ptr<engine::http::HttpRequest> www = engine::http::HttpClient::Instance().Get(
      bannerUrl, {{"User-Agent", daifugo::HttpConnector::UserAgent()}});
  // The raw pointer used by the wait condition stays valid because www, a local of this coroutine,
  // owns the request across the await.
  engine::http::HttpRequest* request = www.get();
  const double deadline = engine::Time::time() + daifugo::HttpConnector::kWatchdogInterval;
  // The wait ends early once more than kMaxImageBytes have arrived, so an oversized file is not
  // downloaded to its end.
  engine::Until ended([request, deadline] {
    return request->isDone() || request->bytesDownloaded() > kMaxImageBytes ||
           engine::Time::time() > deadline;
  });
  co_await ended;
  std::shared_ptr<engine::Texture> image;
  // Both the size limit and the deadline can end the wait with the request unfinished, so an
  // oversized image is reported here too.
  if (!request->isDone()) {
    engine::LogWarning("AdView: the banner image did not arrive: " + bannerUrl);
  } else if (!request->error().empty()) {
    engine::LogWarning("AdView: " + request->error());
  } else {
    std::string error;
    image = DecodePng(request->bytes(), &error);
    if (image)
      KeepOnDevice(bannerUrl, request->bytes());
    else
      engine::LogWarning("AdView: the banner " + bannerUrl + ": " + error);
  }
  // Disposed only now, since decoding and storing both read the request's bytes.
  request->Dispose();
  if (image) {
    imageCache()[bannerUrl] = image;
    CreateBannerImage(image);
  }
  // A download, failed or not, gives up one more frame before LoadTask continues; the cached paths
  // return at once.
  engine::NextFrame next;
  co_await next;
}

void AdView::CreateBannerImage(std::shared_ptr<engine::Texture> image) {
  engine::Object* object = engine::Object::Create("BannerImage", bannerRectT_.get());
  auto* widget = object->AddComponent<engine::ui::TextureWidget>();
  widget->SetTexture(std::move(image));
  bannerImage_ = widget;
  // An image that arrives while the banner is hidden starts out hidden.
  object->SetActive(visible);
}

// Fits the image's width to the short side of the screen, in UI units, keeping its proportions.
// For a 640x100 image on a 1080x1920 screen with an adjustment of 0.5, the scale is 0.5 * 1080 /
// 640 = 0.84375 and the size becomes 540x84. Without an image it does nothing, so SetPosition may
// come before the load.
void AdView::SetBannerSize() {
  engine::ui::TextureWidget* image = bannerImage_.get();
  if (image == nullptr) return;
  image->MakePixelPerfect();
  const float width = static_cast<float>(image->width());
  const float height = static_cast<float>(image->height());
  // Keeps an empty image from causing a division by zero below.
  if (width < 0.5f || height < 0.5f) return;
  auto* root = GetComponent<engine::ui::UiRoot>();
  const float w = static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height()));
  float scale = root->pixelSizeAdjustment();
  // An image within 0.1 percent of the target width is not stretched.
  if (std::fabs(w / width - 1.0f) > 0.001f) scale *= w / width;
  image->SetSize(static_cast<int>(std::lround(width * scale)),
                 static_cast<int>(std::lround(height * scale)));
  image->SetPivot(PivotOf(AnchorOf(position_)));
  image->object().SetLocalPosition({0.0f, offsetY * root->pixelSizeAdjustment(), 0.0f});
  auto* collider = bannerButton_->GetComponent<engine::ui::BoxCollider>();
  // The button sits on the screen edge while its box is placed by its centre, so the box moves
  // half the image's height inwards: a height of 84 gives +42 at the bottom and -42 at the top.
  const float up = IsBottom(position_) ? 0.5f : -0.5f;
  collider->size = {static_cast<float>(image->width()), static_cast<float>(image->height())};
  collider->center = {0.0f, up * static_cast<float>(image->height())};
}

void AdView::OnClickBanner() {
  // The search starts at the view's own object and stops at the first manager, so one tap is
  // reported once.
  for (engine::Object* o = &object(); o != nullptr; o = o->parent()) {
    if (AdManager* manager = o->GetComponent<AdManager>()) {
      manager->OnClickBanner("");
      break;
    }
  }
  // The link is read when the timer fires, so a LoadAd within that tenth of a second changes what
  // opens.
  Invoke("OpenURL", 0.1, [this] { OpenURL(); });
}

void AdView::OpenURL() {
  if (clickUrl.empty()) return;
  if (engine::Device::isDebugBuild()) engine::Log("OpenURL(" + clickUrl + ")");
  // LoadAd stores the link unchecked, so its scheme is tested here before it leaves the app.
  if (IsOpenableLink(clickUrl)) engine::Device::OpenURL(clickUrl);
}

}  // namespace kestrel::ad
