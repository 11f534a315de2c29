// Whole mirevo-page runs on endless answer inputs (/dev/zero, an endless pipe as
// from `yes |`) beside one with an ordinary answers file: the wall time of a run
// and the program's peak resident memory (from wait4) show that reading stays
// bounded. Runs the built mirevo-page; builds nothing.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

enum Input : int { kDevZero, kEndlessPipe, kOrdinaryFile };

struct Run {
    int status = -1;  // exit status, -1 when killed by a signal
    long peak_kib = 0;
};

// One run of mirevo-page in `folder`, its answers read as `input` says.
Run run_page(const std::string& folder, Input input) {
    int pipe_fds[2] = {-1, -1};
    if (input == kEndlessPipe && ::pipe(pipe_fds) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(input == kEndlessPipe ? pipe_fds[0] : null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        const char* answers = input == kDevZero       ? "/dev/zero"
                              : input == kEndlessPipe ? "-"
                                                      : "answers.txt";
        ::execl(MIREVO_PAGE_BIN, "mirevo-page", "--set", "大学生に100の質問", "--design",
                "テンプレ2(緑版)", "--answers", answers, "--output", "page", "--q-mat", MIREVO_SETS,
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (input == kEndlessPipe) {
        ::close(pipe_fds[0]);
        // As `yes` does: "y" lines until the reader has gone (EPIPE).
        std::string lines(64 * 1024, 'y');
        for (std::size_t i = 1; i < lines.size(); i += 2) lines[i] = '\n';
        while (::write(pipe_fds[1], lines.data(), lines.size()) > 0) {
        }
        ::close(pipe_fds[1]);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) return {};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

void BM_PageAnswers(benchmark::State& state) {
    std::signal(SIGPIPE, SIG_IGN);
    const auto input = static_cast<Input>(state.range(0));
    state.SetLabel(input == kDevZero       ? "--answers /dev/zero"
                   : input == kEndlessPipe ? "endless pipe (yes |)"
                                           : "100 ordinary answers");
    char folder[] = "/tmp/mirevo-bench-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    {
        std::ofstream answers(std::string(folder) + "/answers.txt");
        for (int i = 1; i <= 100; ++i) answers << "答え " << i << ": 散歩と昼寝。<b>本</b>も\n";
    }
    const int expected = input == kOrdinaryFile ? 0 : 2;
    long peak_kib = 0;
    for (auto _ : state) {
        const Run run = run_page(folder, input);
        if (run.status != expected) {
            state.SkipWithError(("exit status " + std::to_string(run.status) + ", expected " +
                                 std::to_string(expected))
                                    .c_str());
            break;
        }
        peak_kib = std::max(peak_kib, run.peak_kib);
    }
    state.counters["peak_RSS_KiB"] = static_cast<double>(peak_kib);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PageAnswers)
    ->Arg(kDevZero)
    ->Arg(kEndlessPipe)
    ->Arg(kOrdinaryFile)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
