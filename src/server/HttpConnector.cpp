/*
 * Carries an exchange with two coroutines that share _www: Connect waits for its turn, creates the
 * request, reads the answer and reports, while CheckTimeout samples the progress. A null _www is
 * how the watchdog tells Connect that it gave up.
 */
#include "server/HttpConnector.h"

#include "engine/http/HttpClient.h"
#include "server/ClientDevice.h"
#include "server/ServerLog.h"

namespace daifugo {

bool HttpConnector::isConnecting() const {
  return _www != nullptr && !_www->isDone();
}

std::string HttpConnector::UserAgent() {
  const ClientDevice device = ClientDevice::Read();
  return device.operatingSystem + "; " + device.deviceModel + "; " + device.appVersion;
}

// The request is built inside the callable, thus when this exchange's turn comes and not while it
// waits.
engine::Task HttpConnector::ConnectPost(std::string url, std::string postData,
                                        ParseResponse parseResponse, OnFinish onFinish) {
  CreateWWW createWWW = [url = std::move(url), body = std::move(postData)]() {
    return engine::http::HttpClient::Instance().Post(url, body, {{"User-Agent", UserAgent()}});
  };
  engine::Task exchange =
      Connect(std::move(createWWW), std::move(parseResponse), std::move(onFinish));
  co_await exchange;
}

engine::Task HttpConnector::Connect(CreateWWW createWWW, ParseResponse parseResponse,
                                    OnFinish onFinish) {
  while (exchanging_ || isConnecting()) co_await engine::NextFrame();
  exchanging_ = true;
  _www = createWWW();
  engine::Task watchdog = CheckTimeout();
  // Awaiters are named locals: g++ 12 mishandles non-trivial temporaries in co_await.
  engine::Until ended([this] { return _www == nullptr || _www->isDone(); });
  co_await ended;
  // A watchdog left sleeping could wake during the next exchange and judge that request by an old
  // sample.
  watchdog.Stop();

  bool outcome = false;
  std::exception_ptr raised;
  if (_www == nullptr) {
    outcome = false;  // released by the watchdog
  } else if (!_www->error().empty()) {
    ServerLog::Write("www.error=" + _www->error());
  } else {
    try {
      if (parseResponse) parseResponse(*_www);
      outcome = true;
    } catch (const std::exception& e) {
      ServerLog::Error(std::string("---HttpConnect:Error = ") + e.what());
      raised = std::current_exception();
    }
  }
  ReleaseWWW();
  exchanging_ = false;
  // Runs after the release and the flag, so it may start another Connect; a parse failure reports
  // false here before it is rethrown.
  if (onFinish) onFinish(outcome);
  if (raised) std::rethrow_exception(raised);
}

// Starting from -1 keeps a first sample of 0 from matching. With 0 at the start, 0.4 at 30 s and
// 0.4 again at 60 s, the request is released at 60 s.
engine::Task HttpConnector::CheckTimeout() {
  float lastProgress = -1.0f;
  while (_www != nullptr && !_www->isDone()) {
    const float progress = _www->downloadProgress();
    if (progress == lastProgress) {
      // No progress over the last interval: give up on the exchange.
      ReleaseWWW();
      co_return;
    }
    lastProgress = progress;
    engine::Seconds interval(kWatchdogInterval);
    co_await interval;
  }
}

void HttpConnector::ReleaseWWW() {
  if (_www == nullptr) return;
  _www->Dispose();
  _www.reset();
}

}  // namespace daifugo
