// Frame cost with many components and tasks; object creation and destruction rate.
#include <benchmark/benchmark.h>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Task.h"

namespace {

class Ticker : public engine::Component {
 public:
  int ticks = 0;

  engine::Task Loop() {
    for (;;) {
      co_await engine::NextFrame();
      ++ticks;
    }
  }

 protected:
  void Update() override { ++ticks; }
};

// One frame over 10,000 active components (each with Update) and 1,000 running tasks.
void BM_FrameWithComponentsAndTasks(benchmark::State& state) {
  engine::Logger::SetEcho(false);
  engine::Application app;
  const int components = static_cast<int>(state.range(0));
  const int tasks = static_cast<int>(state.range(1));
  std::vector<Ticker*> tickers;
  for (int i = 0; i < components; ++i) {
    engine::Object* o = engine::Object::Create("ticker");
    tickers.push_back(o->AddComponent<Ticker>());
  }
  for (int i = 0; i < tasks; ++i) tickers[static_cast<std::size_t>(i) % tickers.size()]->Loop();
  app.RunFrame();  // Start of everything
  for (auto _ : state) app.RunFrame();
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameWithComponentsAndTasks)->Args({10000, 1000})->Unit(benchmark::kMicrosecond);

// Objects made with one component, then destroyed and freed at the end of the frame.
void BM_CreateAndDestroyObjects(benchmark::State& state) {
  engine::Logger::SetEcho(false);
  engine::Application app;
  const int batch = static_cast<int>(state.range(0));
  std::vector<engine::Object*> made(static_cast<std::size_t>(batch));
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) {
      made[static_cast<std::size_t>(i)] = engine::Object::Create("obj");
      made[static_cast<std::size_t>(i)]->AddComponent<Ticker>();
    }
    for (engine::Object* o : made) engine::Object::Destroy(o);
    app.RunFrame();
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_CreateAndDestroyObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
