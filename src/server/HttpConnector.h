#pragma once
// Carries one HTTP exchange at a time over the engine's HTTP client: a POST with the system's
// User-Agent, a no-progress watchdog, the reader callback on success and the finish callback
// with the outcome. It is driven once a frame by Update with the game time; a Connect made
// while an exchange runs waits until that exchange has ended.

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/http/HttpRequest.h"

namespace daifugo {

class HttpConnector {
 public:
  using CreateWWW = std::function<std::unique_ptr<engine::http::HttpRequest>()>;
  using ParseResponse = std::function<void(const engine::http::HttpRequest&)>;
  using OnFinish = std::function<void(bool)>;

  // Seconds of game time between two progress samples of the watchdog.
  static constexpr double kWatchdogInterval = 30.0;

  HttpConnector() = default;
  virtual ~HttpConnector() = default;
  HttpConnector(const HttpConnector&) = delete;
  HttpConnector& operator=(const HttpConnector&) = delete;

  // The request in flight exists and is not done.
  bool isConnecting() const;
  bool IsConnecting() const { return isConnecting(); }
  // An exchange is running or waiting to start.
  bool isBusy() const { return running_ || !waiting_.empty(); }

  void ConnectPost(const std::string& url, std::string postData, ParseResponse parseResponse,
                   OnFinish onFinish);
  virtual void Connect(CreateWWW createWWW, ParseResponse parseResponse, OnFinish onFinish);

  // One frame at game time `now` (seconds). An error raised by the reader leaves here after
  // the finish callback has run.
  virtual void Update(double now);

  static std::string UserAgent();

 protected:
  double now() const { return now_; }

 private:
  struct Exchange {
    CreateWWW createWWW;
    ParseResponse parseResponse;
    OnFinish onFinish;
  };

  void Start(Exchange exchange);
  void CheckTimeout();
  void Finish();
  void ReleaseWWW();

  std::unique_ptr<engine::http::HttpRequest> _www;
  std::deque<Exchange> waiting_;
  Exchange current_;
  bool running_ = false;
  double now_ = 0.0;
  float lastProgress_ = -1.0f;
  double nextSample_ = 0.0;
};

}  // namespace daifugo
