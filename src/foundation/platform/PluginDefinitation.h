// Where the app's own Android plug-in classes live: a setting of the build.
#pragma once

#include <string>

namespace daifugo {

class PluginDefinitation {
 public:
  PluginDefinitation() = delete;

  static const std::string& packegeName();
  static void SetPackegeName(std::string name);
};

}  // namespace daifugo
