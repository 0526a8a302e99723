/*
 * Keeps one process-wide URLSettings object and picks addresses from it by build environment.
 * Configure replaces the whole object, and because the getters read it on each call, later calls
 * see the new values.
 */
#include "server/URLDefinition.h"

#include <stdexcept>

#include "server/BuildConst.h"

namespace daifugo {
namespace {

URLSettings& Current() {
  static URLSettings settings;
  return settings;
}

std::size_t EnvIndex() {
  // Environments count from 1 and the arrays from 0: environment 2 gives index 1, so SERVER_MODE
  // returns "STG".
  const int env = BuildConst::APP_ENV();
  if (env < 1 || env > 3) throw std::runtime_error("env=" + std::to_string(env));
  return static_cast<std::size_t>(env - 1);
}

}  // namespace

void URLDefinition::Configure(const URLSettings& settings) {
  Current() = settings;
}
const URLSettings& URLDefinition::settings() {
  return Current();
}

std::string URLDefinition::APP_SETVER_DOMAIN() {
  return Current().appServerDomain[EnvIndex()];
}

std::string URLDefinition::SERVER_MODE() {
  static const std::array<std::string, 3> kModes = {"DEV", "STG", "APP"};
  return kModes[EnvIndex()];
}

std::string URLDefinition::ASSET_BUNDLE_BASE() {
  return Current().assetBundleBase[EnvIndex()];
}

std::string URLDefinition::ASSET_BUNDLE() {
  // With bundleFolder "StandaloneLinux64" the base gains "/AssetBundles/StandaloneLinux64/".
  return ASSET_BUNDLE_BASE() + "/AssetBundles/" + Current().bundleFolder + "/";
}

}  // namespace daifugo
