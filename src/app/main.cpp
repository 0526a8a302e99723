// daifugo: the game client.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdSettings.h"
#include "app/CompositionRoot.h"
#include "app/PracticeCommandLine.h"
#include "engine/Application.h"
#include "engine/DataFolder.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/sdk/ActivityClass.h"
#include "engine/ui/UiFrontEnd.h"

namespace {

constexpr std::string_view kUsage =
    "usage: daifugo [--help] [--headless [--frames N] [--snapshot FILE.png]] [--data-dir DIR]\n"
    "               [--pick-picture FILE]\n"
    "The Daifugo card game client.\n"
    "  --headless     run without a window on the virtual clock (1/30 s a frame)\n"
    "  --frames N     with --headless: run N frames, then exit\n"
    "  --snapshot F   with --headless: save what the screen shows at the end as PNG file F\n"
    "  --data-dir DIR keep preferences and records in DIR (also DAIFUGO_DATA_DIR)\n"
    "  --pick-picture FILE  the picture the icon picker hands over when asked\n"
    "  --ad-server URL      the ad server (also AD_SERVER_URL; default http://127.0.0.1:8081)\n"
    "  --ad-sdk-config FILE scripted outcomes of the stand-in ad SDKs\n";

// The first scene of the app once the screens register it (app/AppScenes.cpp).
constexpr std::string_view kFirstScene = "Boot";
// The table, when a practice match is asked for on the command line.
constexpr std::string_view kPracticeScene = "Game";

std::string_view FirstScene() {
  return daifugo::app::PracticeCommandLine::requested() ? kPracticeScene : kFirstScene;
}

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
  g_stop = 1;
}

struct Options {
  bool help = false;
  bool headless = false;
  std::optional<long> frames;
  std::string snapshot;
  std::string error;
};

// A frame count is a plain decimal number of at most nine digits.
std::optional<long> ParseFrames(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

Options Parse(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames" && i + 1 < args.size()) {
      o.frames = ParseFrames(args[++i]);
      if (!o.frames) o.error = "--frames needs a number of frames";
    } else if (a == "--snapshot" && i + 1 < args.size()) {
      o.snapshot = args[++i];
    } else {
      o.error = "unknown argument: " + a;
    }
  }
  if (o.frames && !o.headless) o.error = "--frames needs --headless";
  if (!o.snapshot.empty() && !o.headless) o.error = "--snapshot needs --headless";
  return o;
}

int RunHeadless(const Options& o) {
  engine::HeadlessRunner runner(FirstScene());
  auto screen = engine::ui::UiFrontEnd::Headless(runner.app());
  daifugo::app::PracticeCommandLine::PrepareHeadless(screen->ui());
  if (o.frames) {
    runner.RunFrames(static_cast<int>(*o.frames));
  } else {
    while (!g_stop && !runner.app().quitRequested()) runner.RunFrames(1);
  }
  std::string error;
  if (!o.snapshot.empty()) screen->ui().Render();
  if (!o.snapshot.empty() && !screen->SaveSnapshot(o.snapshot, &error)) {
    std::cerr << "daifugo: snapshot failed: " << error << "\n";
    return 1;
  }
  return runner.app().exitCode();
}

int RunWindowed() {
  engine::Application app(std::make_unique<engine::RealClock>());
  std::string error;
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
  std::string adError;
  std::string practiceError;
  Options o = Parse(daifugo::app::PracticeCommandLine::Configure(
      kestrel::ad::AdSettings::ConfigureFromCommandLine(
          engine::sdk::ActivityClass::ConfigureFromCommandLine(
              engine::DataFolder::ConfigureFromCommandLine(argc, argv)),
          &adError),
      &practiceError));
  if (!adError.empty()) o.error = adError;
  if (!practiceError.empty()) o.error = practiceError;
  if (o.help) {
    std::cout << kUsage << daifugo::app::PracticeCommandLine::kUsage;
    return 0;
  }
  if (!o.error.empty()) {
    std::cerr << "daifugo: " << o.error << "\n" << kUsage;
    return 2;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  daifugo::app::CompositionRoot root;
  return o.headless ? RunHeadless(o) : RunWindowed();
}
