// Desktop stand-in of the cross-promotion plug-in: tells whether an app is installed by the
// URL scheme it registers ("scheme://"). The installed schemes are a setting.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace engine::sdk {

class CrossPromotionClass {
 public:
  static bool isInstalledApp(std::string_view urlScheme);
  static void SetInstalledSchemes(std::set<std::string, std::less<>> schemes);
};

}  // namespace engine::sdk
