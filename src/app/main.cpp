// daifugo: the game client.
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/ClientCommandLine.h"
#include "app/CompositionRoot.h"
#include "app/LobbyCommandLine.h"
#include "app/OnlineCommandLine.h"
#include "app/PracticeCommandLine.h"
#include "app/RobotCommandLine.h"
#include "app/RobotErrorWatch.h"
#include "app/SceneCommandLine.h"
#include "cli/CommandLine.h"
#include "cli/NumberIn.h"
#include "engine/Application.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"
#include "engine/sdk/PushClient.h"
#include "engine/ui/UiFrontEnd.h"
#include "online/RPCManager.h"
#include "screens/boot/BootController.h"
#include "server/URLDefinition.h"
#include "table/GameControl.h"
#include "wire/WireLimits.h"

namespace {

// The first scene of the app once the screens register it (app/AppScenes.cpp).
constexpr std::string_view kFirstScene = "Boot";
// The practice lobby, when a practice match is asked for on the command line.
constexpr std::string_view kPracticeScene = "Lobby";

std::string FirstScene() {
  if (const auto scene = daifugo::app::SceneCommandLine::firstScene()) return *scene;
  if (daifugo::app::OnlineCommandLine::requested()) {
    return daifugo::app::OnlineCommandLine::kEntryScene;
  }
  return std::string(daifugo::app::PracticeCommandLine::requested() ? kPracticeScene : kFirstScene);
}

// A headless online frame (1/30 s of game time) takes at least this much real time.
constexpr std::chrono::milliseconds kOnlineHeadlessFrameSleep{4};

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
  g_stop = 1;
}

struct Options {
  bool headless = false;
  std::optional<long> frames;
  std::string snapshot;
  std::string untilScene;
  long timeoutSeconds = 60;
  std::string server;
  std::string relay;
  std::optional<long> relayPorts;
  std::string netAppId;
};

constexpr auto kMostRelayPorts = static_cast<long>(engine::net::wire::WireLimits::kMaxRelayPorts);

struct HostPort {
  std::string host;
  std::uint16_t port = 0;
};

// "HOST:PORT" with a port of 1 to 65535.
std::optional<HostPort> RelayAddress(std::string_view text) {
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string_view digits = text.substr(colon + 1);
  std::uint16_t port = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  if (ec != std::errc() || end != digits.data() + digits.size() || port == 0) return std::nullopt;
  return HostPort{std::string(text.substr(0, colon)), port};
}

std::string EnvironmentOr(const char* name, std::string fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : std::move(fallback);
}

// The run's own options; the concerns' come from ClientCommandLine.
void AddOptions(CLI::App& app, Options& o) {
  constexpr long kMostFrames = 999'999'999;
  CLI::Option* headless = app.add_flag(
      "--headless", o.headless, "run without a window on the virtual clock (1/30 s a frame)");
  app.add_option_function<long>(
         "--frames", [&o](long frames) { o.frames = frames; },
         "with --headless: run N frames, then exit (with --until-scene: after it)")
      ->transform(cli::NumberIn<long>(0, kMostFrames))
      ->needs(headless);
  app.add_option("--snapshot", o.snapshot,
                 "with --headless: save what the screen shows at the end as PNG file F")
      ->needs(headless);
  app.add_option("--until-scene", o.untilScene,
                 "with --headless: run until that scene is active (exit 1 after --timeout "
                 "SECONDS of real time)")
      ->needs(headless);
  app.add_option("--timeout", o.timeoutSeconds, "the limit of --until-scene in seconds (60)")
      ->transform(cli::NumberIn<long>(0, kMostFrames));
  app.add_option("--server", o.server,
                 "the game server (default http://127.0.0.1:$DAIFUGO_GAMESERVER_PORT or 8080)");
  app.add_option("--relay", o.relay,
                 "the relay (default $DAIFUGO_RELAY, else 127.0.0.1:$DAIFUGO_RELAY_PORT or 5056)")
      ->check(CLI::Validator(
          [](std::string& text) {
            return RelayAddress(text) ? std::string()
                                      : "'" + text + "' is not HOST:PORT with a port of 1 to 65535";
          },
          "HOST:PORT"));
  app.add_option_function<long>(
         "--relay-ports", [&o](long count) { o.relayPorts = count; },
         "how many consecutive ports the relay listens on (default $DAIFUGO_RELAY_PORTS, else "
         "1)")
      ->transform(cli::NumberIn<long>(1, kMostRelayPorts));
  app.add_option("--net-app-id", o.netAppId,
                 "the networking application id the relay expects (also DAIFUGO_NET_APP_ID)");
}

