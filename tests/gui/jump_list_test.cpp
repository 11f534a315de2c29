// Going straight to a question: the "Q n / 100" button and Ctrl+G on the
// question screen, the list they open, and what a jump keeps; the questions a
// page opened again brings along.

#include <QAccessible>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "screens/answer.h"
#include "screens/jump_list.h"
#include "wizard_harness.h"

using namespace mirevo;
using namespace mirevo::test;
using screens::answer;
using screens::jump_list;
using widgets::control_name;
namespace answer_ids = screens::answer_ids;

namespace {

// Title of the sample set that init writes before every test; each test stores its Shift_JIS form
// in record.set_name so the question screen loads that set.
const QString kTitle = QStringLiteral("Windows Userに100の質問");
// What a screen reader must hear for an answered row, both as the Name of column 1 and the
// Description of column 2.
const QString kAnswered = QStringLiteral("回答済み");
const QString kUnanswered = QStringLiteral("未回答");

// The open question screen and the controls the tests drive, found by control name; the pointers
// belong to the dialog and are nullptr when findChild finds no match.
struct Screen {
    std::unique_ptr<answer> dialog;
    QPlainTextEdit* question = nullptr;
    QPlainTextEdit* edit = nullptr;
    QPushButton* jump = nullptr;
    QPushButton* next = nullptr;
    QPushButton* back = nullptr;
    // Every draft the screen reported, in order.
    std::shared_ptr<std::vector<WizardRecord>> drafts =
        std::make_shared<std::vector<WizardRecord>>();
};

// The question screen over `record`, shown and active (Ctrl+G needs an active
// window). `start` reads the set file or takes the record's own questions.
Screen open_screen(WizardRecord& record, bool (answer::*start)() = &answer::load) {
    // The dialog sits behind a unique_ptr so returning the Screen by value moves it without moving
    // the widgets, and the child pointers stay valid.
    Screen screen;
    screen.dialog = std::make_unique<answer>(record);
    answer& dialog = *screen.dialog;
    screen.question = dialog.findChild<QPlainTextEdit*>(control_name(answer_ids::question_view));
    screen.edit = dialog.findChild<QPlainTextEdit*>(control_name(answer_ids::answer_edit));
    screen.jump = dialog.findChild<QPushButton*>(control_name(answer_ids::jump));
    screen.next = dialog.findChild<QPushButton*>(control_name(widgets::ok));
    screen.back = dialog.findChild<QPushButton*>(control_name(answer_ids::back));
    // Connected before `start` runs, so a draft reported while loading is recorded too; the lambda
    // holds its own copy of the shared vector, which therefore outlives whichever of the Screen
    // and the connection goes first.
    QObject::connect(
        &dialog, &answer::draft_changed,
        [drafts = screen.drafts](const WizardRecord& draft) { drafts->push_back(draft); });
    // When `start` fails, the screen comes back hidden; the record-questions test checks isVisible
    // for this.
    if (!(dialog.*start)()) return screen;
    dialog.show();
    dialog.activateWindow();
    return screen;
}

// Copies the raw bytes of one answer so they can be compared with sjis_of output; `slot` is the
// question number itself, as answers[2] shows as row 1, question 2, in the list.
std::string answer_bytes(const WizardRecord& record, int slot) {
    return std::string(record.answers[slot].view());
}

// The first QTreeWidget under the dialog, or nullptr when there is none.
QTreeWidget* list_of(QDialog* dialog) {
    return dialog->findChild<QTreeWidget*>();
}

// What a screen reader hears of a cell: the list's accessible table cell.
QString spoken(QTreeWidget* list, int row, int column, QAccessible::Text kind) {
    // A missing table or cell yields a marker string instead of a null dereference, so the test
    // fails on a mismatched QCOMPARE rather than crashing.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    if (!table || !table->tableInterface()) return QStringLiteral("<no table>");
    QAccessibleInterface* cell = table->tableInterface()->cellAt(row, column);
    return cell ? cell->text(kind) : QStringLiteral("<no cell>");
}

// Matches the visible text exactly, as "移動" or "キャンセル"; nullptr when no button carries it.
QPushButton* button_of(QDialog* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

// Presses Ctrl+G in the answer edit and lets `action` work the list.
QString jump_with(Screen& screen, const ModalScript::Action& action) {
    // Ctrl+G reaches the active window only, so a window that never becomes active is reported as
    // the failure instead of waiting on a list that will not open.
    if (!QTest::qWaitForWindowActive(screen.dialog.get())) return QStringLiteral("not active");
    ModalScript script;
    // The action runs while the modal dialog named "jump_list" is open; the key press that opens
    // it is sent inside script.run.
    script.then(QStringLiteral("jump_list"), action);
    script.run([&] { QTest::keyClick(screen.edit, Qt::Key_G, Qt::ControlModifier); });
    // An empty string means the list opened and the action ran; otherwise the script's own failure
    // text is returned for QVERIFY2.
    return script.done() ? QString() : script.failure();
}

// A list of questions 1..count, with answers where `answered` says.
std::vector<jump_list::Row> rows_of(int count, const std::vector<int>& answered = {}) {
    // Row i holds "質問その" followed by i; for example rows_of(3, {2}) gives three rows with only the
    // second one answered.
    std::vector<jump_list::Row> rows;
    for (int i = 1; i <= count; ++i) {
        const bool has = std::find(answered.begin(), answered.end(), i) != answered.end();
        rows.push_back({QStringLiteral("質問その%1").arg(i), has});
    }
    return rows;
}

}  // namespace

// init and cleanup run around every test function, so each one starts with a fresh scratch folder,
// fresh message-box capture and a freshly written set.
class JumpListTest final : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<ScratchFolder>(true);
        boxes_ = std::make_unique<Boxes>();
        // The default start, answer::load, reads the set written here; the record-questions test
        // deletes this file again.
        write_set(kTitle, sample_set_lines());
    }
    void cleanup() {
        // Torn down in the reverse order of creation: the box capture goes before the folder.
        boxes_.reset();
        folder_.reset();
    }

    // The button label follows q_no through next, back, go_to and a choice made in the list.
    void the_button_shows_the_question_after_every_move() {
        WizardRecord record;
        record.set_name = sjis_of(kTitle);
        Screen screen = open_screen(record);
        QCOMPARE(screen.jump->text(), QStringLiteral("Q 1 / 100"));
        QTest::mouseClick(screen.next, Qt::LeftButton);
        QCOMPARE(screen.jump->text(), QStringLiteral("Q 2 / 100"));
        QTest::mouseClick(screen.back, Qt::LeftButton);
        QCOMPARE(screen.jump->text(), QStringLiteral("Q 1 / 100"));
        screen.dialog->go_to(57);
        QCOMPARE(screen.jump->text(), QStringLiteral("Q 57 / 100"));
        QVERIFY(screen.jump->accessibleDescription().contains(QStringLiteral("57 / 100")));
        // Voice control finds the button by what it shows.
        QAccessibleInterface* spoken_button = QAccessible::queryAccessibleInterface(screen.jump);
        QVERIFY(spoken_button->text(QAccessible::Name).contains(QStringLiteral("Q 57 / 100")));
        QVERIFY(screen.jump->toolTip().contains(QStringLiteral("Ctrl+G")));

        // A click opens the list too; choosing there moves the button along.
        ModalScript script;
        script.then(QStringLiteral("jump_list"), [](QDialog* list) {
            // Typing "100" and pressing Return chooses the last question, which gives the widest
            // label checked below.
            QTest::keyClicks(list_of(list), QStringLiteral("100"));
            QTest::keyClick(list_of(list), Qt::Key_Return);
        });
        script.run([&] { QTest::mouseClick(screen.jump, Qt::LeftButton); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(screen.jump->text(), QStringLiteral("Q 100 / 100"));
        // The widest number fits its button, which overlaps nothing.
        QVERIFY(screen.jump->sizeHint().width() <= screen.jump->width());
        const QList<QWidget*> controls =
            screen.dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QWidget* other : controls) {
            // Hidden widgets are skipped, since they are not drawn and an overlap with one cannot
            // be seen.
            if (other == screen.jump || other->isHidden()) continue;
            QVERIFY2(!other->geometry().intersects(screen.jump->geometry()),
                     qPrintable(other->objectName() + other->accessibleName()));
        }
    }

    // Ctrl+G in the answer: the list opens on the question shown, marks the
    // answered ones (the answer being typed counts) and says so aloud.
    void ctrl_g_opens_the_list_on_the_question_shown() {
        WizardRecord record;
        record.set_name = sjis_of(kTitle);
        Screen screen = open_screen(record);
        // These answers are set after the screen opened; they still show as answered, along with
        // the typed 7, because the list reads the record only when it opens.
        record.answers[2].assign("two");
        record.answers[9].assign("nine");
        screen.dialog->go_to(7);
        commit_input(screen.edit, QStringLiteral("七"));

        int chosen = 0;
        QStringList marks, heard, described;
        QString seven_text;
        bool list_has_focus = false;
        const QString failure = jump_with(screen, [&](QDialog* dialog) {
            auto* list = list_of(dialog);
            // Read before any key is pressed, so this is the question the list opened on.
            chosen = static_cast<jump_list*>(dialog)->chosen();
            list_has_focus = dialog->focusWidget() == list;
            // Row 6 is question 7; column 2 holds the question text.
            seven_text = list->topLevelItem(6)->text(2);
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                marks << list->topLevelItem(row)->text(1);
                heard << spoken(list, row, 1, QAccessible::Name);
                described << spoken(list, row, 2, QAccessible::Description);
            }
            // Escape closes the list without choosing, so the screen is left as it was.
            QTest::keyClick(list, Qt::Key_Escape);
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(chosen, 7);
        QVERIFY(list_has_focus);
        QCOMPARE(seven_text, QStringLiteral("質問その7"));  // "Q007 " is the number again
        QCOMPARE(marks.size(), 100);
        for (int row = 0; row < 100; ++row) {
            // Rows count from 0, so questions 2, 7 and 9 are rows 1, 6 and 8.
            const bool answered = row == 1 || row == 6 || row == 8;
            QCOMPARE(marks[row], answered ? QStringLiteral("✓") : QString());
            QCOMPARE(heard[row], answered ? kAnswered : kUnanswered);
            QCOMPARE(described[row], answered ? kAnswered : kUnanswered);
        }
    }

    // From question 90, each way of choosing question 3 keeps the answer
    // typed for 90, shows 3's answer and reports the draft.
    void choosing_a_question_keeps_the_answer_typed_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("number and Enter") << QStringLiteral("number");
        QTest::newRow("double-click") << QStringLiteral("double-click");
        QTest::newRow("arrows and the button") << QStringLiteral("arrows");
    }
    void choosing_a_question_keeps_the_answer_typed() {
        QFETCH(QString, how);
        WizardRecord record;
        record.set_name = sjis_of(kTitle);
        Screen screen = open_screen(record);
        // Question 3's answer is stored as Shift_JIS bytes and must come back as "三番" in the edit.
        record.answers[3].assign(sjis_of(QStringLiteral("三番")));
        screen.dialog->go_to(90);
        commit_input(screen.edit, QStringLiteral("九十"));

        const QString failure = jump_with(screen, [&](QDialog* dialog) {
            QTreeWidget* list = list_of(dialog);
            if (how == QLatin1String("number")) {
                // One digit names question 3 and Enter confirms the choice.
                QTest::keyClick(list, Qt::Key_3);
                QTest::keyClick(list, Qt::Key_Return);
            } else if (how == QLatin1String("double-click")) {
                QTreeWidgetItem* three = list->topLevelItem(2);
                list->scrollToItem(three);
                const QPoint at = list->visualItemRect(three).center();
                // The single click makes row 3 current first; the double-click at the same point
                // then chooses it.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            } else {
                // Home goes to row 0, question 1, and two Downs reach row 2, question 3.
                QTest::keyClick(list, Qt::Key_Home);
                QTest::keyClick(list, Qt::Key_Down);
                QTest::keyClick(list, Qt::Key_Down);
                QTest::mouseClick(button_of(dialog, QStringLiteral("移動")), Qt::LeftButton);
            }
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(record.q_no, 3);
        // The answer typed for 90 was written into the record before the jump.
        QCOMPARE(answer_bytes(record, 90), sjis_of(QStringLiteral("九十")));
        QCOMPARE(screen.question->toPlainText(), QStringLiteral("Q003 質問その3\n"));
        QCOMPARE(screen.edit->toPlainText(), QStringLiteral("三番"));
        QCOMPARE(screen.jump->text(), QStringLiteral("Q 3 / 100"));
        // QTRY because focus may move back to the edit only after pending events run.
        QTRY_COMPARE(screen.dialog->focusWidget(), screen.edit);
        // One jump reports exactly one draft, which already carries the new question and 90's
        // answer.
        QCOMPARE(screen.drafts->size(), std::size_t{1});
        QCOMPARE(screen.drafts->back().q_no, 3);
        QCOMPARE(answer_bytes(screen.drafts->back(), 90), sjis_of(QStringLiteral("九十")));
        // A jump shows no message box.
        QVERIFY(boxes_->shown().empty());

        // And back again: 90's answer is there to go on with.
        QVERIFY2(jump_with(screen,
                           [](QDialog* dialog) {
                               // Two digits typed together name question 90.
                               QTest::keyClicks(list_of(dialog), QStringLiteral("90"));
                               QTest::keyClick(list_of(dialog), Qt::Key_Return);
                           })
                     .isEmpty(),
                 "second jump");
        QCOMPARE(record.q_no, 90);
        QCOMPARE(screen.edit->toPlainText(), QStringLiteral("九十"));
    }

    void cancel_changes_nothing_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("escape") << true;
        QTest::newRow("キャンセル") << false;
    }
    void cancel_changes_nothing() {
        QFETCH(bool, escape);
        WizardRecord record;
        record.set_name = sjis_of(kTitle);
        Screen screen = open_screen(record);
        screen.dialog->go_to(90);
        commit_input(screen.edit, QStringLiteral("九十"));
        // A copy of the record taken after typing, so the comparison below proves that cancelling
        // writes nothing, not even the typed answer.
        const auto before = std::make_unique<WizardRecord>(record);

        const QString failure = jump_with(screen, [&](QDialog* dialog) {
            QTest::keyClick(list_of(dialog), Qt::Key_3);  // chosen, then let go
            if (escape) {
                QTest::keyClick(list_of(dialog), Qt::Key_Escape);
            } else {
                QTest::mouseClick(button_of(dialog, QStringLiteral("キャンセル")), Qt::LeftButton);
            }
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The whole record is unchanged: q_no is still 90 and nothing was saved.
        QVERIFY(*before == record);
        QCOMPARE(screen.edit->toPlainText(), QStringLiteral("九十"));
        QCOMPARE(screen.jump->text(), QStringLiteral("Q 90 / 100"));
        QVERIFY(screen.drafts->empty());
        // The question screen stays open, so Escape was taken by the list alone.
        QVERIFY(screen.dialog->isVisible());
        QVERIFY(boxes_->shown().empty());  // Escape left the list, not the questions
    }

    // Digits typed together name one question; a digit past the last
    // question starts a new number; 0 alone chooses nothing new.
    void typing_a_number_chooses_that_question_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("chosen");
        // For "101": 1, then 10, then 101 is past 100, so the last digit starts a new number and
        // chooses 1; "05" reads as 5; "0" alone leaves the opening question, 42; full-width digits
        // count as digits.
        QTest::newRow("one digit") << QStringLiteral("3") << 3;
        QTest::newRow("two digits") << QStringLiteral("90") << 90;
        QTest::newRow("the last") << QStringLiteral("100") << 100;
        QTest::newRow("past the last") << QStringLiteral("101") << 1;
        QTest::newRow("leading zero") << QStringLiteral("05") << 5;
        QTest::newRow("zero") << QStringLiteral("0") << 42;
        QTest::newRow("full-width") << QStringLiteral("１２") << 12;
    }
    void typing_a_number_chooses_that_question() {
        QFETCH(QString, typed);
        QFETCH(int, chosen);
        // A list of 100 rows that opens on question 42.
        jump_list list(rows_of(100), 42);
        list.show();
        for (const QChar digit : typed) {
            // Each character goes as text with no key code, so full-width digits, which have no Qt
            // key, arrive in the same way as ASCII ones.
            QTest::sendKeyEvent(QTest::Click, list_of(&list), Qt::Key_unknown, QString(digit),
                                Qt::NoModifier);
        }
        QCOMPARE(list.chosen(), chosen);
        // The chosen row is scrolled into the visible part of the list.
        QVERIFY(list_of(&list)
                    ->visualItemRect(list_of(&list)->currentItem())
                    .intersects(list_of(&list)->viewport()->rect()));
    }

    // Each row is one line: the question's line breaks are spaces and a lead
    // that only repeats the row's number goes.
    void rows_show_the_question_on_one_line_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("shown");
        // A lead that repeats the row's own number 3 is dropped; "3人" has no separator and stays,
        // "Q004" names another number and stays, and a lead with nothing after it stays so the row
        // is not left empty.
        QTest::newRow("Q lead") << QStringLiteral("Q003 好きな色は？")
                                << QStringLiteral("好きな色は？");
        QTest::newRow("dot lead") << QStringLiteral("003.好きな色は？")
                                  << QStringLiteral("好きな色は？");
        QTest::newRow("full-width dot")
            << QStringLiteral("3．好きな色は？") << QStringLiteral("好きな色は？");
        // The blank line collapses to a single space and the trailing break leaves nothing.
        QTest::newRow("line breaks") << QStringLiteral("一行目\n二行目\n\n三行目\n")
                                     << QStringLiteral("一行目 二行目 三行目");
        QTest::newRow("a number of the question")
            << QStringLiteral("3人兄弟ですか？") << QStringLiteral("3人兄弟ですか？");
        QTest::newRow("another number")
            << QStringLiteral("Q004 質問") << QStringLiteral("Q004 質問");
        QTest::newRow("the lead alone") << QStringLiteral("003.") << QStringLiteral("003.");
    }
    void rows_show_the_question_on_one_line() {
        QFETCH(QString, question);
        QFETCH(QString, shown);
        std::vector<jump_list::Row> rows = rows_of(3);
        // rows[2] is row number 3, which is the number the leads above repeat.
        rows[2].question = question;
        jump_list list(rows, 1);
        QCOMPARE(list_of(&list)->topLevelItem(2)->text(2), shown);
        // Column 0 shows the row's number.
        QCOMPARE(list_of(&list)->topLevelItem(2)->text(0), QStringLiteral("3"));
    }

    // A long question is cut to the list's width, never scrolled sideways, and
    // its whole text is in the tooltip as written.
    void a_long_question_is_cut_to_the_width() {
        std::vector<jump_list::Row> rows = rows_of(3);
        // 300 copies of one character followed by text that looks like markup: too wide for the
        // list, and a check that the tooltip is plain text.
        rows[1].question = QString(300, QChar(0x3042)) + QStringLiteral("<b>end</b>");
        jump_list list(rows, 2);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTreeWidget* tree = list_of(&list);
        QVERIFY(!tree->horizontalScrollBar()->isVisible());
        // The right edge of the question column, in viewport coordinates, must not pass the
        // viewport.
        const int right =
            tree->header()->sectionViewportPosition(2) + tree->header()->sectionSize(2);
        QVERIFY(right <= tree->viewport()->width());
        // The tooltip, as displayed, equals the question exactly, with the markup shown and not
        // applied.
        QCOMPARE(tip_as_shown(tree->topLevelItem(1)->toolTip(2)), rows[1].question);
    }

    // A page opened again brings its questions and answers: no set file is
    // read, question 1 shows with its answer and every answer stays.
    void use_record_questions_shows_the_records_own() {
        // With the set file gone, any attempt to read it would fail, so the screen can only be
        // using the record's own questions.
        QFile::remove(QStringLiteral("q_mat/%1.txt").arg(kTitle));
        WizardRecord record;
        record.set_name = sjis_of(kTitle);
        record.provider_name.assign(sjis_of(QStringLiteral("ページの提供元")));
        for (int i = 1; i <= 100; ++i) {
            record.questions[i].assign(sjis_of(QStringLiteral("ページの質問%1").arg(i)));
        }
        // A raw string: the backslash sequences are literal characters here, yet they show as a
        // line break in the question view and as a space in the list row.
        record.questions[2].assign(sjis_of(QStringLiteral(R"(一行目\r\n二行目)")));
        record.answers[1].assign(sjis_of(QStringLiteral("一番の答え")));
        record.answers[50].assign("fifty");
        const auto before = std::make_unique<WizardRecord>(record);

        // Starts with the record's questions instead of loading the set.
        Screen screen = open_screen(record, &answer::use_record_questions);
        QVERIFY(screen.dialog->isVisible());
        // On failure the message lists the text of every box that was shown.
        QVERIFY2(boxes_->shown().empty(), qPrintable(boxes_->texts().join(QLatin1Char('|'))));
        QCOMPARE(record.q_no, 1);
        QCOMPARE(screen.question->toPlainText(), QStringLiteral("ページの質問1"));
        QCOMPARE(screen.edit->toPlainText(), QStringLiteral("一番の答え"));
        QCOMPARE(screen.jump->text(), QStringLiteral("Q 1 / 100"));
        // q_no is the only field expected to change, so it is set on the copy before comparing the
        // whole record.
        before->q_no = 1;
        QVERIFY(*before == record);  // nothing else touched

        QTest::mouseClick(screen.next, Qt::LeftButton);
        QCOMPARE(screen.question->toPlainText(), QStringLiteral("一行目\n二行目"));
        QCOMPARE(answer_bytes(record, 1), sjis_of(QStringLiteral("一番の答え")));
        QStringList row_texts;
        QString mark_of_50;
        const QString failure = jump_with(screen, [&](QDialog* dialog) {
            QTreeWidget* list = list_of(dialog);
            row_texts << list->topLevelItem(0)->text(2) << list->topLevelItem(1)->text(2);
            // Row 49 is question 50, whose answer "fifty" was set before opening.
            mark_of_50 = list->topLevelItem(49)->text(1);
            QTest::keyClicks(list, QStringLiteral("50"));
            QTest::keyClick(list, Qt::Key_Return);
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(row_texts,
                 (QStringList{QStringLiteral("ページの質問1"), QStringLiteral("一行目 二行目")}));
        QCOMPARE(mark_of_50, QStringLiteral("✓"));
        // The jump to 50 shows the record's own answer for it.
        QCOMPARE(screen.edit->toPlainText(), QStringLiteral("fifty"));
    }

private:
    // Both are created in init and released in cleanup for every test function.
    std::unique_ptr<ScratchFolder> folder_;
    std::unique_ptr<Boxes> boxes_;
};

// Builds the test's main function, which runs every private slot above as a test.
QTEST_MAIN(JumpListTest)
#include "jump_list_test.moc"
