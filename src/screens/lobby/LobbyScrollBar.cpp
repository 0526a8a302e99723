/*
 * Attaches a scroll thumb to the list's own object and ties it to the list's scroll view, so the
 * bar belongs to the list it serves.
 */
#include "screens/lobby/LobbyScrollBar.h"

#include "engine/Object.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/ScrollList.h"
#include "foundation/ui/ScrollThumb.h"

namespace daifugo::lobby {

ScrollThumb& LobbyScrollBar::Build(ScrollList& list, int width, int height) {
  constexpr int kDepth = 8;
  // A width of 600 puts the thumb at x = 600 / 2 + 4 = 304.
  ScrollThumb& thumb =
      ScrollThumb::Build(list.object(), *list.scrollView, static_cast<float>(width) / 2 + 4,
                         list.viewPitch / 2, static_cast<float>(height), kDepth);
  if (engine::ui::Sprite* sprite = thumb.thumb.get()) sprite->SetColor({1, 1, 1, 0});
  return thumb;
}

}  // namespace daifugo::lobby
