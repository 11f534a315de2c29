// The question-and-answer screen: walking the questions, storing answers
// without loss, the 999-byte budget, and the quit question.

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "record/answer_form.h"
#include "screens/answer.h"
#include "widgets/answer_edit.h"
#include "wizard_harness.h"

using namespace mirevo;
using namespace mirevo::test;
using screens::answer;
using widgets::control_name;
namespace answer_ids = screens::answer_ids;
namespace answer_text = widgets::answer_text;

namespace {

// Tests the answer screen by opening it over a WizardRecord, finding its controls by their control
// names, and driving them with simulated keys, clicks, input-method commits and pastes. Each test
// then reads back both the widgets and the Shift-JIS bytes stored in the record. Before every
// test, init writes a sample question set under kTitle into a fresh scratch folder and installs
// Boxes, from which the message boxes the screen shows are read back. open_screen relies on that
// set being present, since the dialog loads the set the record names. The answer_text helpers
// behind the byte budget are also checked directly.
const QString kTitle = QStringLiteral("Windows Userに100の質問");

// Pointers come from findChild on the dialog, so they stay valid only while `dialog` lives, and
// any of them is null if no child has that name.
struct Screen {
    std::unique_ptr<answer> dialog;
    QPlainTextEdit* question;
    QPlainTextEdit* edit;
    QLabel* room;
    QPushButton* next;
    QPushButton* cancel;
    QPushButton* back;
};

// Sets the record's set name to kTitle so the dialog loads the set that init wrote, then looks up
// the controls before loading.
Screen open_screen(WizardRecord& record) {
    record.set_name = sjis_of(kTitle);
    Screen screen;
    screen.dialog = std::make_unique<answer>(record);
    answer& dialog = *screen.dialog;
    screen.question = dialog.findChild<QPlainTextEdit*>(control_name(answer_ids::question_view));
    screen.edit = dialog.findChild<QPlainTextEdit*>(control_name(answer_ids::answer_edit));
    screen.room = dialog.findChild<QLabel*>(control_name(answer_ids::room));
    screen.next = dialog.findChild<QPushButton*>(control_name(widgets::ok));
    screen.cancel = dialog.findChild<QPushButton*>(control_name(widgets::cancel));
    screen.back = dialog.findChild<QPushButton*>(control_name(answer_ids::back));
    // If loading fails, the controls are still returned but the dialog is never shown.
    if (!dialog.load()) return screen;
    dialog.show();
    return screen;
}

// Copies the raw stored bytes, so comparisons against sjis_of are byte for byte.
std::string answer_bytes(const WizardRecord& record, int slot) {
    return std::string(record.answers[slot].view());
}

}  // namespace

class AnswerTest final : public QObject {
    Q_OBJECT

private slots:
    // A new folder and recorder for each test, so a set file removed by one test, or boxes shown
    // in it, never reach the next.
    void init() {
        folder_ = std::make_unique<ScratchFolder>(true);
        boxes_ = std::make_unique<Boxes>();
        write_set(kTitle, sample_set_lines());
    }
    // Released in the reverse of init's order.
    void cleanup() {
        boxes_.reset();
        folder_.reset();
    }

    void opens_on_question_one_with_focus_in_the_answer() {
        WizardRecord record;
        Screen screen = open_screen(record);
        QCOMPARE(record.q_no, 1);
        QCOMPARE(screen.question->toPlainText(), QStringLiteral("Q001 質問その1\n"));
        QCOMPARE(screen.edit->toPlainText(), QString());
        QCOMPARE(screen.dialog->focusWidget(), screen.edit);
        QVERIFY(screen.next->isDefault());
        QVERIFY(screen.next->toolTip().contains(QStringLiteral("Ctrl+Enter")));
        // An empty answer leaves the whole 999-byte budget.
        QCOMPARE(screen.room->text(), QStringLiteral("残り 999 バイト"));
    }

