#include <benchmark/benchmark.h>

// Each area adds its benchmarks as files of its own beside this one.
BENCHMARK_MAIN();
