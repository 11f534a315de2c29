// The answers as pictures to post: laying out a hundred answers of the
// longest kind, and painting every picture of them into one canvas (holding
// them all at once costs the machine's memory time, not the drawing's).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <string>

#include "pictures/answer_pictures.h"
#include "text/encoding.h"
#include "writer/designs.h"

namespace {

using namespace mirevo;

WizardRecord long_answers() {
    WizardRecord record;
    record.set_name = encoding::to_sjis("大学生に100の質問");
    record.design.assign(writer::design_name_sjis(4));
    std::string answer;
    while (answer.size() < 960) answer += encoding::to_sjis("長い答えの一節、<b>太字</b>も。\r\n");
    for (int i = 1; i <= kQuestionCount; ++i) {
        record.questions[i].assign(
            encoding::to_sjis(std::to_string(1000 + i).substr(1) + ".質問です"));
        record.answers[i].assign(answer, kAnswerLimit);
    }
    return record;
}

void BM_LayOut(benchmark::State& state) {
    const WizardRecord record = long_answers();
    for (auto _ : state) {
        const pictures::AnswerPictures laid_out(record);
        benchmark::DoNotOptimize(laid_out.count());
    }
}
BENCHMARK(BM_LayOut)->Unit(benchmark::kMillisecond);

void BM_PaintAll(benchmark::State& state) {
    const pictures::AnswerPictures laid_out(long_answers());
    QImage canvas(pictures::kWidth, pictures::kMaxHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        for (int i = 0; i < laid_out.count(); ++i) {
            QPainter painter(&canvas);
            laid_out.paint(i, painter);
        }
    }
    state.counters["pictures"] = laid_out.count();
}
BENCHMARK(BM_PaintAll)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
