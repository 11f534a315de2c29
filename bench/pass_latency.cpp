// The time the UI thread takes for the steps of one whole pass of the wizard,
// through the real screens and the real pass over the main screen, headless:
// "次へ" and "戻る" on the answer screen (about three hundred of them, each
// "次へ" after an answer of a few dozen characters, part typed, part committed
// as an input method does), the opening of the design screen after the last
// "次へ", and "確定" on the file name screen, which writes the page. A click is
// timed from just before it until it returns (a mouse click is handled
// synchronously), and again until the events it left (the redraw) are done;
// the opening of a screen until its first paint. "確定" comes half a second
// after the name is typed, as a person's would, so draft saves the quick
// script left under way are over by then.
//
// The pass is run twice: with the real file calls, then with every fsync
// slowed by 50 ms. Drafts are saved by a worker, so "次へ" must not feel the
// slow disk; "確定" writes the page on the UI thread and does.
//
//   cmake --build build --target pass_latency && build/bench/pass_latency
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise, in a
// scratch current folder, with every XDG folder in scratch folders. The wall
// time of each action's worst step is split into the UI thread's own CPU time,
// its wait for a CPU held by others (a busy machine) and the time it was
// blocked (the disk, a lock), so that a slow step can be told apart.
// Target: the worst "次へ" click under 16 ms (a frame at 60 Hz) in both runs.
// Exits non-zero only when the pass could not be driven.

#include <sys/stat.h>
#include <time.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "files/system_calls.h"
#include "pass_steps.h"
#include "wizard_harness.h"

namespace {

using namespace mirevo::test;
namespace screens = mirevo::screens;
namespace widgets = mirevo::widgets;
namespace answer_ids = screens::answer_ids;
namespace filemirevo_ids = screens::filemirevo_ids;
using mirevo::kQuestionCount;

constexpr int kSlowFsyncMs = 50;
constexpr double kFrameMs = 16.0;
constexpr int kTurnBackAt = 50;  // "戻る" goes back from question 100 to here
constexpr int kRoundTrips = 2;   // back to 50 and forward to 100 again, twice
constexpr int kPaintWaitMs = 2000;
constexpr int kNamingMs = 500;

// How long the calling thread has been ready to run but waited for a CPU
// (Linux's schedstat); -1 where the kernel does not say.
double queued_so_far() {
    std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
    if (!file) return -1;
    unsigned long long on_cpu = 0, waiting = 0;
    const bool read = std::fscanf(file, "%llu %llu", &on_cpu, &waiting) == 2;
    std::fclose(file);
    return read ? waiting / 1e6 : -1;
}

double cpu_so_far() {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6;
}

// A moment by the wall clock, with the calling thread's CPU time and its time
// spent waiting for a CPU so far.
struct Moment {
    std::chrono::steady_clock::time_point wall;
    double cpu_ms;
    double queued_ms;

    static Moment now() {
        const double queued = queued_so_far();
        const double cpu = cpu_so_far();
        return {std::chrono::steady_clock::now(), cpu, queued};
    }
};

// A step's wall time, split: the UI thread's own work, its wait for a CPU
// that another thread or process had, and the rest, where it was blocked (the
// disk, a lock, Qt's paint threads).
struct Sample {
    double wall_ms;
    double cpu_ms;
    double queued_ms;  // -1: unknown
    double blocked_ms() const {
        return queued_ms < 0 ? -1 : std::max(0.0, wall_ms - cpu_ms - queued_ms);
    }
};

Sample since(const Moment& start) {
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = cpu_so_far();
    const double queued = queued_so_far();
    return {std::chrono::duration<double, std::milli>(wall - start.wall).count(),
            cpu - start.cpu_ms, queued < 0 || start.queued_ms < 0 ? -1 : queued - start.queued_ms};
}

struct Row {
    const char* action;
    std::vector<Sample> samples;
};

struct Run {
    Row next{"次へ (answer screen, ctl1)", {}};
    Row next_drawn{"次へ until its redraw is done", {}};
    Row back{"戻る (answer screen, ctl1006)", {}};
    Row back_drawn{"戻る until its redraw is done", {}};
    Row design{"次へ on question 100 until the design screen paints", {}};
    Row confirm{"確定 (file name screen, writes the page)", {}};
    Row done{"確定 until the completion screen paints", {}};
    QString failure;
};

// The first paint of a screen of the given class after start(): the screen has
// been built, shown and is being drawn, which is what the user waits for. The
// filter is on the whole application, as the screen does not exist yet.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(QString screen) : screen_(std::move(screen)) {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }

    void start() { from_ = Moment::now(); }
    const std::optional<Sample>& elapsed() const { return elapsed_; }

