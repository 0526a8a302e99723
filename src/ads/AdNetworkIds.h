#pragma once
// The ad layer's numbering of ad networks, slot positions and result kinds. The numbers are
// the ones the queue file and the ad server's tables use, so they never change.

#include <cstdint>

namespace kestrel::ad {

// Banner networks (AdNetwork.Id). 5 and 6 exist in the numbering but have no adapter.
enum class AdNetworkId : std::uint8_t {
  None = 0,
  AdMobMediation = 1,
  Nend = 2,
  Kestrel = 3,
  AdMob = 4,
  iAd = 5,
  iMobile = 6
};

// Interstitial networks (AdNetworkInterstitial.Id).
enum class InterstitialId : std::uint8_t {
  None = 0,
  Nend = 1,
  AdMob = 2,
  AppLovin = 3,
  NendVideo = 4,
  NendFullBoard = 5
};

// Rewarded-movie networks (AdNetworkMovie.Id). 2 and 4 have no adapter.
enum class MovieId : std::uint8_t {
  None = 0,
  EngineAds = 1,
  AdColony = 2,
  AppLovin = 3,
  Maio = 4,
  Nend = 5
};

// Where a banner sits on the screen (AdPlugin.Position).
enum class Position : std::int32_t {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5
};

// Banner and interstitial result kinds (AdConfig.ResultType).
enum class ResultType : std::uint8_t { Success = 1, Failed = 2, Click = 3 };
// Movie result kinds (AdConfig.ResultTypeMovie).
enum class ResultTypeMovie : std::uint8_t { Success = 1, Failed = 2, Show = 3 };
// How results reach the ad server (AdConfig.ResultSendMode).
enum class ResultSendMode : std::uint8_t { EveryTime = 0, InBoot = 1, Stop = 2 };

}  // namespace kestrel::ad
