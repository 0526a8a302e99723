// Smallest benchmark: keeps the benchmark toolchain built and linked from the start.
#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

static void BM_VectorSum(benchmark::State& state) {
  std::vector<int> values(static_cast<size_t>(state.range(0)));
  std::iota(values.begin(), values.end(), 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::accumulate(values.begin(), values.end(), 0LL));
  }
}
BENCHMARK(BM_VectorSum)->Arg(1024);

BENCHMARK_MAIN();
