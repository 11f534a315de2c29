// The smallest Qt dialog program: one window with one button. The start-up
// benchmark compares the wizard's main screen with it; with --quit-when-shown
// it reports when the window has painted itself and ends, as mirevo does. With
// --japanese its button says "閉じる", which makes the toolkit load a Japanese
// font as any Japanese program must. With --like-main-screen it shows, in
// plain Qt, what mirevo's main screen shows: the same size, font, texts and
// buttons, and nothing else of the program. Set against mirevo, it tells what
// the screen's content costs from what the program adds to it.

#include <QApplication>
#include <QDialog>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtMath>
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

// The main screen's window, laid out in dialog units of its font as mirevo
// lays it out. The box around the buttons is a plain frame with its title in
// a label: the toolkit's own group box draws from an image, which mirevo
// avoids. The first text has the two lines' height that mirevo gives it.
void fill_like_main_screen(QDialog& dialog) {
    QFont font;
    font.setFamilies({QStringLiteral("MS UI Gothic"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("IPAGothic"), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(9);
    dialog.setFont(font);
    const QFontMetricsF metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double x = metrics.horizontalAdvance(letters) / letters.size() / 4.0;
    const double y = metrics.height() / 8.0;
    const auto rect = [x, y](int left, int top, int width, int height) {
        return QRect(qRound(left * x), qRound(top * y), qCeil(width * x), qCeil(height * y));
    };
    dialog.setFixedSize(rect(0, 0, 186, 173).size());

    auto* frame = new QFrame(&dialog);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(rect(12, 70, 162, 68));
    struct Text {
        const char* text;
        QRect place;
        Qt::Alignment alignment;
    };
    const Text labels[] = {
        {"作成開始", rect(16, 66, 40, 8), Qt::AlignLeft},
        {"このダイアログの指示に従って、自分の自己紹介を作ろう!!", rect(12, 12, 162, 18),
         Qt::AlignHCenter},
        {"HTML出力されるので、ホームページに使用できます。", rect(12, 30, 162, 18),
         Qt::AlignHCenter},
        {"Mirevo creator 2.0 · 自己紹介ページ作成ウィザード", rect(0, 162, 180, 8), Qt::AlignRight},
    };
    for (const Text& text : labels) {
        auto* label = new QLabel(QString::fromUtf8(text.text), &dialog);
        label->setWordWrap(true);
        label->setAlignment(text.alignment | Qt::AlignTop);
        label->setGeometry(text.place);
    }
    const Text buttons[] = {
        {"作成", rect(20, 90, 46, 30), {}},
        {"開く…", rect(70, 90, 46, 30), {}},
        {"終了", rect(120, 90, 46, 30), {}},
    };
    for (const Text& text : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(text.text), &dialog);
        button->setGeometry(text.place);
        button->setDefault(&text == buttons);
        QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
    }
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
    if (QApplication::arguments().contains(QStringLiteral("--like-main-screen"))) {
        fill_like_main_screen(dialog);
    } else {
        const bool japanese = QApplication::arguments().contains(QStringLiteral("--japanese"));
        auto* button =
            new QPushButton(japanese ? QStringLiteral("閉じる") : QStringLiteral("OK"), &dialog);
        button->move(20, 20);
        QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
    }
    if (QApplication::arguments().contains(QStringLiteral("--quit-when-shown"))) {
        new QuitWhenShown(&dialog);
    }
    dialog.exec();
    return 0;
}
