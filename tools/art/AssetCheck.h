// Verifies a built asset folder against the list: atlases parse, every sprite is there.
#pragma once

#include <string>
#include <vector>

#include "ArtList.h"

namespace daifugo::art {

struct AtlasLine {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;
  bool hasBorder = false;
  int border[4] = {0, 0, 0, 0};
};

// Parses the text of a NAME.atlas file; false with `error` set on the first bad line.
bool ParseAtlasText(const std::string& text, std::vector<AtlasLine>& out, std::string& error);

// Every problem found in `dir` (empty when the folder is complete).
std::vector<std::string> CheckAssets(const ArtList& list, const std::string& dir);

}  // namespace daifugo::art
