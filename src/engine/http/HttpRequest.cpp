/*
 * Holds the state of one exchange: OnData gathers the body as curl delivers it, and Finish marks
 * the end, whether by completion, cancellation or a failed start. Dispose cancels first, so the
 * easy handle has left the multi handle before it is freed.
 */
#include "engine/http/HttpRequest.h"

#include <curl/curl.h>

#include "engine/http/HttpClient.h"

namespace engine::http {

HttpRequest::HttpRequest(HttpClient* client, std::string url)
    : client_(client), url_(std::move(url)) {}

HttpRequest::~HttpRequest() {
  Dispose();
}

float HttpRequest::downloadProgress() const {
  if (done_ && error_.empty()) return 1.0f;
  const double received = static_cast<double>(body_.size());
  // The extra 1 holds back the last step: 100 of 100 bytes give 100/101, not 1.
  if (expectedLength_ > 0) return static_cast<float>(received / (expectedLength_ + 1.0));
  // 1024 bytes give 0.5, 3072 give 0.75.
  return static_cast<float>(received / (received + 1024.0));
}

void HttpRequest::Cancel() {
  if (done_) return;
  if (client_ != nullptr) client_->Remove(this);
  Finish("cancelled");
}

void HttpRequest::Dispose() {
  Cancel();
  if (easy_ != nullptr) {
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
  }
  curl_slist_free_all(headers_);
  headers_ = nullptr;
  client_ = nullptr;
}

void HttpRequest::Finish(std::string error) {
  done_ = true;
  error_ = std::move(error);
}

std::size_t HttpRequest::OnData(char* data, std::size_t size, std::size_t count, void* self) {
  auto* request = static_cast<HttpRequest*>(self);
  request->body_.append(data, size * count);
  if (request->expectedLength_ < 0) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(request->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) ==
        CURLE_OK) {
      request->expectedLength_ = length;
    }
  }
  // Any other count would make curl abort the transfer.
  return size * count;
}

}  // namespace engine::http
