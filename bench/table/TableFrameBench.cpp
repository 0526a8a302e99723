// A frame of the "Game" scene at 640 × 1136 with five seats: the table controller, the panels,
// the fanned hands, the pile, banners and the deal animation. The update of a frame (engine
// steps, views, tweens) and the headless software render are measured apart. Run from the
// build folder, where the art is drawn into assets/.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiFrontEnd.h"
#include "engine/ui/UiSystem.h"
#include "table/GameControl.h"

namespace {

struct Table {
  Table() {
    engine::Logger::SetEcho(false);
    engine::SceneManager::Register(std::string(daifugo::GameControl::kSceneName),
                                   daifugo::GameControl::BuildScene);
    daifugo::table::PracticeSettings settings;
    settings.players = 5;
    settings.seed = 3;
    daifugo::GameControl::Configure(settings);
    runner = std::make_unique<engine::HeadlessRunner>(daifugo::GameControl::kSceneName);
    screen = engine::ui::UiFrontEnd::Headless(runner->app());
    screen->ui().SetRenderEachFrame(false);
    runner->RunFrames(3);  // the scene is built and the deal has begun
  }
  std::unique_ptr<engine::HeadlessRunner> runner;
  std::unique_ptr<engine::ui::UiFrontEnd> screen;
};

void BM_TableUpdate(benchmark::State& state) {
  Table table;
  for (auto _ : state) table.runner->RunFrames(1);
}
BENCHMARK(BM_TableUpdate)->Unit(benchmark::kMillisecond);

void BM_TableRender(benchmark::State& state) {
  Table table;
  table.runner->RunFrames(20);  // hands half dealt
  for (auto _ : state) table.screen->ui().Render();
}
BENCHMARK(BM_TableRender)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
