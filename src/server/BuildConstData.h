#pragma once
// The build constants: which environment a build talks to and whether it is a debug build.
// Only env and debug are read by the game; the rest belongs to the build tooling.

#include <string>

namespace daifugo {

struct BuildConstData {
  int version = 1;
  int env = 1;  // BuildConst::ENV
  bool debug = false;
  bool forPhoto = false;
  std::string version_setting = "1.0.0";
  std::string version_setting_short = "1.0";
  int res_ver_ios = 0;
  std::string outputDir;
};

}  // namespace daifugo
