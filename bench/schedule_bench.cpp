// A 30-year amortization schedule, the whole program from start-up on
// scripted keys to EXIT: on the monitor alone and also on the printer. The
// peak resident set of the benchmark process is reported beside the times.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "support/run_program.h"

namespace debtrix {
namespace {

using testing::ScriptedPlatform;

void QueueThirtyYearSchedule(ScriptedPlatform& platform, char output) {
  for (int i = 0; i < 5; ++i) platform.Extended(scan::kDown);
  platform.Enter().Type("100000").Enter().Type("12").Enter().Type("30").Enter();
  platform.Type("y").Press(Key::Char(static_cast<uint8_t>(output)));
  for (int page = 0; page < 24; ++page) platform.Enter();
  platform.Extended(scan::kLeft).Enter();  // EXIT
}

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void RunSchedule(benchmark::State& state, char output) {
  size_t printed = 0;
  for (auto _ : state) {
    ScriptedPlatform platform;
    QueueThirtyYearSchedule(platform, output);
    const testing::RunResult result = testing::RunScripted(platform);
    if (!result.exited) state.SkipWithError("the run did not reach EXIT");
    printed = platform.printer_bytes.size();
    benchmark::DoNotOptimize(printed);
  }
  state.counters["printed_bytes"] = static_cast<double>(printed);
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

void BM_ThirtyYearScheduleOnMonitor(benchmark::State& state) {
  RunSchedule(state, '1');
}
void BM_ThirtyYearScheduleToPrinter(benchmark::State& state) {
  RunSchedule(state, '2');
}

BENCHMARK(BM_ThirtyYearScheduleOnMonitor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThirtyYearScheduleToPrinter)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace debtrix

BENCHMARK_MAIN();
