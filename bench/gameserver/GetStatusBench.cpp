// "get_status" against daifugo-gameserver on loopback from 8 client threads: requests per
// second (the req/s counter) and the p99 latency over every request (printed at the end).
// The server binary is found next to this program's build folder, or at $DAIFUGO_GAMESERVER.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "server/MessagePackData.h"

namespace {

// The pid stays -1 until the fork and the port stays 0 until the server has announced one;
// StopServer and StartServer test for these values.
struct Server {
  pid_t pid = -1;
  int port = 0;
  std::filesystem::path folder;
};

Server& TheServer() {
  static Server server;
  return server;
}

// Guards latenciesMs and burstMs while benchmark threads append to them; main reads both without
// it, after the runs have ended.
std::mutex latencyMutex;
std::vector<double> latenciesMs;

// Without the variable, the path goes two levels up from this executable: build/bench/prog leads
// to build/backend/daifugo-gameserver.
std::string ServerBinary() {
  if (const char* path = std::getenv("DAIFUGO_GAMESERVER")) return path;
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "backend" /
          "daifugo-gameserver")
      .string();
}

// Launches the server with port 0 and learns the real port from its standard output. A false
// return can leave a folder or a child process behind, so main calls StopServer in that case too.
bool StartServer() {
  Server& server = TheServer();
  char pattern[] = "/tmp/gameserver-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return false;
  server.folder = pattern;
  const std::string config = (server.folder / "bench.conf").string();
  if (FILE* f = std::fopen(config.c_str(), "w")) {
    // One address drives every request: the per-address limits are lifted.
    std::fputs(
        "threads = 16\nrequests_per_second = 1000000\nrequest_burst = 1000000\n"
        "accounts_per_minute = 1000000\nmax_connections_per_address = 1024\n"
        "max_connections = 1024\n",
        f);
    std::fclose(f);
  }
  // These strings are built before the fork so that the child needs no allocation before execl.
  const std::string binary = ServerBinary();
  const std::string db = (server.folder / "game.db").string();
  const std::string secret = (server.folder / "secret").string();
  int out[2];
  if (::pipe(out) != 0) return false;
  server.pid = ::fork();
  // The child gets SIGTERM should this process die, and writes its output into the pipe. If execl
  // fails it exits, which closes the pipe's last write end, and the loop below stops at end of
  // file.
  if (server.pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execl(binary.c_str(), binary.c_str(), "--port", "0", "--db", db.c_str(), "--secret-file",
            secret.c_str(), "--config", config.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string line;
  // Only silent polls count, so the wait gives up after 200 of them at 50 ms, about 10 seconds
  // without output in total.
  for (int i = 0; i < 200 && server.port == 0;) {
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) {
      ++i;
      continue;
    }
    char c = 0;
    if (::read(out[0], &c, 1) != 1) break;
    if (c != '\n') {
      line += c;
    } else if (line.find("listening on") != std::string::npos) {
      // The port is the number after the last colon: "listening on host:41234" gives 41234.
      server.port = std::stoi(line.substr(line.rfind(':') + 1));
    }
  }
  ::close(out[0]);
  return server.port != 0;
}

// Waits for the child to exit before deleting the folder that holds its database.
void StopServer() {
  Server& server = TheServer();
  if (server.pid > 0) {
    ::kill(server.pid, SIGTERM);
    ::waitpid(server.pid, nullptr, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(server.folder, ignored);
}

// libcurl may deliver an answer in several pieces, so each is appended; returning a count other
// than the one received would make it abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// The client number goes into term_id, so that each client asks as a device of its own: client 3
// is "bench-device-3-0123456789".
std::string StatusBody(int client) {
  daifugo::MessagePackData user;
  user.Set("term_id", "bench-device-" + std::to_string(client) + "-0123456789");
  user.Set("user_os", std::int32_t{1});
  user.Set("ver_app", "1.0.0");
  daifugo::MessagePackData body;
  body.Set("user", user);
  body.Set("os_detail", "Linux");
  body.Set("device_model", "Bench");
  body.Set("restart", std::int32_t{0});
  body.Set("friend_stamp", "");
  body.Set("block_stamp", "");
  return body.Pack();
}

// A POST of `body` to `url` collecting the answer; the caller frees the handle and headers.
CURL* StatusRequest(const std::string& url, const std::string& body, std::string* answer,
                    curl_slist** headers) {
  CURL* easy = curl_easy_init();
  *headers = curl_slist_append(nullptr, "User-Agent: Linux; Bench; 1.0.0");
  *headers = curl_slist_append(*headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, *headers);
  // libcurl keeps only the pointer, so body must outlive the handle's transfers, as must the
  // header list and the answer.
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, answer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  return easy;
}

// Runs once in each thread, with one curl handle for the whole loop, so that requests after the
// first can reuse its connection.
void BM_GetStatus(benchmark::State& state) {
  const std::string url =
      "http://127.0.0.1:" + std::to_string(TheServer().port) + "/index.php/get_status";
  const std::string body = StatusBody(state.thread_index());
  std::string answer;
  curl_slist* headers = nullptr;
  CURL* easy = StatusRequest(url, body, &answer, &headers);
  std::vector<double> mine;
  std::int64_t failures = 0;
  for (auto _ : state) {
    answer.clear();
    const auto start = std::chrono::steady_clock::now();
    const CURLcode code = curl_easy_perform(easy);
    const auto end = std::chrono::steady_clock::now();
    mine.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    if (code != CURLE_OK || answer.empty()) ++failures;
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(easy);
  state.counters["req/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["failures"] = static_cast<double>(failures);
  // Taken once, after the timed loop, so that threads do not wait for each other between requests.
  std::lock_guard lock(latencyMutex);
  latenciesMs.insert(latenciesMs.end(), mine.begin(), mine.end());
}
BENCHMARK(BM_GetStatus)->Threads(8)->UseRealTime()->MinTime(3.0);

std::vector<double> burstMs;

// 64 clients connect at once, each on a fresh connection, and ask for their status: every
// answer should come within 100 ms (the "over_100ms" counter and the printed maximum).
void BM_ConnectBurst(benchmark::State& state) {
  const std::string url =
      "http://127.0.0.1:" + std::to_string(TheServer().port) + "/index.php/get_status";
  // Starting at 1000 keeps these devices apart from those of BM_GetStatus, which are 0 to 7.
  const std::string body = StatusBody(1000 + state.thread_index());
  std::vector<double> mine;
  std::int64_t failures = 0;
  for (auto _ : state) {
    std::string answer;
    curl_slist* headers = nullptr;
    CURL* easy = StatusRequest(url, body, &answer, &headers);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    const auto start = std::chrono::steady_clock::now();
    const CURLcode code = curl_easy_perform(easy);
    const auto end = std::chrono::steady_clock::now();
    mine.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    if (code != CURLE_OK || answer.empty()) ++failures;
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
  }
  const double worst = mine.empty() ? 0.0 : *std::max_element(mine.begin(), mine.end());
  // kAvgThreads divides the sum over the threads by their number, so max_ms is the mean of the 64
  // threads' worst times; main prints the overall maximum.
  state.counters["max_ms"] = benchmark::Counter(worst, benchmark::Counter::kAvgThreads);
  state.counters["over_100ms"] = static_cast<double>(
      std::count_if(mine.begin(), mine.end(), [](double ms) { return ms > 100.0; }));
  state.counters["failures"] = static_cast<double>(failures);
  std::lock_guard lock(latencyMutex);
  burstMs.insert(burstMs.end(), mine.begin(), mine.end());
}
// A fixed count needs no sizing runs: 64 threads times 3 iterations makes 192 requests.
BENCHMARK(BM_ConnectBurst)->Threads(64)->Iterations(3)->UseRealTime();

}  // namespace

// curl_global_init comes first, while there is a single thread. The server must be up before the
// benchmarks run, since they build their URLs from its port.
int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  if (!StartServer()) {
    std::fprintf(stderr, "cannot start %s\n", ServerBinary().c_str());
    StopServer();
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  StopServer();
  if (!latenciesMs.empty()) {
    std::sort(latenciesMs.begin(), latenciesMs.end());
    // Expects sorted, non-empty values: with 1000 of them, q 0.99 reads index 990.
    const auto at = [](double q) {
      return latenciesMs[std::min(latenciesMs.size() - 1,
                                  static_cast<std::size_t>(q * latenciesMs.size()))];
    };
    std::printf("get_status latency over %zu requests: p50 %.3f ms, p99 %.3f ms, max %.3f ms\n",
                latenciesMs.size(), at(0.50), at(0.99), latenciesMs.back());
  }
  if (!burstMs.empty()) {
    std::printf(
        "burst of 64 fresh connections: %zu requests, max %.3f ms, %zd over 100 ms\n",
        burstMs.size(), *std::max_element(burstMs.begin(), burstMs.end()),
        std::count_if(burstMs.begin(), burstMs.end(), [](double ms) { return ms > 100.0; }));
  }
  curl_global_cleanup();
  return 0;
}
