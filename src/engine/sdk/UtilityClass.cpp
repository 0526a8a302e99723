/*
 * Answers version, installed-package and launch requests from one shared State, which the setters
 * overwrite and the getters read. A launch passes the installed check first, then goes to the
 * launcher or, when none is set, to the log.
 */
#include "engine/sdk/UtilityClass.h"

#include "engine/Log.h"

#ifndef DAIFUGO_VERSION
#define DAIFUGO_VERSION "1.0.0"
#endif

namespace engine::sdk {
namespace {

struct State {
  std::string version = DAIFUGO_VERSION;
  std::set<std::string, std::less<>> installed;
  std::function<void(std::string_view)> launcher;
};

State& Get() {
  static State state;
  return state;
}

}  // namespace

std::string UtilityClass::getVersionName() {
  return Get().version;
}

bool UtilityClass::isInstalledApplication(std::string_view packageId) {
  return Get().installed.contains(packageId);
}

void UtilityClass::launchApp(std::string_view packageId) {
  if (!isInstalledApplication(packageId)) return;
  if (Get().launcher) {
    Get().launcher(packageId);
  } else {
    Log("launchApp " + std::string(packageId));
  }
}

void UtilityClass::SetVersionName(std::string version) {
  Get().version = std::move(version);
}

void UtilityClass::SetInstalledApplications(std::set<std::string, std::less<>> packageIds) {
  Get().installed = std::move(packageIds);
}

void UtilityClass::SetLauncher(std::function<void(std::string_view)> launcher) {
  Get().launcher = std::move(launcher);
}

void UtilityClass::Reset() {
  // Assigning a fresh State restores the build's version, empties the installed set and drops the
  // launcher in one step.
  Get() = State{};
}

}  // namespace engine::sdk
