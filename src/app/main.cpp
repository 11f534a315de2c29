// mirevo: the wizard's program. Shows the main screen and ends when it closes.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "app/start.h"
#include "writer/atomic_file.h"

namespace {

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

// Ends the main screen as soon as it has painted itself for the first time:
// the end point of the start-up benchmark.
class QuitWhenShown final : public QObject {
public:
    explicit QuitWhenShown(QDialog* screen) : QObject(screen), screen_(screen) {
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == screen_ && event->type() == QEvent::Paint) {
            screen_->removeEventFilter(this);
            QTimer::singleShot(0, screen_, &QDialog::reject);
        }
        return false;
    }

private:
    QDialog* screen_;
};

// The toolkit's own texts (Yes, No, OK) in the user's language.
void install_toolkit_translation(QApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
}

}  // namespace

int main(int argc, char** argv) {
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
    // An interrupt or termination during the page's write removes its temporary file.
    mirevo::writer::install_cleanup_on_signals();
    QApplication application(argc, argv);
    mirevo::app::register_names();
    install_toolkit_translation(application);

    mirevo::start main_screen(mirevo::app::instance().record());
    if (QApplication::arguments().contains(QStringLiteral("--quit-when-shown"))) {
        new QuitWhenShown(&main_screen);
    }
    main_screen.exec();
    return 0;
}
