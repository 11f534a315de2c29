#pragma once

// The steps of a whole pass through the real screens, as a user takes them
// with the keyboard and the mouse, for the tests that drive passes.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "app/pass.h"
#include "screens/answer.h"
#include "screens/desin.h"
#include "screens/filemirevo.h"
#include "screens/select.h"
#include "screens/start.h"
#include "widgets/dialog_template.h"
#include "wizard_harness.h"

namespace mirevo::test {

inline const QString kTitle = QStringLiteral("大学生に100の質問");
constexpr int kGenre = 3;  // 職業

template <class Widget>
Widget* control(QDialog* screen, int id) {
    auto* widget = screen->findChild<Widget*>(widgets::control_name(id));
    if (!widget) qFatal("control %d is missing", id);
    return widget;
}

inline void click(QDialog* screen, int id) {
    QTest::mouseClick(control<QPushButton>(screen, id), Qt::LeftButton);
}

// The set selection: genre from the drop list, title clicked in the list.
inline void choose_set(QDialog* screen) {
    control<QComboBox>(screen, screens::select_ids::genre_box)->setCurrentIndex(kGenre);
    auto* list = control<QListWidget>(screen, screens::select_ids::title_list);
    QListWidgetItem* item = list->findItems(kTitle, Qt::MatchExactly).value(0);
    if (!item) qFatal("the title is not listed");
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    click(screen, widgets::ok);
}

inline void read_the_notice(QDialog* screen) {
    click(screen, widgets::ok);
}

// Types the answers of questions `first` to `last` (answers[0] answers
// question 1): ASCII by keys, the rest as an input method commits it, a line
// break by the Enter key; presses "次へ" after each.
inline void type_answers(QDialog* screen, const QStringList& answers, int first, int last) {
    auto* edit = control<QPlainTextEdit>(screen, screens::answer_ids::answer_edit);
    for (int i = first - 1; i < last; ++i) {
        const QStringList lines = answers.value(i).split(QLatin1Char('\n'));
        for (int line = 0; line < lines.size(); ++line) {
            if (line > 0) QTest::keyClick(edit, Qt::Key_Return);
            bool ascii = true;
            for (QChar c : lines[line]) ascii = ascii && c.unicode() < 0x80;
            if (ascii) {
                QTest::keyClicks(edit, lines[line]);
            } else {
                commit_input(edit, lines[line]);
            }
        }
        click(screen, widgets::ok);
    }
}

inline ModalScript::Action answer_all(QStringList answers) {
    return [answers](QDialog* screen) { type_answers(screen, answers, 1, kQuestionCount); };
}

// Keyboard alone: Tab from "決定" to the list, arrows down to the design, Enter.
inline ModalScript::Action choose_design(int index) {
    return [index](QDialog* screen) {
        auto* decide = control<QPushButton>(screen, widgets::ok);
        QTest::keyClick(decide, Qt::Key_Tab);
        auto* list = control<QComboBox>(screen, screens::desin_ids::design_list);
        for (int i = 0; i <= index; ++i) QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    };
}

// Keyboard alone, as a user who also picks the edition: Tab from "決定" to the
// list and arrows down to the design, Tab to the chosen edition and an arrow to
// the other one when needed, Tab to "検索エンジンに載せない" and Space to set
// it as asked (modern only), Enter.
inline ModalScript::Action choose_design_in(int index, Edition edition, bool noindex = false) {
    return [index, edition, noindex](QDialog* screen) {
        // The arrow keys move between radios of the active window only, as
        // typing reaches only the active window.
        screen->activateWindow();
        if (!QTest::qWaitForWindowActive(screen)) qWarning("the design screen never became active");
        QTest::keyClick(control<QPushButton>(screen, widgets::ok), Qt::Key_Tab);
        auto* list = control<QComboBox>(screen, screens::desin_ids::design_list);
        for (int i = 0; i <= index; ++i) QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Tab);
        auto* modern = control<QRadioButton>(screen, screens::desin_ids::modern_edition);
        const bool want_modern = edition == Edition::modern;
        if (modern->isChecked() != want_modern) {
            QTest::keyClick(screen->focusWidget(), want_modern ? Qt::Key_Up : Qt::Key_Down);
        }
        if (want_modern) {
            QTest::keyClick(screen->focusWidget(), Qt::Key_Tab);
            auto* box = control<QCheckBox>(screen, screens::desin_ids::noindex);
            if (box->isChecked() != noindex) QTest::keyClick(screen->focusWidget(), Qt::Key_Space);
        }
        QTest::keyClick(screen->focusWidget(), Qt::Key_Return);
    };
}

inline ModalScript::Action name_the_page(QString name) {
    return [name](QDialog* screen) {
        auto* edit = control<QLineEdit>(screen, screens::filemirevo_ids::name_edit);
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

inline void cancel_with_yes(Boxes& boxes, QDialog* screen) {
    boxes.answer_next(Answer::yes);
    QTest::keyClick(screen, Qt::Key_Escape);
}

// Where a whole pass starts: a fresh current folder holding the sample set, a
// fresh settings folder, and the main screen shown over a fresh record.
struct PassSetting {
    PassSetting() {
        write_set(kTitle, sample_set_lines());
        drive_passes(main_screen, *record);
        main_screen.show();
    }

    ScratchFolder folder{true};
    // Every pass setting is a first run: no edition remembered by an earlier one.
    EnvironmentVariable config{"XDG_CONFIG_HOME", (folder / "config").string()};
    std::unique_ptr<WizardRecord> record = std::make_unique<WizardRecord>();
    screens::start main_screen;
};

inline QStringList sample_answers() {
    QStringList answers;
    for (int i = 1; i <= 100; ++i) {
        answers << (i % 3 == 0 ? QStringLiteral("答え%1です").arg(i)
                               : QStringLiteral("answer %1 <b>bold</b> & more").arg(i));
    }
    return answers;
}

}  // namespace mirevo::test