    void back_on_question_one_stores_nothing() {
        WizardRecord record;
        record.answers[1].assign("kept");
        Screen screen = open_screen(record);
        QTest::keyClicks(screen.edit, QStringLiteral("typed"));
        // Going back from question 1 shows a box; "typed" is neither stored over "kept" nor
        // cleared from the edit.
        QTest::mouseClick(screen.back, Qt::LeftButton);

        QCOMPARE(boxes_->shown().size(), std::size_t{1});
        const Message& box = boxes_->shown().front();
        QCOMPARE(box.text, QStringLiteral("これ以上戻れません。"));
        QCOMPARE(box.title, QString());  // titled with the program's name
        QCOMPARE(box.owner, screen.dialog.get());
        QVERIFY(box.icon == Icon::none && box.buttons == Buttons::ok);
        QCOMPARE(answer_bytes(record, 1), std::string("kept"));
        QCOMPARE(screen.edit->toPlainText(), QStringLiteral("typed"));
        QCOMPARE(record.q_no, 1);
    }

    void next_and_back_store_before_moving() {
        WizardRecord record;
        Screen screen = open_screen(record);
        QTest::keyClicks(screen.edit, QStringLiteral("one"));
        QTest::mouseClick(screen.next, Qt::LeftButton);
        QCOMPARE(record.q_no, 2);
        QCOMPARE(answer_bytes(record, 1), std::string("one"));
        QCOMPARE(screen.question->toPlainText(), QStringLiteral("Q002 質問その2\n"));
        QCOMPARE(screen.edit->toPlainText(), QString());

        // Enters the text as an input-method commit, as kana entry arrives, rather than as key
        // presses.
        commit_input(screen.edit, QStringLiteral("二番"));
        QTest::mouseClick(screen.back, Qt::LeftButton);
        QCOMPARE(record.q_no, 1);
        // Two full-width characters are stored as their Shift-JIS bytes, two each.
        QCOMPARE(answer_bytes(record, 2), sjis_of(QStringLiteral("二番")));
        QCOMPARE(screen.edit->toPlainText(), QStringLiteral("one"));

        QTest::mouseClick(screen.next, Qt::LeftButton);
        QCOMPARE(screen.edit->toPlainText(), QStringLiteral("二番"));
        QVERIFY(boxes_->shown().empty());
        // Questions are numbered from 1, so slot 0 is never written.
        QVERIFY(answer_bytes(record, 0).empty());
    }

    void enter_in_the_answer_is_a_line_break() {
        WizardRecord record;
        Screen screen = open_screen(record);
        screen.edit->setFocus();
        QTest::keyClicks(screen.edit, QStringLiteral("a"));
        QTest::keyClick(screen.edit, Qt::Key_Return);
        QTest::keyClicks(screen.edit, QStringLiteral("b"));
        QCOMPARE(record.q_no, 1);  // Enter did not press "次へ"
        // "a", a line break stored as CR LF (2 bytes) and "b" make 4 bytes: 999 - 4 = 995.
        QCOMPARE(screen.room->text(), QStringLiteral("残り 995 バイト"));

        QTest::keyClick(screen.next, Qt::Key_Space);
        // The record holds CR LF while the edit shows a single "\n".
        QCOMPARE(answer_bytes(record, 1), std::string("a\r\nb"));
        QTest::mouseClick(screen.back, Qt::LeftButton);
        QCOMPARE(screen.edit->toPlainText(), QStringLiteral("a\nb"));
    }

