/*
 * Settles the ad layer's two startup settings and pushes them out: the server address goes into
 * AdConfig for the development, staging and production environments, the scripted outcomes into
 * the shared AdSdk. The server is applied first, so a bad SDK file makes Configure fail with the
 * new address already in place.
 */
#include "ads/AdSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ads/AdConfig.h"
#include "engine/sdk/AdSdk.h"
#include "engine/sdk/AdSdkConfig.h"

namespace kestrel::ad {
namespace {

bool ApplyServer(const std::string& url, std::string* error) {
  if (!AdSettings::IsServerUrl(url)) {
    *error = "--ad-server needs an http or https address";
    return false;
  }
  for (AdConfig::Env env :
       {AdConfig::Env::Development, AdConfig::Env::Staging, AdConfig::Env::Production}) {
    AdConfig::SetServerUrl(env, url);
  }
  return true;
}

bool ApplySdkConfig(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "--ad-sdk-config: cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string why;
  auto config = engine::sdk::AdSdkConfig::Parse(text.str(), &why);
  if (!config) {
    *error = "--ad-sdk-config: " + why;
    return false;
  }
  engine::sdk::AdSdk::Instance().Configure(*config);
  return true;
}

}  // namespace

bool AdSettings::IsServerUrl(const std::string& url) {
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7F) return false;
  }
  return url.size() > 8;
}

bool AdSettings::Configure(std::string server, std::string sdkConfig, std::string* error) {
  if (server.empty()) {
    const char* env = std::getenv("AD_SERVER_URL");
    // A variable that is set but empty counts as unset.
    server = env != nullptr && *env != '\0' ? env : kDefaultServer;
  }
  if (sdkConfig.empty()) {
    if (const char* env = std::getenv("DAIFUGO_AD_SDK_CONFIG"); env != nullptr) sdkConfig = env;
  }
  if (!ApplyServer(server, error)) return false;
  // Having no SDK file is a success and leaves the SDK's configuration untouched.
  return sdkConfig.empty() || ApplySdkConfig(sdkConfig, error);
}

}  // namespace kestrel::ad
