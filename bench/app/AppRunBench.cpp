// Whole client runs as a player starts them, each a separate process against the local servers:
// the boot to the title on a first start (every bundle downloaded) and with the bundles cached,
// the peak resident memory of a five-round practice match, and that of each of four clients
// playing two rounds in one nationwide room through the relay (the largest of the four). The
// headless client runs on the virtual clock, so the splash's 3.3 s and the fades cost no wall time:
// what is measured is the work beyond them. Run from the build folder's bench directory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/ClientRun.h"
#include "support/LocalServers.h"
#include "support/RobotClients.h"

namespace {

std::filesystem::path BenchFolder(const std::string& name) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("daifugo-bench-" + name);
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

e2e::LocalServers& Servers() {
  static e2e::LocalServers servers(BenchFolder("servers"));
  return servers;
}

// A headless client of the data folder against the local servers, until that scene.
e2e::ClientRun RunUntil(const std::filesystem::path& data, const std::string& scene,
                        std::vector<std::string> args, const std::filesystem::path& log) {
  for (const std::string& arg :
       {std::string("--headless"), std::string("--until-scene"), scene, std::string("--timeout"),
        std::string("120"), std::string("--data-dir"), data.string()}) {
    args.push_back(arg);
  }
  for (const std::string& arg : Servers().ClientArguments()) args.push_back(arg);
  return e2e::RunClient(args, log, Servers().ClientEnvironment());
}

e2e::ClientRun BootToTitle(const std::filesystem::path& data) {
  // The frames after the title appears let its start-up finish, which clears the count of
  // unfinished boots; otherwise every second boot would stop at the boot-error dialog.
  return RunUntil(data, "Title", {"--frames", "600"}, data / "client.log");
}

// A first start whose robot fills in the name form and goes on to the lobby: the title's
// start-up then finishes, so later boots of the folder count as finished ones.
e2e::ClientRun FirstStartWithName(const std::filesystem::path& data) {
  return RunUntil(data, "Lobby", {"--robot", "--robot-scenario", "first-start"},
                  data / "first.log");
}

bool ServersUp(benchmark::State& state) {
  if (Servers().ok()) return true;
  state.SkipWithError(Servers().error().c_str());
  return false;
}

void BM_BootToTitleFirstStart(benchmark::State& state) {
  if (!ServersUp(state)) return;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path data = BenchFolder("first-" + std::to_string(run++));
    state.ResumeTiming();
    if (BootToTitle(data).exitCode != 0) state.SkipWithError("the boot did not reach the title");
  }
}
BENCHMARK(BM_BootToTitleFirstStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_BootToTitleBundlesCached(benchmark::State& state) {
  if (!ServersUp(state)) return;
  const std::filesystem::path data = BenchFolder("cached");
  if (FirstStartWithName(data).exitCode != 0) state.SkipWithError("the first boot failed");
  for (auto _ : state) {
    if (BootToTitle(data).exitCode != 0) state.SkipWithError("the boot did not reach the title");
  }
}
BENCHMARK(BM_BootToTitleBundlesCached)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_PracticeFiveRoundsPeakRss(benchmark::State& state) {
  long peak = 0;
  int run = 0;
  for (auto _ : state) {
    const std::filesystem::path data = BenchFolder("practice-" + std::to_string(run++));
    const e2e::ClientRun r = e2e::RunClient({"--headless", "--robot", "--practice", "--rounds", "5",
                                             "--seed", "7", "--data-dir", data.string()},
                                            data / "client.log", {}, 600);
    if (r.exitCode != 0) state.SkipWithError("the practice match failed");
    peak = std::max(peak, r.peakRssKiB);
  }
  state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_PracticeFiveRoundsPeakRss)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// Four robot clients started one after another meet in one room and play two rounds, as the
// end-to-end test of a nationwide room does; a fresh set of servers and folders per run.
void BM_NationwideRoomFourClientsPeakRss(benchmark::State& state) {
  long peak = 0;
  int run = 0;
  for (auto _ : state) {
    e2e::RobotClients clients(BenchFolder("nationwide-" + std::to_string(run++)));
    if (!clients.servers().ok()) {
      state.SkipWithError(clients.servers().error().c_str());
      break;
    }
    for (e2e::AppProcess* client : clients.StartFour({"--humans", "4", "--rounds", "2"})) {
      if (client->Wait(300) != 0) state.SkipWithError("a client did not finish its rounds");
      peak = std::max(peak, client->peakRssKiB());
    }
  }
  state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_NationwideRoomFourClientsPeakRss)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