    // Tab order 次へ, キャンセル, question, answer, 戻る: the answer is three
    // Tabs away, and "次へ" two more.
    // Typing lands in the answer whenever a question shows; Enter breaks the
    // line, Ctrl+Enter goes on, and the tab order is the template's.
    void keyboard_alone_answers_a_question() {
        WizardRecord record;
        Screen screen = open_screen(record);
        // Keys go to whatever has focus, so each step also proves where focus landed.
        const auto type = [&](const QString& text) {
            QTest::keyClicks(screen.dialog->focusWidget(), text);
        };
        const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(screen.dialog->focusWidget(), key, modifiers);
        };
        type(QStringLiteral("kb"));
        press(Qt::Key_Return);
        type(QStringLiteral("only"));
        // Ctrl+Enter stores the answer and moves on; the plain Enter before it only broke the
        // line.
        press(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(record.q_no, 2);
        QCOMPARE(answer_bytes(record, 1), std::string("kb\r\nonly"));

        type(QStringLiteral("two "));  // a space types a space, it presses nothing
        QCOMPARE(screen.edit->toPlainText(), QStringLiteral("two "));
        QCOMPARE(record.q_no, 2);
        // Following the order above, one Tab from the answer reaches 戻る.
        press(Qt::Key_Tab);
        QCOMPARE(screen.dialog->focusWidget(), screen.back);
        press(Qt::Key_Space);
        QCOMPARE(record.q_no, 1);
        QCOMPARE(answer_bytes(record, 2), std::string("two "));
        // After going back, focus is in the answer with the cursor at the end of the stored text.
        type(QStringLiteral("!"));  // after what is already there
        QCOMPARE(screen.edit->toPlainText(), QStringLiteral("kb\nonly!"));
        // Two Tabs from 戻る wrap past the last control to 次へ, where Enter presses it.
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(screen.dialog->focusWidget(), screen.next);
        press(Qt::Key_Return);
        QCOMPARE(record.q_no, 2);
        QCOMPARE(answer_bytes(record, 1), std::string("kb\r\nonly!"));

        // Every child whose object name starts with "ctl" must carry an accessible name.
        const QList<QWidget*> unnamed = [&] {
            QList<QWidget*> found;
            for (QWidget* child : screen.dialog->findChildren<QWidget*>(
                     QRegularExpression(QStringLiteral("^ctl")))) {
                if (child->accessibleName().isEmpty()) found << child;
            }
            return found;
        }();
        QVERIFY(unnamed.isEmpty());
    }

    void questions_with_the_escape_show_on_several_lines() {
        QStringList lines = sample_set_lines();
        // Raw strings: the set file holds a backslash escape, not real line breaks.
        lines[2] = QStringLiteral(R"(Q001 一行目\r\n二行目\r\n三行目)");
        lines[3] = QStringLiteral(R"(Q002 ソr\n)");  // the 0x5C of ソ starts no escape
        write_set(kTitle, lines);
        WizardRecord record;
        Screen screen = open_screen(record);
        QCOMPARE(screen.question->toPlainText(), QStringLiteral("Q001 一行目\n二行目\n三行目\n"));
        // Three lines plus the question's trailing line end make four blocks.
        QCOMPARE(screen.question->document()->blockCount(), 4);
        QTest::mouseClick(screen.next, Qt::LeftButton);
        QCOMPARE(screen.question->toPlainText(), QStringLiteral("Q002 ソr\\n\n"));
    }

    void next_on_question_100_stores_and_ends() {
        WizardRecord record;
        Screen screen = open_screen(record);
        // 99 presses from question 1 reach question 100.
        for (int i = 1; i < 100; ++i) QTest::mouseClick(screen.next, Qt::LeftButton);
        QCOMPARE(record.q_no, 100);
        QCOMPARE(screen.question->toPlainText(), QStringLiteral("Q100 質問その100\n"));
        QVERIFY(screen.dialog->isVisible());
        QTest::keyClicks(screen.edit, QStringLiteral("last"));
        // On the last question, 次へ stores the answer and accepts the dialog.
        QTest::mouseClick(screen.next, Qt::LeftButton);
        QCOMPARE(answer_bytes(record, 100), std::string("last"));
        QCOMPARE(screen.dialog->result(), int(QDialog::Accepted));
        QVERIFY(!screen.dialog->isVisible());
    }

