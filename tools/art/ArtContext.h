// What every drawing routine may use.
#pragma once

#include "Text.h"

namespace daifugo::art {

struct ArtContext {
  const Text& text;
};

}  // namespace daifugo::art
