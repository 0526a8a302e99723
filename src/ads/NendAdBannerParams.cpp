/*
 * Turns a banner's key, spot and position into the colon-separated text the nend SDK reads.
 */
#include "ads/NendAdBannerParams.h"

#include <stdexcept>

#include "engine/Object.h"

namespace kestrel::ad {

int NendAdBannerParams::PositionToGravity(Position position) {
  switch (position) {
    case Position::Top:
      return 34;
    case Position::Bottom:
      return 40;
    case Position::TopLeft:
      return 3;
    case Position::TopRight:
      return 6;
    case Position::BottomLeft:
      return 9;
    case Position::BottomRight:
      return 12;
  }
  // Reached when an integer outside the enumerators was cast to Position.
  throw std::invalid_argument("position=" + std::to_string(static_cast<int>(position)));
}

int NendAdBannerParams::GetMarginTop(Position) {
  return 0;
}

std::string NendAdBannerParams::MakeParams() const {
  // Object "Ad", key "k", spot 5 and Bottom give "Ad:k:5:true:0:40:0:0:0:0:0:0:0:0"; the fields
  // are positional, so none may be dropped.
  std::string text = object().name() + ":" + apiKey + ":" + std::to_string(spotID) +
                     ":true:0:" + std::to_string(PositionToGravity(position));
  text += ":0:" + std::to_string(GetMarginTop(position)) + ":0:0";
  text += ":0:0:0:0";
  return text;
}

}  // namespace kestrel::ad
