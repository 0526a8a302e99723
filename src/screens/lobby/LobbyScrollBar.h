// The visible vertical bar of a lobby list: a thin white thumb at the list's right edge, shown
// only while the list's content is taller than its view.
#pragma once

namespace daifugo {
class ScrollList;
class ScrollThumb;
}  // namespace daifugo

namespace daifugo::lobby {

class LobbyScrollBar {
 public:
  LobbyScrollBar() = delete;
  // A bar at the right edge of that list, whose view is width × height.
  static ScrollThumb& Build(ScrollList& list, int width, int height);
};

}  // namespace daifugo::lobby