    // The paint comes from the event loop, which the script's poll may beat:
    // the screen's action waits here for it before going on.
    bool wait() const {
        QDeadlineTimer deadline(kPaintWaitMs);
        while (!elapsed_ && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return elapsed_.has_value();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (from_ && !elapsed_ && event->type() == QEvent::Paint &&
            screen_name(watched) == screen_) {
            elapsed_ = since(*from_);
        }
        return false;
    }

private:
    QString screen_;
    std::optional<Moment> from_;
    std::optional<Sample> elapsed_;
};

// Every fsync slowed as on a slow disk, and counted by thread, which shows the
// waits the UI thread takes on itself.
std::atomic<int> g_fsyncs_ui{0};
std::atomic<int> g_fsyncs_other{0};
std::thread::id g_ui_thread;

int slow_fsync(int fd) {
    ++(std::this_thread::get_id() == g_ui_thread ? g_fsyncs_ui : g_fsyncs_other);
    std::this_thread::sleep_for(std::chrono::milliseconds(kSlowFsyncMs));
    return mirevo::files::real_calls().fsync(fd);
}

// An answer of a few dozen characters: ASCII typed key by key, then Japanese
// as an input method commits it. Whatever the edit held is replaced.
void type_answer(QPlainTextEdit* edit, int question) {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("answer %1: hiking, ").arg(question));
    commit_input(edit,
                 QStringLiteral("週末は山に登って、夜はカレーを作ります（%1）").arg(question));
}

// The number of the question on screen, as the sample set writes it ("Q100").
QString question_shown(QDialog* screen) {
    const QString text = control<QPlainTextEdit>(screen, answer_ids::question_view)->toPlainText();
    return text.section(QLatin1Char(' '), 0, 0);
}

// Clicks `button`, timing the click alone and the click with the events it
// leaves (the redraw of the next question), as the event loop would take them
// before the user's next key. What typing left is done first, as it would be.
void press(QDialog* screen, int button, Row& click_row, Row& drawn_row) {
    QApplication::processEvents();
    const Moment start = Moment::now();
    click(screen, button);
    click_row.samples.push_back(since(start));
    QApplication::processEvents();
    drawn_row.samples.push_back(since(start));
}

// Question 1 to 100, then back to 50 and forward to 100 again, twice; then the
// last "次へ", which ends the screen and starts the design screen's timing.
void answer_steps(QDialog* screen, Run& run, FirstPaint& design_paint) {
    auto* edit = control<QPlainTextEdit>(screen, answer_ids::answer_edit);
    int question = 1;
    const auto next = [&] {
        type_answer(edit, question);
        press(screen, mirevo::widgets::ok, run.next, run.next_drawn);
        ++question;
    };
    while (question < kQuestionCount) next();
    for (int trip = 0; trip < kRoundTrips; ++trip) {
        for (; question > kTurnBackAt; --question) {
            press(screen, answer_ids::back, run.back, run.back_drawn);
        }
        while (question < kQuestionCount) next();
    }
    if (question_shown(screen) != QStringLiteral("Q%1").arg(kQuestionCount)) {
        run.failure = QStringLiteral("the answer screen shows ") + question_shown(screen) +
                      QStringLiteral(" where question 100 was expected");
    }
    type_answer(edit, question);
    QApplication::processEvents();
    design_paint.start();
    click(screen, mirevo::widgets::ok);
}

// One whole pass over a fresh main screen in a fresh scratch folder.
Run run_pass_once() {
    Run run;
    PassSetting pass;  // the scratch current folder, the sample set, the main screen
    const EnvironmentVariable state("XDG_STATE_HOME", (pass.folder / "state").string());
    Boxes boxes;
    FirstPaint design_paint(QStringLiteral("desin"));
    FirstPaint done_paint(QStringLiteral("last"));
    const auto after_paint = [&run](const FirstPaint& paint, const char* screen) {
        if (!paint.wait() && run.failure.isEmpty()) {
            run.failure = QStringLiteral("the %1 screen never painted").arg(screen);
        }
    };

    ModalScript script(120000);
    script.then("select", choose_set)
        .then("war", read_the_notice)
        .then("answer", [&](QDialog* screen) { answer_steps(screen, run, design_paint); })
        .then("desin",
              [&](QDialog* screen) {
                  after_paint(design_paint, "design");
                  choose_design(0)(screen);
              })
        .then("filemirevo",
              [&](QDialog* screen) {
                  QTest::keyClicks(control<QLineEdit>(screen, filemirevo_ids::name_edit),
                                   QStringLiteral("page"));
                  // A person takes this long at least to type a name: the draft
                  // saves still under way from the script's quick steps end.
                  QTest::qWait(kNamingMs);
                  const Moment start = Moment::now();
                  done_paint.start();
                  click(screen, mirevo::widgets::ok);
                  run.confirm.samples.push_back(since(start));
              })
        .then("last", [&](QDialog* screen) {
            after_paint(done_paint, "completion");
            click(screen, mirevo::widgets::ok);
        });
    script.run([&] { click(&pass.main_screen, mirevo::widgets::ok); });  // "作成"

    if (run.failure.isEmpty() && !script.done()) run.failure = script.failure();
    if (run.failure.isEmpty() && !boxes.shown().empty()) {
        run.failure = QStringLiteral("a message box came up: ") + boxes.texts().join(" | ");
    }
    if (run.failure.isEmpty() && !std::filesystem::is_regular_file(pass.folder / "page.html")) {
        run.failure = QStringLiteral("no page.html was written");
    }
    if (design_paint.elapsed()) run.design.samples.push_back(*design_paint.elapsed());
    if (done_paint.elapsed()) run.done.samples.push_back(*done_paint.elapsed());
    return run;
}

