#pragma once
// The benchmarks' one connection to their generated database: PENNAR_BENCH_DB
// (default "pennar_bench") on PENNAR_DB_SOCKET or PENNAR_DB_HOST/PORT, as
// PENNAR_DB_USER with PENNAR_DB_PASSWORD; the settings read once it is open.

#include <benchmark/benchmark.h>

// Opens the connection the first time; false (and the benchmark skipped with
// the reason) when it cannot be opened.
bool connectOnce(benchmark::State& state);
