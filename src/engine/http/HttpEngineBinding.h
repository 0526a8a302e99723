#pragma once
// Hooks an HttpClient into the running engine: its Pump runs once a frame in the message
// phase, so every finished exchange is seen by the frame's scripts and tasks.

#include "engine/Application.h"
#include "engine/http/HttpClient.h"

namespace engine::http {

class HttpEngineBinding {
 public:
  HttpEngineBinding(Application& app, HttpClient& client);
  ~HttpEngineBinding();
  HttpEngineBinding(const HttpEngineBinding&) = delete;
  HttpEngineBinding& operator=(const HttpEngineBinding&) = delete;

 private:
  Application& app_;
  FrameHookId pump_;
};

}  // namespace engine::http
