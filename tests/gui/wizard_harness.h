#pragma once

// Shared pieces of the screen tests, beside the common test support: set
// files in the current folder, message boxes and links answered and recorded
// without any real box or browser, and a driver that acts on the modal screens of a run as they
// come up, with a watchdog so that a test fails instead of hanging.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "support/support.h"
#include "widgets/message_box.h"
#include "widgets/opener.h"

namespace mirevo::test {

using widgets::msgbox::Answer;
using widgets::msgbox::Buttons;
using widgets::msgbox::Icon;
using widgets::msgbox::Message;

// $XDG_RUNTIME_DIR, which the tests' environment points into the build folder,
// is there for the user alone before the first test, as a login session makes
// it: the previews of the user's own page go into it.
inline const bool kRuntimeFolderMade = [] {
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    std::error_code error;
    if (folder.isEmpty() || !std::filesystem::create_directories(folder.toStdString(), error)) {
        return false;
    }
    std::filesystem::permissions(folder.toStdString(), std::filesystem::perms::owner_all, error);
    return !error;
}();

inline std::string sjis_of(const QString& text) {
    return sjis(text.toStdString());
}

inline QString qpath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

inline QByteArray read_bytes(const QString& path) {
    return QByteArray::fromStdString(read_file(path.toStdString()));
}

inline const QString kOpenFailure = QStringLiteral("読み込みファイルをオープンできません");

// The first line of each text (the open-failure box goes on with the places
// it looked in).
inline QStringList first_lines(const QStringList& texts) {
    QStringList lines;
    for (const QString& text : texts) lines << text.section(QLatin1Char('\n'), 0, 0);
    return lines;
}

inline const QString kQuitQuestion = QStringLiteral("データがすべて消えますが、終了しますか？");
inline const QString kQuitTitle = QStringLiteral("終了確認");

// Writes q_mat/<title>.txt in the current folder with exactly `bytes`.
inline void write_set_file(const QString& title, std::string_view bytes) {
    std::filesystem::create_directories("q_mat");
    write_file(std::filesystem::path("q_mat") / (title + QStringLiteral(".txt")).toStdString(),
               bytes);
}

// The set file of `title`: the lines in Shift-JIS with CR LF line ends (a
// question's "\r\n" escape is written as its four characters).
inline void write_set(const QString& title, const QStringList& lines) {
    std::string bytes;
    for (const QString& line : lines) bytes += sjis_of(line) + "\r\n";
    write_set_file(title, bytes);
}

// Provider, address and questions 1 to 100 ("Q001 質問" and so on).
inline QStringList sample_set_lines() {
    QStringList lines{QStringLiteral("提供サイト"), QStringLiteral("https://provider.example/")};
    for (int i = 1; i <= 100; ++i) {
        lines << QStringLiteral("Q%1 質問その%2").arg(i, 3, 10, QLatin1Char('0')).arg(i);
    }
    return lines;
}

// Answers every message box through the handler and keeps what was shown.
// Queued answers go to the boxes in turn; without one, a Yes/No box gets No.
class Boxes final {
public:
    Boxes() {
        widgets::msgbox::set_handler([this](const Message& message) { return reply(message); });
    }
    ~Boxes() { widgets::msgbox::set_handler({}); }
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;

    void answer_next(Answer answer) { queued_.push_back(answer); }
    // From now on every Yes/No box gets Yes (ends runs that must stop).
    void always_yes() { always_yes_ = true; }

    const std::vector<Message>& shown() const { return shown_; }
    QStringList texts() const {
        QStringList texts;
        for (const Message& message : shown_) texts << message.text;
        return texts;
    }
    void clear() { shown_.clear(); }

private:
    Answer reply(const Message& message) {
        shown_.push_back(message);
        if (message.buttons == Buttons::ok) return Answer::ok;
        if (always_yes_) return Answer::yes;
        if (queued_.empty()) return Answer::no;
        const Answer answer = queued_.front();
        queued_.pop_front();
        return answer;
    }

    std::vector<Message> shown_;
    std::deque<Answer> queued_;
    bool always_yes_ = false;
};

// Keeps the addresses that the safe opener hands to the desktop: only the
// launcher is replaced, so every rule of the label and the opener still runs.
class Links final {
public:
    Links() {
        widgets::opener::set_launcher([this](const QUrl& url) { opened_ << url; });
    }
    ~Links() { widgets::opener::set_launcher({}); }
    Links(const Links&) = delete;
    Links& operator=(const Links&) = delete;

