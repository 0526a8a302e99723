#pragma once
// The parameters of a nend SDK banner, on the banner's object before the SDK's component:
// the SDK builds its banner from MakeParams' text.

#include <string>

#include "ads/AdNetworkIds.h"
#include "engine/Component.h"

namespace kestrel::ad {

class NendAdBannerParams : public engine::Component {
 public:
  std::string apiKey;
  int spotID = 0;
  Position position = Position::Top;

  // 14 fields joined by ":": object name, key, spot, "true", size 0, gravity, margins, colour.
  std::string MakeParams() const;
  // The SDK's gravity bits of a position; any other position is an error.
  static int PositionToGravity(Position position);
  static int GetMarginTop(Position position);
};

}  // namespace kestrel::ad
