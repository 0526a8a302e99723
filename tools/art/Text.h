// Text drawn with the Noto CJK fonts through SDL_ttf, as coverage masks.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "Image.h"

typedef struct _TTF_Font TTF_Font;

namespace daifugo::art {

enum class Face { kSans, kSansBold, kSerifBold };

struct TextStyle {
  Face face = Face::kSansBold;
  int size = 24;
  Paint fill = Colour{1, 1, 1, 1};
  // Up to two outlines, inner first; width 0 turns one off.
  int outline = 0;
  Colour outlineColour{0, 0, 0, 1};
  int outline2 = 0;
  Colour outline2Colour{0, 0, 0, 1};
  int shadowBlur = 0;
  Vec2 shadowOffset{0, 0};
  Colour shadowColour{0, 0, 0, 0.5f};
  // Text wider than this (pixels, 0 = no limit) is set in a smaller size.
  int maxWidth = 0;
};

class Text {
 public:
  // Opens the fonts below `fontDir`; false when they are missing.
  bool Open(const std::string& fontDir);
  ~Text();

  // Coverage of the rendered text, cropped to the ink, with `pad` empty pixels around it.
  Mask Render(std::string_view utf8, Face face, int size, int pad) const;
  // Draws the text with its ink centred on `centre`.
  void Draw(Image& image, Vec2 centre, std::string_view utf8, const TextStyle& style) const;
  // Ink width of the text at a size.
  int InkWidth(std::string_view utf8, Face face, int size) const;

 private:
  TTF_Font* Font(Face face, int size) const;
  std::string files_[3];
  mutable std::map<std::pair<int, int>, TTF_Font*> fonts_;
  // Atlases are drawn on several threads; SDL_ttf and the font cache are used by one at a time.
  mutable std::mutex mutex_;
};

}  // namespace daifugo::art
