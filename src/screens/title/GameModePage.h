#pragma once
// One page of the game-mode carousel: the mode's picture and caption, and the button effect
// that every page change clears.

#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Sprite.h"

namespace daifugo {

class GameModePage : public engine::Component {
 public:
  enum class Page { Zenkoku = 0, Friend = 1, Standalone = 2 };

  struct Art {
    std::string_view modeSp;
    std::string_view textSp;
  };
  // The sprites of a page; none for a value outside the three pages.
  static const Art* ArtOf(Page page);

  engine::Ref<engine::ui::Sprite> modeSp;
  engine::Ref<engine::ui::Sprite> textSp;
  engine::Ref<engine::Object> effect;

  void SetPage(Page page);

  // Builds a page (picture over caption) under the parent.
  static GameModePage* Build(engine::Object& parent, const std::string& name);
};

}  // namespace daifugo