// The whole command line; the exit code when the program ends here.
std::optional<int> ReadCommandLine(int argc, char** argv, Options& o) {
  CLI::App app("The Daifugo card game client.", "daifugo");
  cli::CommandLine::Prepare(app);
  AddOptions(app, o);
  daifugo::app::ClientCommandLine::AddOptions(app);
  if (const std::optional<int> exit = cli::CommandLine::Parse(app, argc, argv)) return exit;
  std::string problem = daifugo::app::ClientCommandLine::Configure(!o.server.empty());
  if (problem.empty() && daifugo::app::RobotCommandLine::scenario() && !o.headless) {
    problem = "--robot-scenario needs --headless";
  }
  if (!problem.empty()) return cli::CommandLine::Refuse(app, problem);
  return std::nullopt;
}

// The game server's address: --server, else the loopback port scripts/run.sh starts.
std::string GameServerBase(const Options& o) {
  if (!o.server.empty()) return o.server;
  const char* port = std::getenv("DAIFUGO_GAMESERVER_PORT");
  return std::string("http://127.0.0.1:") + (port && *port ? port : "8080");
}

// DAIFUGO_RELAY_PORTS when it is a count the relay can listen on, else one port.
long RelayPortsFromEnvironment() {
  const std::string text = EnvironmentOr("DAIFUGO_RELAY_PORTS", "1");
  long count = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
  const bool whole = ec == std::errc() && end == text.data() + text.size();
  return whole && count >= 1 && count <= kMostRelayPorts ? count : 1;
}

// The relay and the application id: the options, else the environment scripts/run.sh sets,
// else the loopback default. The boot hands them to online play; a development start that
// skips the boot gets them at once.
void ConfigureRelay(const Options& o) {
  engine::net::NetSettings settings;
  const std::string relay =
      !o.relay.empty() ? o.relay
                       : EnvironmentOr("DAIFUGO_RELAY",
                                       "127.0.0.1:" + EnvironmentOr("DAIFUGO_RELAY_PORT", "5056"));
  if (const std::optional<HostPort> address = RelayAddress(relay)) {
    settings.host = address->host;
    settings.port = address->port;
  }
  settings.portCount =
      static_cast<std::uint16_t>(o.relayPorts.value_or(RelayPortsFromEnvironment()));
  settings.appId =
      !o.netAppId.empty() ? o.netAppId : EnvironmentOr("DAIFUGO_NET_APP_ID", settings.appId);
  daifugo::BootController::netSettings = settings;
  daifugo::RPCManager::SetNetSettings(settings);
}

void ConfigureServers(const Options& o) {
  const std::string base = GameServerBase(o);
  daifugo::URLSettings urls;
  urls.appServerDomain = {base, base, base};
  urls.assetBundleBase = {base, base, base};
  urls.redirectUrl = base + "/";
  daifugo::URLDefinition::Configure(urls);
  // The push stand-in polls the same game server for this device's messages.
  engine::sdk::PushClient::SetPollServer(base);
  ConfigureRelay(o);
}

// The generated assets: DAIFUGO_ASSETS_DIR, else "assets" next to the program's folder.
void PointResourcesAtAssets() {
  if (const char* dir = std::getenv("DAIFUGO_ASSETS_DIR"); dir && *dir) {
    engine::Resources::SetAssetsFolder(dir);
    return;
  }
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  const std::filesystem::path built = exe.parent_path().parent_path() / "assets";
  if (std::filesystem::is_directory(built, ec)) engine::Resources::SetAssetsFolder(built);
}

