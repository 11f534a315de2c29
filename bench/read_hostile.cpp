// Reading each hostile page of the reader's tests (tests/support/hostile_pages):
// the target is under 0.5 s of CPU and 64 MB for any page up to the reader's
// size limit. Each benchmark reports its CPU time and the process's peak
// resident memory so far (peak_MB), which only grows: run one page alone
// (--benchmark_filter) to see its own peak.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "reader/page_reader.h"
#include "support/hostile_pages.h"

namespace {

double peak_megabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void read_page(benchmark::State& state, const std::string& page) {
    for (auto _ : state) {
        auto result = mirevo::reader::read_page(page);
        benchmark::DoNotOptimize(result);
    }
    state.counters["peak_MB"] = peak_megabytes();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

const bool registered = [] {
    static const auto pages = mirevo::test::hostile_pages();
    for (const auto& page : pages) {
        benchmark::RegisterBenchmark(page.name.c_str(), read_page, page.bytes)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
