// Where the tutorial goes when it ends: back to the options screen when that screen started
// it (it sets the flag before it loads "Tutorial"), else to the title.
#pragma once

namespace daifugo {

struct TutorialReturn {
  static inline bool fromSceneConfig = false;
};

}  // namespace daifugo
