#pragma once
// The requests of the game server benchmarks: request bodies, and a keep-alive client that
// times each POST.

#include <curl/curl.h>

#include <string>
#include <vector>

namespace daifugo::bench {

// The device id of benchmark client `client`.
std::string TermId(int client);
// A "get_status" body of device `termId`.
std::string StatusBody(const std::string& termId);
// A "get_ranking" body of device `termId` asking for the best 100 rows of `rankingId`.
std::string RankingBody(const std::string& termId, const std::string& rankingId);

// One keep-alive connection POSTing to one URL.
class TimedClient {
 public:
  TimedClient(const std::string& url, std::string body);
  ~TimedClient();
  TimedClient(const TimedClient&) = delete;
  TimedClient& operator=(const TimedClient&) = delete;

  // One request; false when it failed or had no answer. Its latency is kept.
  bool Post();
  // A new connection for every request from now on.
  void ForbidReuse();
  const std::vector<double>& latenciesMs() const { return latenciesMs_; }

 private:
  std::string body_;
  std::string answer_;
  curl_slist* headers_ = nullptr;
  CURL* easy_ = nullptr;
  std::vector<double> latenciesMs_;
};

}  // namespace daifugo::bench
