#pragma once
// The ad layer's static configuration: the ad-server environment and base address, the app
// code and version sent with every request, and the tables between the ad server's network
// codes and the layer's network ids.

#include <string>
#include <string_view>
#include <vector>

#include "ads/AdNetworkIds.h"

namespace kestrel::ad {

class AdConfig {
 public:
  enum class Env { Development = 0, Staging = 1, Production = 2 };

  static constexpr std::string_view LIBRARY_VERSION = "2.0.2";
  static constexpr int OS_CODE_OTHER = 0;
  static constexpr int OS_CODE_ANDROID = 1;
  static constexpr int OS_CODE_IOS = 2;
  // The ad server's name for the engine maker's video network, both ways.
  static constexpr std::string_view ENGINE_ADS_CODE = "engine_ads";
  // The key of the engine's version text in every request.
  static constexpr std::string_view ENGINE_VERSION_KEY = "ver_engine";
  // The key of the analytics switch in every reply.
  static constexpr std::string_view ANALYTICS_SWITCH_KEY = "engine_analytics";

  static void Init(std::string appCode, std::string appVersion);
  static const std::string& appCode();
  static const std::string& appVersion();

  static Env env();
  // Throws "env=" and the value for a number outside 0 to 2.
  static void SetEnv(int env);
  // The base address of one environment (a setting); the current one is AD_SERVER_URL().
  static void SetServerUrl(Env env, std::string url);
  static std::string AD_SERVER_URL();

  static void AddAdMobTestDevice(std::string_view deviceId);
  static const std::vector<std::string>& adMobTestDevices();

  static AdNetworkId Code2Id(std::string_view code);
  static InterstitialId Code2IdInterstitial(std::string_view code);
  static MovieId Code2IdMovie(std::string_view code);
  static std::string Id2Code(AdNetworkId id);
  static std::string Id2Code(InterstitialId id);
  static std::string Id2Code(MovieId id);

  // The enumerator names, as logs and result uploads of unknown ids show them.
  static std::string_view Name(AdNetworkId id);
  static std::string_view Name(InterstitialId id);
  static std::string_view Name(MovieId id);

  // Inside a development environment no ad SDK runs and placeholders stand in for them (a
  // setting; off on every installed build).
  static bool isDevelopmentEnvironment();
  static void SetDevelopmentEnvironment(bool on);

  // Back to the start-up state (tests).
  static void Reset();
};

}  // namespace kestrel::ad
