#pragma once
// Voice chat of friends rooms, a component of the hub. Its channel, indicators and permission
// check come with the voice-chat work; the roster calls these two points of it.

#include "engine/Component.h"

namespace daifugo {

class VoiceChatManager : public engine::Component {
 public:
  // The local join of a room has completed.
  virtual void OnSuccessJoinRoom() {}
  // The room was left: voice chat ends.
  virtual void OnLeftRoom() {}
};

}  // namespace daifugo
