// Pasting far more than the 999-byte budget into the answer edit, headless:
// the time from the paste until the edit has drawn what it kept; and the
// conversion of a text full of characters Shift-JIS lacks.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <string>

#include "text/encoding.h"
#include "widgets/answer_edit.h"

namespace {

using mirevo::widgets::answer_limiter;

constexpr std::size_t kAnswerMaxBytes = 999;

// An edit like the answer screen's, shown, so that layout and drawing count.
struct Edit {
    Edit() : limiter(new answer_limiter(&edit, kAnswerMaxBytes)) {
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.resize(420, 120);
        edit.show();
        QApplication::processEvents();
    }
    QPlainTextEdit edit;
    answer_limiter* limiter;
};

void paste(benchmark::State& state, const QString& text) {
    Edit edit;
    QApplication::clipboard()->setText(text);
    std::size_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        edit.limiter->set_text(QString());
        QApplication::processEvents();
        state.ResumeTiming();
        edit.edit.paste();
        QApplication::processEvents();
        kept = kAnswerMaxBytes - edit.limiter->room();
    }
    state.counters["kept_bytes"] = static_cast<double>(kept);
}

void BM_PasteEmoji(benchmark::State& state) {
    QString text;
    for (int i = 0; i < state.range(0); ++i) text += QStringLiteral("😀");
    paste(state, text);
}
BENCHMARK(BM_PasteEmoji)->Arg(1000)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_PasteKanji(benchmark::State& state) {
    paste(state, QString(state.range(0), QChar(0x6F22)));  // 漢
}
BENCHMARK(BM_PasteKanji)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_PasteAscii(benchmark::State& state) {
    paste(state, QString(state.range(0), QLatin1Char('a')));
}
BENCHMARK(BM_PasteAscii)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The conversion alone, whole: every emoji is a character iconv refuses.
void BM_ConvertEmoji(benchmark::State& state) {
    std::string utf8;
    for (int i = 0; i < state.range(0); ++i) utf8 += "\U0001F600";
    for (auto _ : state) benchmark::DoNotOptimize(mirevo::encoding::to_sjis(utf8));
}
BENCHMARK(BM_ConvertEmoji)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
