// Reading each hostile page of the reader's tests (tests/support/hostile_pages):
// the target is under 0.5 s of CPU and 64 MB for any page up to the reader's
// size limit. Each benchmark reports its CPU time, and the peak resident
// memory of a process that reads that page alone (page_peak_MB): a child
// forked for the page lets go of every other page, resets its peak
// (/proc/self/clear_refs), reads the page once and reports its peak, which
// includes the program and the page itself (before_MB: what it held before
// reading; page_MB: the page's size). The process's own peak over all pages
// so far is all_peak_MB.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "reader/page_reader.h"
#include "support/hostile_pages.h"

namespace {

using mirevo::test::HostilePage;

std::vector<HostilePage>& pages() {
    static std::vector<HostilePage> all = mirevo::test::hostile_pages();
    return all;
}

double peak_megabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A field of /proc/self/status in MB ("VmHWM", "VmRSS").
double status_megabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return -1;
}

struct PageMemory {
    double before = -1;  // resident before reading: the program and the page
    double peak = -1;    // the peak while reading
};

// Reads page `index` in a child of its own; nothing when it could not be measured.
PageMemory memory_of(std::size_t index) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::string page = std::move(pages()[index].bytes);
        pages().clear();
        pages().shrink_to_fit();
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
        PageMemory memory;
        memory.before = status_megabytes("VmRSS");
        auto result = mirevo::reader::read_page(page);
        benchmark::DoNotOptimize(result);
        memory.peak = status_megabytes("VmHWM");
        const bool sent = ::write(channel[1], &memory, sizeof memory) == sizeof memory;
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    PageMemory memory;
    if (child < 0 || ::read(channel[0], &memory, sizeof memory) != sizeof memory) memory = {};
    ::close(channel[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return memory;
}

void read_page(benchmark::State& state, std::size_t index) {
    static std::map<std::size_t, PageMemory> measured;
    if (!measured.contains(index)) measured[index] = memory_of(index);
    const std::string& page = pages()[index].bytes;
    for (auto _ : state) {
        auto result = mirevo::reader::read_page(page);
        benchmark::DoNotOptimize(result);
    }
    state.counters["page_MB"] = static_cast<double>(page.size()) / (1024.0 * 1024.0);
    state.counters["before_MB"] = measured[index].before;
    state.counters["page_peak_MB"] = measured[index].peak;
    state.counters["all_peak_MB"] = peak_megabytes();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

const bool registered = [] {
    for (std::size_t i = 0; i < pages().size(); ++i) {
        benchmark::RegisterBenchmark(pages()[i].name.c_str(), read_page, i)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
