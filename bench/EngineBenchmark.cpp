// How fast the engine counts and writes the time, and whether writing it
// allocates. Run it from a release build (see the README):
//   build/release/bench/engine_benchmark --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// The "allocs/call" counter is heap allocations per FormatElapsedTime call.

#include "CountingAllocator.h"
#include "TimeText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_Tick(benchmark::State& state) {
  TElapsedTime t{};
  for (auto _ : state) {
    t.Tick();
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_Tick);

void BM_FormatElapsedTime(benchmark::State& state) {
  std::string display, number;
  TElapsedTime t{12, 13, 14, 15, {}};
  for (int i = 0; i < 7; ++i) t.Tick();
  FormatElapsedTime(t, display, number);
  const long before = AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatElapsedTime(t, display, number).data());
  }
  state.counters["allocs/call"] = benchmark::Counter(
      static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FormatElapsedTime);

// One day of counting as the window does it: every tick followed by the text.
void BM_SimulatedDay(benchmark::State& state) {
  std::string display, number;
  for (auto _ : state) {
    TElapsedTime t{};
    for (int i = 0; i < 864000; ++i) {
      t.Tick();
      benchmark::DoNotOptimize(FormatElapsedTime(t, display, number).data());
    }
  }
}
BENCHMARK(BM_SimulatedDay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
