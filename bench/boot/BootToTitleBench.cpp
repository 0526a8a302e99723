// The client's boot to the title with every bundle cached, against daifugo-gameserver on
// loopback: one iteration is one headless client process from start to the active "Title".
// Each run starts from a copy of a data folder whose first boot cached the bundles, so no run
// meets the help dialog of unfinished boots.
// Counters: game_s (the sixteen phases' time on the client's clock: the 3.3-s splash and its
// fades plus the work; the goal is at most 1 s beyond them), wall_s (the process's real time)
// and rss_MB (its peak resident memory; the goal is below 150 MB).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path BuildFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

struct Child {
  pid_t pid = -1;
  std::filesystem::path log;
};

Child Spawn(const std::vector<std::string>& argv, const std::filesystem::path& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  Child child{-1, log};
  if (posix_spawn(&child.pid, args[0], &actions, nullptr, args.data(), environ) != 0)
    child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game server of the run, on a port it chose, stopped at the end.
struct GameServer {
  std::filesystem::path folder;
  Child process;
  int port = 0;

  bool Start() {
    char pattern[] = "/tmp/boot-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return false;
    folder = pattern;
    std::ofstream(folder / "bench.conf")
        << "requests_per_second = 1000000\nrequest_burst = 1000000\n"
           "accounts_per_minute = 1000000\nmax_connections_per_address = 1024\n";
    process = Spawn({(BuildFolder() / "backend" / "daifugo-gameserver").string(), "--port", "0",
                     "--db", (folder / "game.db").string(), "--secret-file",
                     (folder / "secret").string(), "--config", (folder / "bench.conf").string()},
                    folder / "server.log");
    const std::regex listening("listening on [^ ]*:([0-9]+)");
    for (int i = 0; i < 100 && port == 0 && process.pid > 0; ++i) {
      std::smatch m;
      const std::string log = ReadAll(process.log);
      if (std::regex_search(log, m, listening)) port = std::stoi(m[1]);
      if (port == 0) ::usleep(50'000);
    }
    return port != 0;
  }
  ~GameServer() {
    if (process.pid > 0) {
      ::kill(process.pid, SIGTERM);
      ::waitpid(process.pid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

struct Boot {
  bool ok = false;
  double gameSeconds = 0;
  double wallSeconds = 0;
  double rssMegabytes = 0;
};

Boot BootOnce(const GameServer& server, const std::filesystem::path& data) {
  const auto start = std::chrono::steady_clock::now();
  const Child client = Spawn(
      {(BuildFolder() / "src" / "daifugo").string(), "--headless", "--server",
       "http://127.0.0.1:" + std::to_string(server.port), "--ad-server", "http://127.0.0.1:1",
       "--until-scene", "Title", "--timeout", "60", "--data-dir", data.string()},
      data / "client.log");
  Boot boot;
  if (client.pid <= 0) return boot;
  int status = 0;
  rusage usage{};
  ::wait4(client.pid, &status, 0, &usage);
  boot.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  boot.rssMegabytes = static_cast<double>(usage.ru_maxrss) / 1024;
  boot.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const std::string log = ReadAll(client.log);
  const std::regex phase(R"(\[BootController\]Phase[0-9]+\(Time Required = ([0-9.]+)\))");
  for (std::sregex_iterator it(log.begin(), log.end(), phase), end; it != end; ++it)
    boot.gameSeconds += std::stod((*it)[1]);
  return boot;
}

void BM_BootToTitleCached(benchmark::State& state) {
  GameServer server;
  if (!server.Start()) {
    state.SkipWithError("the game server did not start");
    return;
  }
  const std::filesystem::path primed = server.folder / "primed";
  std::filesystem::create_directories(primed);
  if (!BootOnce(server, primed).ok) {  // the first boot downloads and caches every bundle
    state.SkipWithError("the first boot did not reach the title");
    return;
  }
  const std::filesystem::path data = server.folder / "client";
  Boot last;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(data);
    std::filesystem::copy(primed, data, std::filesystem::copy_options::recursive);
    state.ResumeTiming();
    last = BootOnce(server, data);
    if (!last.ok) {
      std::fprintf(stderr, "rss %f wall %f game %f\n%s", last.rssMegabytes, last.wallSeconds,
                   last.gameSeconds, ReadAll(data / "client.log").c_str());
      state.SkipWithError("a boot did not reach the title");
      return;
    }
    state.SetIterationTime(last.wallSeconds);
  }
  state.counters["game_s"] = last.gameSeconds;
  state.counters["wall_s"] = last.wallSeconds;
  state.counters["rss_MB"] = last.rssMegabytes;
}
BENCHMARK(BM_BootToTitleCached)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
