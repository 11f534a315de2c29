// The answers as pictures to post: laying out a hundred answers of the
// longest kind, and painting every picture of them into one canvas (holding
// them all at once costs the machine's memory time, not the drawing's).
// Then saving them: one picture encoded at Qt's default PNG setting and at
// each quality (Qt maps quality q to zlib level (100 - q) * 9 / 91), and
// whole sets saved into a scratch folder, the 181 pictures of the long
// answers and the 20-odd of an ordinary pass, as the share screen saved them
// before (drawn, encoded at the default and written one after another) and as
// it saves them now (PictureSaver: encoded fast on workers). Wall time, and
// the CPU time of the whole process (every thread).

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <string>

#include "pictures/answer_pictures.h"
#include "pictures/picture_saver.h"
#include "text/encoding.h"
#include "writer/atomic_file.h"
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

// A pass as most are: every question answered in a line or two.
WizardRecord ordinary_answers() {
    WizardRecord record = long_answers();
    for (int i = 1; i <= kQuestionCount; ++i) {
        record.answers[i].assign(
            encoding::to_sjis("ふつうの長さの答えです。好きなものは本と散歩。"));
    }
    return record;
}

QByteArray png_at(const QImage& picture, int quality) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(quality);
    writer.write(picture);
    return png;
}

// The first picture of the long answers at quality state.range(0) (-1: Qt's default).
void BM_EncodeOne(benchmark::State& state) {
    const QImage picture = pictures::AnswerPictures(long_answers()).draw(0);
    qsizetype bytes = 0;
    for (auto _ : state) bytes = png_at(picture, int(state.range(0))).size();
    state.counters["KB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_EncodeOne)
    ->Arg(-1)
    ->Arg(100)
    ->Arg(90)
    ->Arg(89)
    ->Arg(80)
    ->Arg(79)
    ->Arg(pictures::kFastPngQuality)
    ->Arg(70)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond);

QStringList paths_in(const QTemporaryDir& folder, int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << QDir(folder.path()).filePath(QString::number(i) + ".png");
    return paths;
}

// As the share screen saved them before: on its own thread, one after another.
void BM_SaveOneByOneAtDefault(benchmark::State& state, const WizardRecord& record) {
    const pictures::AnswerPictures laid_out(record);
    const QTemporaryDir folder;
    const QStringList paths = paths_in(folder, laid_out.count());
    for (auto _ : state) {
        for (int i = 0; i < laid_out.count(); ++i) {
            const QByteArray png = png_at(laid_out.draw(i), -1);
            const auto written = writer::write_file_atomically(
                QFile::encodeName(paths[i]).toStdString(),
                std::string_view(png.constData(), std::size_t(png.size())));
            if (!written) state.SkipWithError("not written");
        }
    }
    state.counters["pictures"] = laid_out.count();
}

// As it saves them now, the event loop running meanwhile.
void BM_SaveOnWorkers(benchmark::State& state, const WizardRecord& record) {
    const pictures::AnswerPictures laid_out(record);
    const QTemporaryDir folder;
    const QStringList paths = paths_in(folder, laid_out.count());
    for (auto _ : state) {
        pictures::PictureSaver saver(laid_out, paths);
        QEventLoop loop;
        QObject::connect(&saver, &pictures::PictureSaver::finished, &loop, &QEventLoop::quit);
        saver.start();
        loop.exec();
        if (saver.saved() != laid_out.count()) state.SkipWithError("not saved");
    }
    state.counters["pictures"] = laid_out.count();
}

const WizardRecord& long_record() {
    static const WizardRecord record = long_answers();
    return record;
}
const WizardRecord& ordinary_record() {
    static const WizardRecord record = ordinary_answers();
    return record;
}

BENCHMARK_CAPTURE(BM_SaveOneByOneAtDefault, long_answers, long_record())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_SaveOnWorkers, long_answers, long_record())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SaveOneByOneAtDefault, ordinary, ordinary_record())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SaveOnWorkers, ordinary, ordinary_record())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
