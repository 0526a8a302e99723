/*
 * Runs HTTP exchanges on one curl multi handle. Post and Get build a request, Start configures its
 * easy handle and registers it, and Pump moves the transfers on and finishes the completed ones.
 * The caller owns the request; running_ holds bare pointers, which is why a request takes itself
 * out through Remove when it is cancelled or destroyed.
 */
#include "engine/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>

namespace engine::http {
namespace {

// curl_global_init is not thread-safe; run it once before the first handle.
void InitCurlOnce() {
  // A function-local static is initialised once even when threads race here. A failure is
  // remembered too, so later clients also throw.
  static const bool initialized = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == 0; }();
  if (!initialized) throw std::runtime_error("libcurl initialisation failed");
}

}  // namespace

HttpClient::HttpClient() {
  InitCurlOnce();
  multi_ = curl_multi_init();
  if (multi_ == nullptr) throw std::runtime_error("libcurl multi handle failed");
}

HttpClient::~HttpClient() {
  // Loops over a copy because Cancel calls Remove, which erases from running_. A request that
  // outlives the client is done by then, so its own Cancel returns before touching client_.
  for (HttpRequest* request : std::vector<HttpRequest*>(running_)) request->Cancel();
  for (HttpRequest* request : running_) request->client_ = nullptr;
  curl_multi_cleanup(multi_);
}

HttpClient& HttpClient::Instance() {
  static HttpClient client;
  return client;
}

std::unique_ptr<HttpRequest> HttpClient::Post(std::string url, std::string body,
                                              const std::vector<Header>& headers) {
  std::unique_ptr<HttpRequest> request(new HttpRequest(this, std::move(url)));
  request->postBody_ = std::move(body);
  return Start(std::move(request), headers, true);
}

std::unique_ptr<HttpRequest> HttpClient::Get(std::string url, const std::vector<Header>& headers) {
  std::unique_ptr<HttpRequest> request(new HttpRequest(this, std::move(url)));
  return Start(std::move(request), headers, false);
}

std::unique_ptr<HttpRequest> HttpClient::Start(std::unique_ptr<HttpRequest> request,
                                               const std::vector<Header>& headers, bool post) {
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    // The failure travels inside the returned request, already done, so the caller gets an object
    // either way.
    request->Finish("cannot create a request");
    return request;
  }
  request->easy_ = easy;
  curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
  // Lets Pump find the request that belongs to a finished easy handle.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Makes curl refuse other schemes, such as file:.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  if (post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // curl does not copy this buffer, so the body lives in the request for as long as the transfer
    // may read it.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->postBody_.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request->postBody_.size()));
  }
  for (const Header& header : headers) {
    const std::string line = header.first + ": " + header.second;
    // The list copies the line, but the list itself must outlast the transfer; Dispose frees it
    // after the easy handle.
    request->headers_ = curl_slist_append(request->headers_, line.c_str());
  }
  // No "Expect: 100-continue" round trip for small bodies.
  request->headers_ = curl_slist_append(request->headers_, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->headers_);
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    request->Finish("cannot start the request");
    return request;
  }
  // Listed only once the multi handle has accepted it, so Remove detaches only handles that were
  // added.
  running_.push_back(request.get());
  return request;
}

void HttpClient::Remove(HttpRequest* request) {
  const auto found = std::find(running_.begin(), running_.end(), request);
  if (found == running_.end()) return;
  running_.erase(found);
  curl_multi_remove_handle(multi_, request->easy_);
}

void HttpClient::Pump() {
  if (running_.empty()) return;
  int stillRunning = 0;
  curl_multi_perform(multi_, &stillRunning);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    HttpRequest* request = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
    if (request == nullptr) continue;
    const CURLcode code = message->data.result;
    // The result is read before this call because removing the handle invalidates the message.
    Remove(request);
    curl_easy_getinfo(request->easy_, CURLINFO_RESPONSE_CODE, &request->responseCode_);
    if (code != CURLE_OK) {
      request->Finish(curl_easy_strerror(code));
    } else if (request->responseCode_ >= 400) {
      // Status 404 becomes the error "HTTP 404"; the body received stays readable.
      request->Finish("HTTP " + std::to_string(request->responseCode_));
    } else {
      request->Finish("");
    }
  }
}

}  // namespace engine::http
