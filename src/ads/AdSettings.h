#pragma once
// The ad layer's settings: the ad server's base address (the client's "--ad-server URL", by
// default the loopback server that scripts/run.sh starts) and the stand-in SDKs' scripted
// outcomes ("--ad-sdk-config FILE"). Also AD_SERVER_URL and DAIFUGO_AD_SDK_CONFIG in the
// environment.

#include <string>

namespace kestrel::ad {

class AdSettings {
 public:
  static constexpr const char* kDefaultServer = "http://127.0.0.1:8081";

  // Applies the server and the SDK script; an empty one is the environment's, else the
  // default. A bad value is reported in *error (false).
  static bool Configure(std::string server, std::string sdkConfig, std::string* error);
  // A base address the layer may post to: http or https, no blanks or control characters.
  static bool IsServerUrl(const std::string& url);
};

}  // namespace kestrel::ad
