// The smallest Qt dialog program: one window with one button. The start-up
// benchmark compares the wizard's main screen with it; with --quit-when-shown
// it reports when the window has painted itself and ends, as mirevo does. With
// --japanese its button says "閉じる", which makes the toolkit load a Japanese
// font as any Japanese program must.

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {

// The same report as mirevo's: the wall-clock time of the first paint in
// nanoseconds, for bench/startup.sh.
void report_first_paint() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("first paint at %lld%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    std::fflush(stdout);
}

class QuitWhenShown final : public QObject {
public:
    explicit QuitWhenShown(QDialog* dialog) : QObject(dialog), dialog_(dialog) {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Paint) {
            dialog_->removeEventFilter(this);
            QTimer::singleShot(0, dialog_, [this] {
                report_first_paint();
                dialog_->reject();
            });
        }
        return false;
    }

private:
    QDialog* dialog_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("minimal"));
    const bool japanese = QApplication::arguments().contains(QStringLiteral("--japanese"));
    auto* button =
        new QPushButton(japanese ? QStringLiteral("閉じる") : QStringLiteral("OK"), &dialog);
    button->move(20, 20);
    QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
    if (QApplication::arguments().contains(QStringLiteral("--quit-when-shown"))) {
        new QuitWhenShown(&dialog);
    }
    dialog.exec();
    return 0;
}
