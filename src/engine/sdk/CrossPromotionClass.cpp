/*
 * Answers from a process-wide set of schemes, which is empty until SetInstalledSchemes replaces it
 * as a whole; a scheme must match exactly.
 */
#include "engine/sdk/CrossPromotionClass.h"

namespace engine::sdk {
namespace {
std::set<std::string, std::less<>>& schemes() {
  static std::set<std::string, std::less<>> installed;
  return installed;
}
}  // namespace

bool CrossPromotionClass::isInstalledApp(std::string_view urlScheme) {
  return schemes().count(urlScheme) > 0;
}

void CrossPromotionClass::SetInstalledSchemes(std::set<std::string, std::less<>> installed) {
  schemes() = std::move(installed);
}

}  // namespace engine::sdk
