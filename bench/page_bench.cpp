// Rendering a page of each design into memory, and writing a whole page file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "text/encoding.h"
#include "writer/atomic_file.h"
#include "writer/designs.h"
#include "writer/page_render.h"
#include "writer/page_writer.h"

namespace {

using namespace mirevo;

// A full record of ordinary size: 100 questions with their leads, one with a
// line-break escape, and answers of a few lines each.
WizardRecord sample_record(int design) {
    WizardRecord record;
    record.set_name = encoding::to_sjis("大学生に100の質問");
    record.provider_name.assign(encoding::to_sjis("Mirevo サンプル質問集\n"));
    record.provider_url.assign("https://example.com/\n");
    for (int i = 1; i <= kQuestionCount; ++i) {
        char lead[8];
        // The lead is the number padded to three digits and a dot: 7 gives "007.", 100 gives
        // "100.", four characters plus the terminator, which fits in eight bytes.
        std::snprintf(lead, sizeof lead, "%03d.", i);
        // Every tenth question holds the written two-character escapes backslash-r and
        // backslash-n, not real line breaks; the others hold one plain line.
        record.questions[i].assign(encoding::to_sjis(
            lead + std::string(i % 10 == 0 ? "好きな季節は？\\r\\nその理由は？\n"
                                           : "休日はなにをして過ごしますか？\n")));
        record.answers[i].assign(
            encoding::to_sjis("散歩と昼寝です。\r\n雨の日は<b>本</b>を読みます。\r\nおわり"));
    }
    record.design.assign(writer::design_name_sjis(design));
    return record;
}

void BM_RenderPage(benchmark::State& state) {
    const WizardRecord record = sample_record(static_cast<int>(state.range(0)));
    // The label is the design's preview file name, chosen by the same index as the record's
    // design.
    state.SetLabel(std::string(writer::designs()[state.range(0)].preview_file));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string page = writer::render_page(record);
        bytes = page.size();
        benchmark::DoNotOptimize(page);
    }
    // Each iteration renders the same record, so the last page's size times the iteration count
    // gives the bytes rendered.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
// DenseRange runs one benchmark for each design index, from 0 to kDesignCount - 1.
BENCHMARK(BM_RenderPage)->DenseRange(0, writer::kDesignCount - 1)->Unit(benchmark::kMicrosecond);

void BM_PrepareTexts(benchmark::State& state) {
    const WizardRecord record = sample_record(0);
    for (auto _ : state) benchmark::DoNotOptimize(writer::prepare_texts(record));
}
BENCHMARK(BM_PrepareTexts)->Unit(benchmark::kMicrosecond);

// The whole write: render, temporary file, fsync, rename over the earlier page.
void BM_WritePage(benchmark::State& state) {
    // mkdtemp fills in the XXXXXX of this array in place, so folder then names the new folder.
    char folder[] = "/tmp/mirevo-bench-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string name = std::string(folder) + "/page";
    const WizardRecord record = sample_record(0);
    for (auto _ : state) {
        // Every iteration writes the same path, so from the second iteration on it replaces the
        // page the one before wrote.
        if (!writer::write_file_atomically(writer::page_path(name), writer::render_page(record))) {
            state.SkipWithError("write failed");
            break;
        }
    }
    // Reached after the loop ends or breaks on a failed write, so the folder is removed either
    // way.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WritePage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
