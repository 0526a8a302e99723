#pragma once
// The engine's HTTP client: libcurl's multi interface, advanced by Pump once a frame on the
// main thread, so no thread of the app ever waits for the network.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/http/HttpRequest.h"

typedef void CURLM;

namespace engine::http {

using Header = std::pair<std::string, std::string>;

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The process's client, which the frame loop pumps.
  static HttpClient& Instance();

  // Starts a POST of the raw `body` with the given headers.
  std::unique_ptr<HttpRequest> Post(std::string url, std::string body,
                                    const std::vector<Header>& headers);
  std::unique_ptr<HttpRequest> Get(std::string url, const std::vector<Header>& headers);

  // Moves every running exchange forward without blocking; marks finished ones done.
  void Pump();
  std::size_t runningCount() const { return running_.size(); }

 private:
  friend class HttpRequest;
  std::unique_ptr<HttpRequest> Start(std::unique_ptr<HttpRequest> request,
                                     const std::vector<Header>& headers, bool post);
  void Remove(HttpRequest* request);

  CURLM* multi_;
  std::vector<HttpRequest*> running_;
};

}  // namespace engine::http