    const QList<QUrl>& opened() const { return opened_; }

private:
    QList<QUrl> opened_;
};

// Text as an input method commits it (QTest's key clicks know ASCII only).
inline void commit_input(QWidget* edit, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(edit, &event);
}

// Rows for a screen that asks before it quits: Escape or the close box, each
// answered Yes and No.
inline void add_quit_rows() {
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("yes");
    QTest::newRow("escape, yes") << true << true;
    QTest::newRow("escape, no") << true << false;
    QTest::newRow("close box, yes") << false << true;
    QTest::newRow("close box, no") << false << false;
}

// The name of a screen class without its namespace ("answer").
inline QString screen_name(const QObject* object) {
    const QString name = QString::fromLatin1(object->metaObject()->className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

// Acts on the modal screens of a run as they come up: each step names the
// screen it expects and what to do with it. Anything unexpected, or the
// watchdog, ends every open screen without asking, so the run returns and the
// test can fail. The script watches only while run() runs its code, so a
// finished script never meets the screens of a later run.
class ModalScript final {
public:
    using Action = std::function<void(QDialog*)>;

    explicit ModalScript(int watchdog_ms = 60000) {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] { poll(); });
        watchdog_.setSingleShot(true);
        watchdog_.setInterval(watchdog_ms);
        QObject::connect(&watchdog_, &QTimer::timeout,
                         [this] { abort(QStringLiteral("watchdog: the run did not end")); });
    }

    ModalScript& then(const QString& screen, Action action) {
        steps_.push_back({screen, std::move(action)});
        return *this;
    }

    // Runs `code` (which shows the screens) while watching, then stops.
    void run(const std::function<void()>& code) {
        poll_.start();
        watchdog_.start();
        code();
        poll_.stop();
        watchdog_.stop();
    }

    bool done() const { return failure_.isEmpty() && next_ == steps_.size(); }
    QString failure() const {
        if (!failure_.isEmpty()) return failure_;
        if (next_ < steps_.size()) return QStringLiteral("never shown: ") + steps_[next_].screen;
        return {};
    }
    QStringList seen() const { return seen_; }

private:
    struct Step {
        QString screen;
        Action action;
    };

    void poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        // A screen is acted on once, also when it is active again after a
        // box or a list it opened has closed.
        for (const QPointer<QDialog>& handled : handled_) {
            if (handled == dialog) return;
        }
        handled_.push_back(dialog);
        const QString name = screen_name(dialog);
        seen_ << name;
        if (next_ >= steps_.size() || steps_[next_].screen != name) {
            abort(QStringLiteral("unexpected screen: ") + name);
            return;
        }
        steps_[next_++].action(dialog);
    }

    void abort(const QString& why) {
        if (failure_.isEmpty()) failure_ = why;
        watchdog_.stop();
        // Keep ending whatever modal screen is open until the run has returned.
        QObject::disconnect(&poll_, nullptr, nullptr, nullptr);
        QObject::connect(&poll_, &QTimer::timeout, [] {
            if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                open->done(QDialog::Rejected);
            }
        });
    }

    QTimer poll_;
    QTimer watchdog_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::vector<QPointer<QDialog>> handled_;
    QString failure_;
    QStringList seen_;
};

// A tooltip's text as it is shown: Qt takes a tip that looks like markup for
// markup.
inline QString tip_as_shown(const QString& tip) {
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// Static texts, radios and check boxes whose words do not fit their box under
// the installed fonts.
inline QStringList clipped_labels(const QWidget* screen) {
    QStringList clipped;
    for (const QAbstractButton* choice : screen->findChildren<QAbstractButton*>()) {
        if (choice->isHidden() || !(qobject_cast<const QRadioButton*>(choice) ||
                                    qobject_cast<const QCheckBox*>(choice))) {
            continue;
        }
        const QSize needed = choice->sizeHint();
        if (needed.width() > choice->width() || needed.height() > choice->height()) {
            clipped << QStringLiteral("%1 (needs %2x%3, has %4x%5)")
                           .arg(choice->text())
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(choice->width())
                           .arg(choice->height());
        }
    }
    for (const QLabel* label : screen->findChildren<QLabel*>()) {
        if (label->isHidden() || label->text().isEmpty()) continue;
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        const bool too_wide = !label->wordWrap() && label->sizeHint().width() > label->width();
        if (needed > label->height() || too_wide) {
            clipped << QStringLiteral("%1 (needs %2x%3, has %4x%5)")
                           .arg(label->text())
                           .arg(label->sizeHint().width())
                           .arg(needed)
                           .arg(label->width())
                           .arg(label->height());
        }
    }
    return clipped;
}

}  // namespace mirevo::test
