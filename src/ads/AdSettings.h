#pragma once
// The ad layer's command-line settings: "--ad-server URL" (the ad server's base address, by
// default the loopback server that scripts/run.sh starts) and "--ad-sdk-config FILE" (the
// stand-in SDKs' scripted outcomes). Also AD_SERVER_URL and DAIFUGO_AD_SDK_CONFIG in the
// environment.

#include <string>
#include <vector>

namespace kestrel::ad {

class AdSettings {
 public:
  static constexpr const char* kDefaultServer = "http://127.0.0.1:8081";

  // Takes the ad settings out of the arguments and applies them; returns the others. A bad
  // value is reported in *error.
  static std::vector<std::string> ConfigureFromCommandLine(std::vector<std::string> args,
                                                           std::string* error);
  // A base address the layer may post to: http or https, no blanks or control characters.
  static bool IsServerUrl(const std::string& url);
};

}  // namespace kestrel::ad
