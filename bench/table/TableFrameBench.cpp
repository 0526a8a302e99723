// A frame of the "Game" scene at 640 × 1136 with five seats: the table controller, the panels,
// the fanned hands, the pile, banners and the deal animation. The update of a frame (engine
// steps, views, tweens) and the headless software render are measured apart; the render is
// measured both for a frame drawn again unchanged and for frames of the running deal, where
// every card in flight is drawn anew, also with a banner playing over the deal. Each render
// benchmark reports its p99 in p99_ms. Run from the build folder, where the art is drawn into
// assets/.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiFrontEnd.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiRoot.h"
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
    runner->RunFrames(1);  // the scene is built
    control = engine::Object::FindWithTag("GameController")->GetComponent<daifugo::GameControl>();
    // The round banner plays first; the deal follows it.
    for (int frame = 0; frame < kFramesToDeal && !control->pile->dealing(); ++frame) {
      runner->RunFrames(1);
    }
    if (!control->pile->dealing()) throw std::runtime_error("the deal did not begin");
  }
  static constexpr int kFramesToDeal = 600;
  std::unique_ptr<engine::HeadlessRunner> runner;
  std::unique_ptr<engine::ui::UiFrontEnd> screen;
  daifugo::GameControl* control = nullptr;
};

void BM_TableUpdate(benchmark::State& state) {
  Table table;
  for (auto _ : state) table.runner->RunFrames(1);
}
BENCHMARK(BM_TableUpdate)->Unit(benchmark::kMillisecond);

// The 99th percentile of the samples, in milliseconds.
double P99Ms(std::vector<double> seconds) {
  if (seconds.empty()) return 0;
  std::sort(seconds.begin(), seconds.end());
  const std::size_t at = std::min(seconds.size() - 1, seconds.size() * 99 / 100);
  return seconds[at] * 1000.0;
}

// Times one render as the iteration's time and keeps it for the percentile.
void TimedRender(benchmark::State& state, Table& table, std::vector<double>& samples) {
  const auto start = std::chrono::steady_clock::now();
  table.screen->ui().Render();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  state.SetIterationTime(took.count());
  samples.push_back(took.count());
}

void BM_TableRender(benchmark::State& state) {
  Table table;
  table.runner->RunFrames(20);  // hands half dealt
  table.screen->ui().Render();
  std::vector<double> samples;
  for (auto _ : state) TimedRender(state, table, samples);
  state.counters["p99_ms"] = P99Ms(std::move(samples));
}
BENCHMARK(BM_TableRender)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame drawn by a renderer of its own, so nothing is kept from a frame before: the cost of a
// scene's first frame.
void BM_TableRenderFirstFrame(benchmark::State& state) {
  Table table;
  table.runner->RunFrames(20);
  auto* root = engine::Object::FindWithTag("UIRoot")->GetComponent<engine::ui::UiRoot>();
  engine::Texture frame(640, 1136);
  std::vector<double> samples;
  for (auto _ : state) {
    engine::ui::UiRenderer renderer;
    const auto start = std::chrono::steady_clock::now();
    renderer.Render(*root, frame);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    samples.push_back(took.count());
  }
  state.counters["p99_ms"] = P99Ms(std::move(samples));
}
BENCHMARK(BM_TableRenderFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The deal goes on between renders (not timed): the cards in flight are drawn anew each frame,
// the rest as in the frame before. A new table is laid when the deal has ended.
void BM_TableRenderDealing(benchmark::State& state) {
  auto table = std::make_unique<Table>();
  table->screen->ui().Render();  // the first frame is BM_TableRenderFirstFrame's
  std::vector<double> samples;
  for (auto _ : state) {
    table->runner->RunFrames(1);
    if (!table->control->pile->dealing()) {
      table.reset();
      table = std::make_unique<Table>();
      table->screen->ui().Render();
    }
    TimedRender(state, *table, samples);
  }
  state.counters["p99_ms"] = P99Ms(std::move(samples));
}
BENCHMARK(BM_TableRenderDealing)->UseManualTime()->Unit(benchmark::kMillisecond);

// The deal with a banner playing over it: a framed banner, queued again as soon as the one
// before has ended, so its frames, fades and plate are drawn anew each frame. banner_share is
// the share of the rendered frames that showed a banner.
void BM_TableRenderDealingWithBanner(benchmark::State& state) {
  auto table = std::make_unique<Table>();
  table->screen->ui().Render();
  std::vector<double> samples;
  int bannerFrames = 0;
  for (auto _ : state) {
    daifugo::PopupView& popup = *table->control->popup;
    if (!popup.isPlaying() && popup.infoQueue.empty())
      popup.Add(daifugo::DfGame::EventId::KAKUMEI, false);
    table->runner->RunFrames(1);
    if (!table->control->pile->dealing()) {
      table.reset();
      table = std::make_unique<Table>();
      table->screen->ui().Render();
    }
    bannerFrames += table->control->popup->isPlaying();
    TimedRender(state, *table, samples);
  }
  state.counters["p99_ms"] = P99Ms(samples);
  state.counters["banner_share"] =
      samples.empty() ? 0.0
                      : static_cast<double>(bannerFrames) / static_cast<double>(samples.size());
}
BENCHMARK(BM_TableRenderDealingWithBanner)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
