#pragma once
// The scene component that carries one HTTP exchange at a time over the engine's HTTP
// client: a POST with the system's User-Agent, a no-progress watchdog, the reader callback on
// success and the finish callback with the outcome. A Connect made while an exchange of this
// component runs waits until that exchange has ended.

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/http/HttpRequest.h"

namespace daifugo {

class HttpConnector : public engine::Component {
 public:
  using CreateWWW = std::function<std::unique_ptr<engine::http::HttpRequest>()>;
  using ParseResponse = std::function<void(const engine::http::HttpRequest&)>;
  using OnFinish = std::function<void(bool)>;

  // Seconds of game time between two progress samples of the watchdog.
  static constexpr double kWatchdogInterval = 30.0;

  // The request in flight exists and is not done.
  bool isConnecting() const;
  bool IsConnecting() const { return isConnecting(); }

  engine::Task ConnectPost(std::string url, std::string postData, ParseResponse parseResponse,
                           OnFinish onFinish);
  virtual engine::Task Connect(CreateWWW createWWW, ParseResponse parseResponse, OnFinish onFinish);
  engine::Task CheckTimeout();

  static std::string UserAgent();

 protected:
  void OnDestroy() override { ReleaseWWW(); }

 private:
  void ReleaseWWW();

  std::unique_ptr<engine::http::HttpRequest> _www;
  // An exchange of this component is between its start and its finish step; a later Connect
  // waits for it even while its request is done but not yet read.
  bool exchanging_ = false;
};

}  // namespace daifugo
