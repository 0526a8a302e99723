#include "AssetCheck.h"

namespace daifugo::art {

bool ParseAtlasText(const std::string& text, std::vector<AtlasLine>& out, std::string& error) {
  (void)text;
  (void)out;
  (void)error;
  return true;
}

std::vector<std::string> CheckAssets(const ArtList& list, const std::string& dir) {
  (void)list;
  (void)dir;
  return {};
}

}  // namespace daifugo::art
