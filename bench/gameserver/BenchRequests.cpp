/*
 * Builds the MessagePack bodies of the benchmark requests and posts them through libcurl, timing
 * each transfer. The body functions start from the same user block and add their own fields before
 * packing. A TimedClient sets up one curl handle in its constructor and uses it for each Post,
 * which is what lets the connection stay open between requests.
 */
#include "BenchRequests.h"

#include <chrono>

#include "server/MessagePackData.h"

namespace daifugo::bench {
namespace {

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  // curl takes any other count than the one it passed as a write error and aborts the transfer.
  return size * count;
}

daifugo::MessagePackData Request(const std::string& termId) {
  daifugo::MessagePackData user;
  user.Set("term_id", termId);
  user.Set("user_os", std::int32_t{1});
  user.Set("ver_app", "1.0.0");
  daifugo::MessagePackData body;
  body.Set("user", user);
  return body;
}

}  // namespace

std::string TermId(int client) {
  return "bench-device-" + std::to_string(client) + "-0123456789";
}

std::string StatusBody(const std::string& termId) {
  daifugo::MessagePackData body = Request(termId);
  body.Set("os_detail", "Linux");
  body.Set("device_model", "Bench");
  body.Set("restart", std::int32_t{0});
  body.Set("friend_stamp", "");
  body.Set("block_stamp", "");
  return body.Pack();
}

std::string RankingBody(const std::string& termId, const std::string& rankingId) {
  daifugo::MessagePackData body = Request(termId);
  body.Set("ranking_id", rankingId);
  body.Set("player_type", std::int32_t{0});
  body.Set("record_num", std::int32_t{100});
  return body.Pack();
}

TimedClient::TimedClient(const std::string& url, std::string body) : body_(std::move(body)) {
  easy_ = curl_easy_init();
  headers_ = curl_slist_append(nullptr, "User-Agent: Linux; Bench; 1.0.0");
  // An empty value removes the header, so curl does not wait for a "100 Continue" before sending a
  // larger body.
  headers_ = curl_slist_append(headers_, "Expect:");
  curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
  // curl keeps this pointer without copying the data, so body_ must stay unchanged as long as the
  // handle is in use.
  curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body_.data());
  curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE, static_cast<long>(body_.size()));
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &answer_);
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
}

TimedClient::~TimedClient() {
  curl_slist_free_all(headers_);
  curl_easy_cleanup(easy_);
}

void TimedClient::ForbidReuse() {
  curl_easy_setopt(easy_, CURLOPT_FORBID_REUSE, 1L);
}

bool TimedClient::Post() {
  // Collect only appends, so an answer left from the previous request would make an empty one look
  // filled.
  answer_.clear();
  const auto start = std::chrono::steady_clock::now();
  const CURLcode code = curl_easy_perform(easy_);
  const auto end = std::chrono::steady_clock::now();
  // Failed requests are recorded too, so the list has one entry per Post.
  latenciesMs_.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  return code == CURLE_OK && !answer_.empty();
}

}  // namespace daifugo::bench
