/*
 * Turns the state held by AdSdk into a tree of UI objects and sends taps on them back to AdSdk.
 * Awake puts the UI root, camera and event system on the component's own object; Rebuild uses that
 * root, so it must run after Awake. Rebuild drops the whole "Ads" subtree and draws it again from
 * the current state, as either the visible banners or one full-screen ad. Between rebuilds, Update
 * changes only the countdown text.
 */
#include "engine/sdk/AdSdkOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/render/Texture.h"
#include "engine/sdk/AdSdk.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureWidget.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"

namespace engine::sdk {
namespace {

std::shared_ptr<Texture> Solid(std::uint32_t argb) {
  return std::make_shared<Texture>(1, 1, argb);
}

ui::TextureWidget& Rectangle(Object& object, int w, int h, std::uint32_t argb, int depth) {
  auto* widget = object.AddComponent<ui::TextureWidget>();
  widget->SetTexture(Solid(argb));
  widget->SetSize(w, h);
  widget->SetDepth(depth);
  return *widget;
}

ui::Label& Text(Object& parent, const std::string& name, const std::string& text, int size, int w,
                int h, int depth) {
  auto* label = Object::Create(name, &parent)->AddComponent<ui::Label>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetSize(w, h);
  label->SetDepth(depth);
  return *label;
}

// The banner's centre in UI units for its position: top or bottom edge, centred or in a corner.
Vec3 BannerCentre(int position, float w, float h, const ui::UiRoot& root) {
  // The origin is the screen's centre, with y pointing up. With half sizes of 320 and 480 and a
  // 320 × 50 banner, position 4 gives x = -320 + 160 = -160 and y = -480 + 25 = -455.
  const float halfScreenW = root.screenWidth() * root.pixelSizeAdjustment() / 2.0f;
  const float halfScreenH = root.activeHeight() / 2.0f;
  const bool bottom = position == 1 || position == 4 || position == 5;
  const bool left = position == 2 || position == 4;
  const bool right = position == 3 || position == 5;
  float x = 0.0f;
  if (left) x = -halfScreenW + w / 2.0f;
  if (right) x = halfScreenW - w / 2.0f;
  const float y = bottom ? -halfScreenH + h / 2.0f : halfScreenH - h / 2.0f;
  return {x, y, 0.0f};
}

}  // namespace

void AdSdkOverlay::Awake() {
  auto* root = object().AddComponent<ui::UiRoot>();
  root->sortingOrder = kSortingOrder;
  object().AddComponent<ui::UiCamera>();
  object().AddComponent<ui::UiEventSystem>();
}

void AdSdkOverlay::Rebuild() {
  if (Object* old = content_.get()) Object::Destroy(old);
  // The old label belongs to the dropped content, and only AddFullScreen makes a new one, so
  // Update must find the reference empty until then.
  countdown_.Reset();
  Object* content = Object::Create("Ads", &object());
  content_ = content;
  auto* root = GetComponent<ui::UiRoot>();
  const float unitsPerPixel = root->pixelSizeAdjustment();
  const AdSdk& sdk = AdSdk::Instance();
  for (const auto& [id, banner] : sdk.banners()) {
    if (banner.visible && !sdk.showingFullScreen()) AddBanner(id, unitsPerPixel);
  }
  // Set on both outcomes, so the scenes get their input back once the ad has ended.
  root->modal = sdk.showingFullScreen();
  if (sdk.showingFullScreen()) AddFullScreen(unitsPerPixel);
}

void AdSdkOverlay::AddBanner(int id, float unitsPerPixel) {
  const AdSdk::Banner& banner = AdSdk::Instance().banners().at(id);
  const int w = static_cast<int>(std::lround(banner.size.x * unitsPerPixel));
  const int h = static_cast<int>(std::lround(banner.size.y * unitsPerPixel));
  Object* object = Object::Create("Banner" + std::to_string(id), content_.get());
  object->SetLocalPosition(BannerCentre(banner.position, static_cast<float>(w),
                                        static_cast<float>(h), *GetComponent<ui::UiRoot>()));
  Rectangle(*object, w, h, banner.loads > 0 ? 0xFF2E6BD8 : 0xFF5A5A5A, 0);
  const std::string text =
      banner.label + (banner.loads > 0 ? "  AD #" + std::to_string(banner.loads) : "  loading");
  // A third of the height, but at least 12: a 50 unit banner gets 16, a 30 unit one gets 12
  // instead of 10.
  Text(*object, "Label", text, std::max(12, h / 3), w - 8, h - 4, 1);
  object->AddComponent<ui::BoxCollider>();
  // Captures the id and not the reference above, which need not outlive the banner's entry in
  // AdSdk.
  object->AddComponent<ui::Button>()->onClick.Add([id] { AdSdk::Instance().TapBanner(id); });
}

void AdSdkOverlay::AddFullScreen(float unitsPerPixel) {
  auto* root = GetComponent<ui::UiRoot>();
  const int w = static_cast<int>(std::lround(root->screenWidth() * unitsPerPixel));
  const int h = root->activeHeight();
  Object* panel = Object::Create("FullScreenAd", content_.get());
  // Depths stack the ad: panel 0, its texts 1, the "Close" box 2 and its caption 3.
  Rectangle(*panel, w, h, 0xF0101018, 0);
  panel->AddComponent<ui::BoxCollider>();
  panel->AddComponent<ui::Button>()->onClick.Add([] { AdSdk::Instance().TapFullScreen(); });
  const AdSdk& sdk = AdSdk::Instance();
  Text(*panel, "Label", sdk.showing_->label, 40, w - 40, 120, 1);
  countdown_ = &Text(*panel, "Countdown", "", 28, w - 40, 60, 1);
  countdown_->object().SetLocalPosition({0.0f, -120.0f, 0.0f});
  Object* close = Object::Create("Close", panel);
  // With a height of 960 the centre lies at -480 + 100 = -380, which leaves 60 units below the 80
  // unit high button.
  close->SetLocalPosition({0.0f, -static_cast<float>(h) / 2.0f + 100.0f, 0.0f});
  Rectangle(*close, 240, 80, 0xFFE0E0E0, 2);
  Text(*close, "Label", "Close", 32, 220, 70, 3).SetColor(Color::Black());
  close->AddComponent<ui::BoxCollider>();
  close->AddComponent<ui::Button>()->onClick.Add([] { AdSdk::Instance().CloseFullScreen(); });
}

void AdSdkOverlay::Update() {
  const AdSdk& sdk = AdSdk::Instance();
  ui::Label* countdown = countdown_.get();
  // The second test covers an ad that has ended while its label is still there.
  if (countdown == nullptr || !sdk.showing_) return;
  // Rounded up below, so 3.8 seconds left read as 4, and the text goes from 1 straight to "Reward
  // earned".
  const double left = sdk.showing_->outcome.duration - (Time::time() - sdk.showing_->startedAt);
  countdown->SetText(left > 0
                         ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                         : "Reward earned");
}

}  // namespace engine::sdk
