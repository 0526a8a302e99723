// Hooks a NetClient into the running engine: its Service runs once a frame in the frame's
// message phase (so every notification arrives on the main thread before any script), and the
// networking log goes to the engine's log, never above warning level.
#pragma once

#include "engine/Application.h"
#include "engine/net/NetClient.h"

namespace engine::net {

class NetEngineBinding {
 public:
  NetEngineBinding(Application& app, NetClient& client);
  ~NetEngineBinding();
  NetEngineBinding(const NetEngineBinding&) = delete;
  NetEngineBinding& operator=(const NetEngineBinding&) = delete;

 private:
  Application& app_;
  FrameHookId pump_;
};

}  // namespace engine::net