// Frames until the scene is active; false when the real-time limit comes first.
bool RunUntilScene(engine::HeadlessRunner& runner, const Options& o) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(o.timeoutSeconds);
  while (!g_stop && !runner.app().quitRequested()) {
    if (engine::SceneManager::activeSceneName() == o.untilScene) return true;
    if (std::chrono::steady_clock::now() >= limit) return false;
    runner.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return false;
}

int RunHeadless(const Options& o) {
  engine::HeadlessRunner runner(FirstScene());
  // SIGINT or SIGTERM ends every run below before its next frame.
  runner.StopWhen([] { return g_stop != 0; });
  engine::http::HttpEngineBinding http(runner.app(), engine::http::HttpClient::Instance());
  auto screen = engine::ui::UiFrontEnd::Headless(runner.app());
  daifugo::app::PracticeCommandLine::PrepareHeadless(screen->ui());
  // Nobody sees the frames of a headless run: only the snapshot asked for is drawn.
  screen->ui().SetRenderEachFrame(false);
  int rc = 0;
  std::optional<daifugo::app::RobotLog> journal;
  if (const std::string& path = daifugo::app::RobotCommandLine::journalPath(); !path.empty()) {
    journal.emplace(path);
    journal->Watch(runner.app());
  }
  if (const auto& scenario = daifugo::app::RobotCommandLine::scenario()) {
    daifugo::app::RobotScenario robot(runner, *screen, *scenario, [] { return g_stop != 0; });
    rc = robot.Run();
  } else if (!o.untilScene.empty()) {
    rc = RunUntilScene(runner, o) ? 0 : 1;
    // One frame more lets the journal see the scene that ended the run.
    if (journal) runner.RunFrames(1);
    // --frames with --until-scene: that many more frames once the scene is active.
    if (rc == 0 && o.frames) runner.RunFrames(static_cast<int>(*o.frames));
  } else if (o.frames) {
    runner.RunFrames(static_cast<int>(*o.frames));
  } else if (daifugo::app::OnlineCommandLine::requested()) {
    // Online the other clients and the relay run in real time: a sleep a frame keeps a
    // headless client from spinning while it waits for them, and its game time within some
    // multiple of real time.
    while (!g_stop && !runner.app().quitRequested()) {
      runner.RunFrames(1);
      std::this_thread::sleep_for(kOnlineHeadlessFrameSleep);
    }
  } else {
    if (daifugo::GameControl::settings().robot) daifugo::app::RobotErrorWatch::Install(false);
    while (!g_stop && !runner.app().quitRequested()) runner.RunFrames(1);
  }
  // The run ends as a windowed one does at quit, so what it changed is saved.
  runner.Finish();
  std::string error;
  if (!o.snapshot.empty()) screen->ui().Render();
  if (!o.snapshot.empty() && !screen->SaveSnapshot(o.snapshot, &error)) {
    std::cerr << "daifugo: snapshot failed: " << error << "\n";
    return 1;
  }
  return rc != 0 ? rc : runner.app().exitCode();
}

int RunWindowed() {
  engine::Application app(std::make_unique<engine::RealClock>());
  std::string error;
  engine::http::HttpEngineBinding http(app, engine::http::HttpClient::Instance());
  auto screen = engine::ui::UiFrontEnd::Window(app, "Daifugo", &error, 480, 852);
  if (!screen) engine::Logger::Write(engine::LogType::Warning, "no window: " + error);
  app.AddPump("signals", [&app] {
    if (g_stop) app.Quit();
  });
  if (engine::SceneManager::IsRegistered(FirstScene()))
    engine::SceneManager::LoadScene(FirstScene());
  return app.Run();
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const std::optional<int> exit = ReadCommandLine(argc, argv, o)) return *exit;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  PointResourcesAtAssets();
  daifugo::app::CompositionRoot root;
  daifugo::app::LobbyCommandLine::Install();
  if (const std::string problem = daifugo::app::SceneCommandLine::Check(); !problem.empty()) {
    std::cerr << "daifugo: " << problem << "\n";
    return 2;
  }
  ConfigureServers(o);
  return o.headless ? RunHeadless(o) : RunWindowed();
}
