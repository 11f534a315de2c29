// mirevo: the wizard's program. Shows the main screen and ends when it closes.

#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/ending.h"
#include "app/pass.h"
#include "screens/start.h"
#include "widgets/previews.h"

namespace {

constexpr const char* kHelp = R"(Usage: mirevo [PAGE.html] [--help | --version]

Mirevo creator: a wizard that writes a self-introduction web page. Pick one of
twenty-three sets of one hundred questions, answer them one screen at a time,
pick one of twelve designs, the page's edition (for today's web, UTF-8, or as
the wizard always wrote it, Shift-JIS) and a file name; the page is written
into the current folder as NAME.html. The edition chosen last is remembered in
$XDG_CONFIG_HOME/mirevo.

Question sets are read from q_mat in the current folder, then from mirevo/q_mat
in $XDG_DATA_HOME and in each folder of $XDG_DATA_DIRS. The wizard needs a
desktop session (an X11 or Wayland display).

A page written before (PAGE.html, in either edition and encoding) opens for
editing: its answers from question 1, with its own questions, written back
into its own folder. "開く…" on the main screen, or dropping the page on it,
does the same.

  --help      shows this help and ends
  --version   shows the version and ends

mirevo-page writes the same page from the command line.
)";

// --help and --version are answered before the toolkit starts, so that they
// work without a display.
std::optional<int> answer_information_options(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const bool help = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
        const bool version = std::strcmp(argv[i], "--version") == 0;
        if (!help && !version) continue;
        const bool printed =
            help ? std::fputs(kHelp, stdout) >= 0 : std::printf("mirevo %s\n", MIREVO_VERSION) >= 0;
        return std::fflush(stdout) == 0 && printed ? 0 : 1;
    }
    return std::nullopt;
}

// Qt reports a display it cannot reach, or a platform plugin it cannot load,
// as warnings followed by a fatal message that aborts the program. While the
// application object is made, messages are held back: a fatal one becomes one
// line and exit status 1; otherwise the held ones are passed on afterwards.
namespace startup_messages {

struct Held {
    QtMsgType type;
    std::string category;
    QString text;
};

std::mutex mutex;
QtMessageHandler previous = nullptr;
std::vector<Held> held;
std::optional<QString> unreachable_display;

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(mutex);
    if (type == QtFatalMsg) {
        std::string line = "mirevo: ";
        if (unreachable_display) {
            line += unreachable_display->isEmpty()
                        ? std::string("cannot connect to a display")
                        : "cannot connect to the display " + unreachable_display->toStdString();
            line += "; start it from a desktop session\n";
        } else {
            line += "cannot open a window: no Qt platform plugin could be started";
            if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform) {
                line += std::string(" (QT_QPA_PLATFORM=") + platform + ")";
            }
            line += '\n';
        }
        std::fputs(line.c_str(), stderr);
        // Qt is half made: leave at once rather than run its destructors.
        _exit(1);
    }
    static const QString no_connection = QStringLiteral("could not connect to display");
    if (text.startsWith(no_connection)) {
        unreachable_display = text.mid(no_connection.size()).trimmed();
    }
    held.push_back({type, context.category ? context.category : "", text});
}

void start() {
    previous = qInstallMessageHandler(&hold);
}

void finish() {
    const std::lock_guard lock(mutex);
    qInstallMessageHandler(previous);
    for (const Held& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        previous(message.type, context, message.text);
    }
    held.clear();
}

}  // namespace startup_messages

bool has_environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Without this check the toolkit fails with a message about plugins that does
// not tell a user what is wrong.
bool display_available() {
    return has_environment("DISPLAY") || has_environment("WAYLAND_DISPLAY") ||
           has_environment("QT_QPA_PLATFORM");
}

// Runs `work` once the main screen has painted itself for the first time, so
// that what can wait does not hold up the first sight of the program.
class AfterFirstPaint final : public QObject {
public:
    AfterFirstPaint(QDialog* screen, std::function<void()> work)
        : QObject(screen), screen_(screen), work_(std::move(work)) {
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == screen_ && event->type() == QEvent::Paint) {
            screen_->removeEventFilter(this);
            QTimer::singleShot(0, screen_, work_);
        }
        return false;
    }

private:
    QDialog* screen_;
    std::function<void()> work_;
};

// Tells the start-up benchmark when the main screen had painted itself: the
// wall-clock time in nanoseconds, which it compares with when it started us.
void report_first_paint() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("first paint at %lld%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    std::fflush(stdout);
}

// The page named on the command line (the first argument that is not an
// option), if any.
std::optional<std::filesystem::path> page_argument() {
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(QLatin1Char('-'))) {
            return QFile::encodeName(arguments[i]).toStdString();
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = answer_information_options(argc, argv)) return *status;
    if (!display_available()) {
        std::fputs(
            "mirevo: no display found: start it from a desktop session "
            "(DISPLAY is not set)\n",
            stderr);
        return 1;
    }
    // A file-size limit then fails the page's write, which is reported and
    // cleaned up, instead of killing the program half way through it.
    std::signal(SIGXFSZ, SIG_IGN);
    // A logout, a shutdown or Ctrl+C ends the program from its event loop,
    // once the pass's draft is saved and its private files are gone.
    mirevo::ending::take_signals();
    startup_messages::start();
    QApplication application(argc, argv);
    startup_messages::finish();
    // Ties the windows to the desktop entry: the Wayland app id and the
    // taskbar's icon and name come from it.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.mirevo.Creator"));
    mirevo::app::register_names();
    mirevo::app::install_toolkit_translation();

    mirevo::ending::listen(&application);

    mirevo::screens::start main_screen;
    mirevo::drive_passes(main_screen, mirevo::app::instance().record());
    // Preview folders that killed runs left behind hold answers: gone once
    // the main screen shows.
    new AfterFirstPaint(&main_screen, &mirevo::widgets::previews::remove_abandoned_folders);
    if (const std::optional<std::filesystem::path> page = page_argument()) {
        new AfterFirstPaint(&main_screen,
                            [&main_screen, page = *page] { main_screen.open_page(page); });
    }
    // The end point of the start-up benchmark (bench/startup.sh): the first
    // paint, before what waits for it (the newest event filter runs first).
    // Left out of --help on purpose: it serves the benchmark, not the people
    // who use the wizard.
    if (QApplication::arguments().contains(QStringLiteral("--quit-when-shown"))) {
        new AfterFirstPaint(&main_screen, [&main_screen] {
            report_first_paint();
            main_screen.reject();
        });
    }
    main_screen.exec();
    return 0;
}
