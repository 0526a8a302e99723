#pragma once
// One HTTP exchange run by HttpClient. The request object is polled on the main thread: it is
// done once the answer is complete, failed or cancelled. Dispose (or destruction) removes it
// from the client at once, so an abandoned exchange stops using the connection.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

typedef void CURL;
struct curl_slist;

namespace engine::http {

class HttpClient;

class HttpRequest {
 public:
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  const std::string& url() const { return url_; }
  bool isDone() const { return done_; }
  // Empty while running and after success; otherwise why the exchange failed (no
  // connection, an HTTP error status, cancellation).
  const std::string& error() const { return error_; }
  long responseCode() const { return responseCode_; }
  // The answer's bytes so far (whole once done).
  const std::string& bytes() const { return body_; }
  std::size_t bytesDownloaded() const { return body_.size(); }
  // 0..1 of the announced length; without a length it still grows with every byte received,
  // so a change always means progress.
  float downloadProgress() const;

  // Stops the exchange; it is done with the error "cancelled".
  void Cancel();
  // Cancels when running and detaches from the client.
  void Dispose();

 private:
  friend class HttpClient;
  HttpRequest(HttpClient* client, std::string url);
  void Finish(std::string error);
  static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self);

  HttpClient* client_;
  std::string url_;
  std::string postBody_;
  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::string body_;
  std::int64_t expectedLength_ = -1;
  long responseCode_ = 0;
  std::string error_;
  bool done_ = false;
};

}  // namespace engine::http
