/*
 * Turns the plug-in's colon-separated parameter text into one AdSdk banner and passes that
 * banner's results on as events. Create must succeed before Show and Hide have an effect, since a
 * banner id of 0 stands for no banner. OnDestroy gives the banner back.
 */
#include "engine/sdk/NendAdBanner.h"

#include <vector>

#include "engine/render/Screen.h"
#include "engine/sdk/AdSdk.h"

namespace engine::sdk {
namespace {

// Keeps empty fields, so "a::b" gives three and an empty text gives one. The views point into the
// text and must not outlive it.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t colon; (colon = text.find(':', start)) != std::string_view::npos;) {
    fields.push_back(text.substr(start, colon - start));
    start = colon + 1;
  }
  fields.push_back(text.substr(start));
  return fields;
}

// The banner position of a gravity: bottom when its bottom bit is set, corners by left/right.
int PositionOfGravity(int gravity) {
  // For example, 12 has bits 8 and 4 set and gives 5, bottom right; 8 alone gives 1, bottom
  // centre.
  const bool bottom = (gravity & 8) != 0;
  if ((gravity & 1) != 0) return bottom ? 4 : 2;
  if ((gravity & 4) != 0) return bottom ? 5 : 3;
  return bottom ? 1 : 0;
}

}  // namespace

bool NendAdBanner::Create(std::string_view params) {
  const std::vector<std::string_view> fields = Fields(params);
  if (fields.size() != 14 || fields[1].empty()) return false;
  int gravity = 0;
  for (char c : fields[5]) {
    if (c < '0' || c > '9') return false;
    gravity = gravity * 10 + (c - '0');
    // Checked at each digit, so a long number is refused before it can overflow. An empty field
    // has no digits and stays 0, top centre.
    if (gravity > 255) return false;
  }
  apiKey_ = std::string(fields[1]);
  // Scales by the shorter side, whatever the orientation: 640 × 960 gives 2 and a banner of 640 ×
  // 100 pixels.
  const float scale = static_cast<float>(std::min(Screen::width(), Screen::height())) / 320.0f;
  AdSdk& sdk = AdSdk::Instance();
  banner_ = sdk.CreateBanner("banner.2", "nend " + std::string(fields[2]),
                             {320.0f * scale, 50.0f * scale}, PositionOfGravity(gravity));
  sdk.SetBannerTapHandler(banner_, [this] { onClicked.Raise(); });
  sdk.LoadBanner(banner_, [this](bool loaded) {
    if (loaded) {
      onReceived.Raise();
      onLoaded.Raise();
    } else {
      onFailedToReceive.Raise();
    }
  });
  return true;
}

void NendAdBanner::Show() {
  if (banner_ != 0) AdSdk::Instance().SetBannerVisible(banner_, true);
}

void NendAdBanner::Hide() {
  if (banner_ != 0) AdSdk::Instance().SetBannerVisible(banner_, false);
}

void NendAdBanner::OnDestroy() {
  if (banner_ != 0) AdSdk::Instance().DestroyBanner(banner_);
  // Back to 0, so a later Show or Hide does nothing.
  banner_ = 0;
}

}  // namespace engine::sdk
