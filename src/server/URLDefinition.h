#pragma once
// Addresses and links of the game, chosen by the build's environment. Every value is a
// setting: the defaults point at the local game server, and the app replaces them from its
// settings at start.

#include <array>
#include <string>

namespace daifugo {

struct URLSettings {
  // Indexed by environment - 1 (development, staging, production); no trailing slash.
  std::array<std::string, 3> appServerDomain = {"http://127.0.0.1:8080", "http://127.0.0.1:8080",
                                                "http://127.0.0.1:8080"};
  std::array<std::string, 3> assetBundleBase = {"http://127.0.0.1:8080", "http://127.0.0.1:8080",
                                                "http://127.0.0.1:8080"};
  std::string bundleFolder = "StandaloneLinux64";
  std::string versionUp;  // store page of the platform; empty on the desktop
  std::string review;
  std::string redirectUrl = "http://127.0.0.1:8080/";
  std::string supportMail = "support@localhost";
};

class URLDefinition {
 public:
  static void Configure(const URLSettings& settings);
  static const URLSettings& settings();

  // These three raise "env=" + the environment for an environment outside 1..3.
  static std::string APP_SETVER_DOMAIN();
  static std::string SERVER_MODE();
  static std::string ASSET_BUNDLE_BASE();
  static std::string ASSET_BUNDLE();
  static std::string VERSIONUP() { return settings().versionUp; }
  static std::string REVIEW() { return settings().review; }
  static std::string REDIRECT_URL() { return settings().redirectUrl; }
  static std::string SUPPORT_MAIL() { return settings().supportMail; }
};

}  // namespace daifugo
