// One drawn sprite: its name, its picture and, for nine-slice frames, the fixed borders.
#pragma once

#include <optional>
#include <string>

#include "Image.h"

namespace daifugo::art {

struct Border {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct Sprite {
  std::string name;
  Image image;
  std::optional<Border> border;
};

}  // namespace daifugo::art
