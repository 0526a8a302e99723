// Where the UI's TrueType font comes from and its faces by pixel size, opened once each.
// The font file is the setting DAIFUGO_FONT, else Debian's Noto Sans CJK (Japanese text).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/TrueTypeFont.h"

namespace engine {

class FontLibrary {
 public:
  explicit FontLibrary(std::string fontPath = DefaultFontPath());

  // The face at that size; null when no font file can be opened (text then draws nothing
  // and measures as empty, so a machine without the font still runs).
  const TrueTypeFont* Get(int pixelSize);
  const std::string& fontPath() const { return fontPath_; }

  static std::string DefaultFontPath();

  // The process's library, used by every label.
  static FontLibrary& Shared();

 private:
  std::string fontPath_;
  std::map<int, std::unique_ptr<TrueTypeFont>> faces_;
};

}  // namespace engine