    void the_answer_is_held_to_999_bytes() {
        WizardRecord record;
        Screen screen = open_screen(record);
        screen.edit->setFocus();
        // 997 one-byte characters leave 2 bytes.
        screen.edit->insertPlainText(QString(997, QLatin1Char('a')));
        QCOMPARE(screen.room->text(), QStringLiteral("残り 2 バイト"));

        QTest::keyClick(screen.edit, Qt::Key_Return);  // a line break is 2 bytes: fits
        QCOMPARE(screen.room->text(), QStringLiteral("残り 0 バイト"));
        QCOMPARE(screen.room->palette().color(QPalette::WindowText), QColor(Qt::red));
        // With no room left, both a typed "b" and a committed "あ" are refused.
        QTest::keyClicks(screen.edit, QStringLiteral("b"));
        commit_input(screen.edit, QStringLiteral("あ"));
        QCOMPARE(screen.edit->toPlainText(), QString(997, QLatin1Char('a')) + QLatin1Char('\n'));

        // The first Backspace removes the line break (2 bytes), the second one "a": 996 bytes
        // used, 3 left.
        QTest::keyClick(screen.edit, Qt::Key_Backspace);
        QTest::keyClick(screen.edit, Qt::Key_Backspace);
        QCOMPARE(screen.room->text(), QStringLiteral("残り 3 バイト"));
        QVERIFY(screen.room->palette().color(QPalette::WindowText) != QColor(Qt::red));
        // Pasted text is cut at a character boundary: "x" and "あ" fit, "い" does not.
        QApplication::clipboard()->setText(QStringLiteral("xあいう"));
        QTest::keyClick(screen.edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(screen.edit->toPlainText(),
                 QString(996, QLatin1Char('a')) + QStringLiteral("xあ"));
        QCOMPARE(screen.room->text(), QStringLiteral("残り 0 バイト"));
        // Undo takes back the paste with its cut.
        QTest::keyClick(screen.edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(screen.edit->toPlainText(), QString(996, QLatin1Char('a')));

        // Pasting into the middle keeps the text after the cursor.
        QTextCursor cursor = screen.edit->textCursor();
        cursor.setPosition(1);
        screen.edit->setTextCursor(cursor);
        screen.edit->insertPlainText(QStringLiteral("XYZW"));
        QCOMPARE(screen.edit->toPlainText(),
                 QStringLiteral("aXYZ") + QString(995, QLatin1Char('a')));
        // The cursor ends after the part that was inserted, not after the whole paste.
        QCOMPARE(screen.edit->textCursor().position(), 4);

        QTest::mouseClick(screen.next, Qt::LeftButton);
        QCOMPARE(record.answers[1].view().size(), std::size_t{999});
        QCOMPARE(answer_bytes(record, 1),
                 sjis_of(QStringLiteral("aXYZ") + QString(995, QLatin1Char('a'))));
    }

    void characters_outside_shift_jis_are_kept_as_references() {
        WizardRecord record;
        Screen screen = open_screen(record);
        commit_input(screen.edit, QStringLiteral("好き😀&#65;"));
        // "好き" takes 4 bytes, the emoji 9 as "&#128512;", and the typed "&#65;" its own 5.
        QCOMPARE(screen.room->text(), QStringLiteral("残り %1 バイト").arg(999 - 4 - 9 - 5));
        QTest::mouseClick(screen.next, Qt::LeftButton);
        QCOMPARE(answer_bytes(record, 1), sjis_of(QStringLiteral("好き")) + "&#128512;&#65;");
        QTest::mouseClick(screen.back, Qt::LeftButton);
        QCOMPARE(screen.edit->toPlainText(), QStringLiteral("好き😀&#65;"));

        // An emoji that does not fit whole is refused whole.
        screen.edit->selectAll();
        // 991 bytes leave 8, one short of the emoji's 9.
        screen.edit->insertPlainText(QString(991, QLatin1Char('a')));
        commit_input(screen.edit, QStringLiteral("😀"));
        QCOMPARE(screen.edit->toPlainText(), QString(991, QLatin1Char('a')));
    }

    // Shift-JIS holds 〜 as ～ (and ‖ − ¢ £ ¬ as their look-alikes): the
    // record keeps what was typed beside the bytes, and the edit shows it again.
    void what_was_typed_comes_back_as_typed() {
        WizardRecord record;
        Screen screen = open_screen(record);
        const QString typed = QStringLiteral("波〜‖−¢£¬\nかな");
        commit_input(screen.edit, typed);
        QTest::mouseClick(screen.next, Qt::LeftButton);
        // The stored bytes hold the look-alikes; typed_answer keeps the characters as they were
        // typed.
        QCOMPARE(answer_bytes(record, 1), sjis_of(QStringLiteral("波～∥－￠￡￢\r\nかな")));
        QCOMPARE(QString::fromStdString(typed_answer(record, 1)), typed);
        QTest::mouseClick(screen.back, Qt::LeftButton);
        QCOMPARE(screen.edit->toPlainText(), typed);
    }

    void answer_text_conversions_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("plain") << QStringLiteral("abc") << QByteArray("abc");
        QTest::newRow("line breaks") << QStringLiteral("a\n\nb") << QByteArray("a\r\n\r\nb");
        // The second byte of ソ is 0x5C and is stored as it is.
        QTest::newRow("kana") << QStringLiteral("ソ") << QByteArray("\x83\x5c");
        QTest::newRow("emoji") << QStringLiteral("😀") << QByteArray("&#128512;");
        QTest::newRow("hangul") << QStringLiteral("한") << QByteArray("&#54620;");
        // A reference typed literally comes back as typed: this row, for a character Shift-JIS
        // holds, and the leading-zero row both round-trip unchanged.
        QTest::newRow("literal reference") << QStringLiteral("&#12354;") << QByteArray("&#12354;");
        QTest::newRow("leading zero") << QStringLiteral("&#0128512;") << QByteArray("&#0128512;");
    }
    void answer_text_conversions() {
        QFETCH(QString, shown);
        QFETCH(QByteArray, stored);
        // stored_size must agree with the stored length, as the room label counts by it.
        QCOMPARE(QByteArray::fromStdString(answer_text::to_record(shown, 999)), stored);
        QCOMPARE(answer_text::from_record(stored.toStdString()), shown);
        QCOMPARE(answer_text::stored_size(shown), std::size_t(stored.size()));
    }

    // Lengths are in UTF-16 units: a (1 byte), あ (2), 😀 (two units, 9 bytes), "\n" (2), b (1). A
    // budget of 11 stops after あ (3 bytes) since the emoji needs 12, and 12 takes both its units
    // for a length of 4.
    void fitting_length_keeps_whole_characters() {
        const QString text = QStringLiteral("aあ😀\nb");
        QCOMPARE(answer_text::fitting_length(text, 0), 0);
        QCOMPARE(answer_text::fitting_length(text, 2), 1);
        QCOMPARE(answer_text::fitting_length(text, 3), 2);
        QCOMPARE(answer_text::fitting_length(text, 11), 2);
        QCOMPARE(answer_text::fitting_length(text, 12), 4);
        QCOMPARE(answer_text::fitting_length(text, 14), 5);
        QCOMPARE(answer_text::fitting_length(text, 99), 6);
    }

    // Without the set file, load fails with a warning box and leaves q_no as it was.
    void missing_set_file_is_reported() {
        QFile::remove(QStringLiteral("q_mat/%1.txt").arg(kTitle));
        WizardRecord record;
        record.q_no = 7;
        record.set_name = sjis_of(kTitle);
        answer dialog(record);
        QVERIFY(!dialog.load());
        QCOMPARE(first_lines(boxes_->texts()), QStringList{kOpenFailure});
        QVERIFY(boxes_->shown().front().icon == Icon::warning);
        QCOMPARE(record.q_no, 7);
    }

private:
    // Created in init and released in cleanup for each test.
    std::unique_ptr<ScratchFolder> folder_;
    std::unique_ptr<Boxes> boxes_;
};

QTEST_MAIN(AnswerTest)
#include "answer_test.moc"
