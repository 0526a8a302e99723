#pragma once
// The flow layout of phrase widgets: left to right in rows of at most messageMaxW units,
// a gap between phrases and between rows; a widget that does not fit starts a new row.

#include <vector>

namespace daifugo {

class ChatMessage;

class GridChatMessage {
 public:
  float messageMaxW = 600;
  float massageSpaceW = 30;
  float messageSpaceH = 10;

  void Reposition(const std::vector<ChatMessage*>& list) const;
};

}  // namespace daifugo