double median_wall(const std::vector<Sample>& samples) {
    std::vector<double> walls;
    for (const Sample& sample : samples) walls.push_back(sample.wall_ms);
    std::sort(walls.begin(), walls.end());
    const std::size_t half = walls.size() / 2;
    return walls.size() % 2 ? walls[half] : (walls[half - 1] + walls[half]) / 2;
}

std::vector<Sample>::const_iterator worst_of(const std::vector<Sample>& samples) {
    return std::max_element(samples.begin(), samples.end(),
                            [](const Sample& a, const Sample& b) { return a.wall_ms < b.wall_ms; });
}

void print(const char* title, const Run& run) {
    std::printf("\n%s\n%39s%s\n", title, "", "the worst one's ms:");
    std::printf("%7s %10s %10s %6s %7s %7s %7s  %s\n", "count", "median ms", "worst ms", "step",
                "CPU", "queued", "blocked", "action");
    for (const Row* row : {&run.next, &run.next_drawn, &run.back, &run.back_drawn, &run.design,
                           &run.confirm, &run.done}) {
        const auto worst = worst_of(row->samples);
        std::printf("%7zu %10.2f %10.2f %6td %7.2f %7.2f %7.2f  %s\n", row->samples.size(),
                    median_wall(row->samples), worst->wall_ms, worst - row->samples.begin() + 1,
                    worst->cpu_ms, worst->queued_ms, worst->blocked_ms(), row->action);
    }
}

// The desktop's folders, all in scratch, so that nothing touches the user's
// home: drafts, previews, sets, settings and caches stay under `root`.
void point_xdg_folders_into(const std::filesystem::path& root) {
    const char* folders[][2] = {{"XDG_STATE_HOME", "state"},   {"XDG_RUNTIME_DIR", "runtime"},
                                {"XDG_DATA_HOME", "data"},     {"XDG_DATA_DIRS", "data-dirs"},
                                {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"}};
    for (const auto& [name, folder] : folders) {
        const std::filesystem::path path = root / folder;
        std::filesystem::create_directories(path);
        ::chmod(path.c_str(), 0700);  // the runtime folder must be the user's alone
        ::setenv(name, path.c_str(), 1);
    }
}

bool driven(const Run& run, const char* which) {
    if (run.failure.isEmpty()) return true;
    std::fprintf(stderr, "pass_latency: the pass %s could not be driven: %s\n", which,
                 qPrintable(run.failure));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const ScratchFolder root;
    point_xdg_folders_into(root.path());
    QApplication app(argc, argv);
    g_ui_thread = std::this_thread::get_id();

    const Run plain = run_pass_once();
    if (!driven(plain, "with the real file calls")) return EXIT_FAILURE;

    mirevo::files::SystemCalls slowed = mirevo::files::real_calls();
    slowed.fsync = slow_fsync;
    mirevo::files::set_calls(&slowed);
    const Run slow = run_pass_once();
    mirevo::files::set_calls(nullptr);
    if (!driven(slow, "with fsync slowed")) return EXIT_FAILURE;

    std::printf("UI-thread time of the steps of one whole pass, wall clock (QT_QPA_PLATFORM=%s)\n",
                qgetenv("QT_QPA_PLATFORM").constData());
    print("run 1: real file calls", plain);
    print("run 2: every fsync slowed by 50 ms", slow);
    std::printf("(run 2: %d fsyncs on the UI thread, %d on other threads)\n", g_fsyncs_ui.load(),
                g_fsyncs_other.load());
    std::printf(
        "CPU: the UI thread's own work; queued: it was ready, but another thread or process\n"
        "had the CPU; blocked: it waited (the disk, a lock, Qt's paint threads). -1: unknown.\n\n");

    const Sample worst_plain = *worst_of(plain.next.samples);
    const Sample worst_slow = *worst_of(slow.next.samples);
    const bool met = worst_plain.wall_ms < kFrameMs && worst_slow.wall_ms < kFrameMs;
    std::printf("target: worst 次へ under 16 ms in both runs: %s (%.2f ms, %.2f ms",
                met ? "met" : "not met", worst_plain.wall_ms, worst_slow.wall_ms);
    // A miss on a busy machine shows here as time the UI thread did not work.
    if (!met) {
        std::printf("; the UI thread's own CPU in them: %.2f ms, %.2f ms", worst_plain.cpu_ms,
                    worst_slow.cpu_ms);
    }
    std::printf(")\n");
    return EXIT_SUCCESS;
}
