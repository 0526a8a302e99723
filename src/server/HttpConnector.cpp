#include "server/HttpConnector.h"

#include "engine/http/HttpClient.h"
#include "server/ClientDevice.h"
#include "server/ServerLog.h"

namespace daifugo {

bool HttpConnector::isConnecting() const {
  return _www != nullptr && !_www->isDone();
}

std::string HttpConnector::UserAgent() {
  const ClientDevice& device = ClientDevice::Current();
  return device.operatingSystem + "; " + device.deviceModel + "; " + device.appVersion;
}

void HttpConnector::ConnectPost(const std::string& url, std::string postData,
                                ParseResponse parseResponse, OnFinish onFinish) {
  auto createWWW = [url, body = std::move(postData)]() {
    return engine::http::HttpClient::Instance().Post(url, body, {{"User-Agent", UserAgent()}});
  };
  Connect(std::move(createWWW), std::move(parseResponse), std::move(onFinish));
}

void HttpConnector::Connect(CreateWWW createWWW, ParseResponse parseResponse, OnFinish onFinish) {
  Exchange exchange{std::move(createWWW), std::move(parseResponse), std::move(onFinish)};
  if (isBusy()) {
    waiting_.push_back(std::move(exchange));  // starts once the running one has ended
    return;
  }
  Start(std::move(exchange));
}

void HttpConnector::Start(Exchange exchange) {
  current_ = std::move(exchange);
  running_ = true;
  _www = current_.createWWW();
  // The watchdog takes its first sample at once.
  lastProgress_ = -1.0f;
  CheckTimeout();
}

void HttpConnector::CheckTimeout() {
  if (_www == nullptr || _www->isDone()) return;
  const float progress = _www->downloadProgress();
  if (progress != lastProgress_) {
    lastProgress_ = progress;
    nextSample_ = now_ + kWatchdogInterval;
    return;
  }
  // No progress over the last interval: give up on the exchange.
  ReleaseWWW();
}

void HttpConnector::ReleaseWWW() {
  if (_www == nullptr) return;
  _www->Dispose();
  _www.reset();
}

void HttpConnector::Update(double now) {
  now_ = now;
  if (!running_) {
    if (waiting_.empty()) return;
    Exchange next = std::move(waiting_.front());
    waiting_.pop_front();
    Start(std::move(next));
  }
  if (_www != nullptr && !_www->isDone() && now_ >= nextSample_) CheckTimeout();
  if (_www == nullptr || _www->isDone()) Finish();
}

void HttpConnector::Finish() {
  Exchange exchange = std::move(current_);
  current_ = Exchange{};
  bool outcome = false;
  std::exception_ptr raised;
  if (_www == nullptr) {
    outcome = false;  // released by the watchdog
  } else if (!_www->error().empty()) {
    ServerLog::Write("www.error=" + _www->error());
  } else {
    try {
      if (exchange.parseResponse) exchange.parseResponse(*_www);
      outcome = true;
    } catch (const std::exception& e) {
      ServerLog::Error(std::string("---HttpConnect:Error = ") + e.what());
      raised = std::current_exception();
    }
  }
  ReleaseWWW();
  running_ = false;
  if (exchange.onFinish) exchange.onFinish(outcome);
  if (raised) std::rethrow_exception(raised);
}

}  // namespace daifugo
