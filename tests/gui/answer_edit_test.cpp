// The answer edit's budget: what a paste far over it keeps, and the room
// counter, whose colour, tip and accessible texts tell when the limit is met.

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "widgets/answer_edit.h"
#include "wizard_harness.h"

using namespace mirevo::test;
using mirevo::widgets::answer_limiter;
namespace answer_text = mirevo::widgets::answer_text;

namespace {

constexpr std::size_t kMaxBytes = 999;
const QString kLimitNote = QStringLiteral("上限の999バイトに達しました");
const QStringList kLimitSign{QStringLiteral("red"), kLimitNote, kLimitNote};
const QString kEmoji = QStringLiteral("😀");  // "&#128512;", 9 bytes
const QChar kKanji(0x6F22);                  // 漢, 2 bytes

QString repeated(const QString& part, int times) {
    QString text;
    text.reserve(part.size() * times);
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

// An edit and its room counter, wired as on the answer screen.
struct AnswerEdit {
    AnswerEdit() : edit(new QPlainTextEdit(&window)), room(new QLabel(&window)) {
        limiter = new answer_limiter(edit, kMaxBytes);
        mirevo::widgets::show_room_in(room, limiter);
        window.show();
        edit->setFocus();
    }

    void paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    // What the counter shows besides its count: red, its tip, its accessible
    // description.
    QStringList sign() const {
        QStringList shown;
        if (room->palette().color(QPalette::WindowText) == QColor(Qt::red)) shown << "red";
        if (!room->toolTip().isEmpty()) shown << room->toolTip();
        if (!room->accessibleDescription().isEmpty()) shown << room->accessibleDescription();
        return shown;
    }

    QWidget window;
    QPlainTextEdit* edit;
    QLabel* room;
    answer_limiter* limiter;
};

}  // namespace

class AnswerEditTest final : public QObject {
    Q_OBJECT

private slots:
    // A cut shows the limit whatever room it leaves; a change that fits
    // shows it only when no room is left.
    void the_limit_shows_after_a_cut_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("room");
        QTest::addColumn<bool>("limit");
        QTest::newRow("kanji cut at 998")
            << QString() << QString(1000, kKanji) << QStringLiteral("残り 1 バイト") << true;
        QTest::newRow("kanji filling 998")
            << QString() << QString(499, kKanji) << QStringLiteral("残り 1 バイト") << false;
        QTest::newRow("ascii filling 999") << QString() << QString(999, QLatin1Char('a'))
                                           << QStringLiteral("残り 0 バイト") << true;
        QTest::newRow("emoji refused whole")
            << QString(991, QLatin1Char('a')) << kEmoji << QStringLiteral("残り 8 バイト") << true;
        QTest::newRow("room left") << QString(500, QLatin1Char('a')) << QString(200, kKanji)
                                   << QStringLiteral("残り 99 バイト") << false;
    }
    void the_limit_shows_after_a_cut() {
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, room);
        QFETCH(bool, limit);
        AnswerEdit answer;
        answer.limiter->set_text(before);
        answer.edit->moveCursor(QTextCursor::End);
        QCOMPARE(answer.sign(), QStringList());
        answer.paste(pasted);
        QCOMPARE(answer.room->text(), room);
        QCOMPARE(answer.sign(), limit ? kLimitSign : QStringList());
        QCOMPARE(answer.limiter->limit_reached(), limit);
    }

    // The sign stays while the text only grows and goes once there is room
    // again; typing that is cut brings it back.
    void the_limit_sign_goes_when_room_is_made() {
        AnswerEdit answer;
        answer.paste(QString(1000, kKanji));
        QCOMPARE(answer.sign(), kLimitSign);
        // Undo takes back the paste with its cut, and the sign with it.
        QTest::keyClick(answer.edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(answer.edit->toPlainText(), QString());
        QCOMPARE(answer.sign(), QStringList());

        answer.paste(QString(1000, kKanji));
        commit_input(answer.edit, QStringLiteral("あ"));  // 2 bytes: refused
        QCOMPARE(answer.edit->toPlainText(), QString(499, kKanji));
        QCOMPARE(answer.sign(), kLimitSign);
        QTest::keyClicks(answer.edit, QStringLiteral("a"));  // fits: 0 left
        QCOMPARE(answer.room->text(), QStringLiteral("残り 0 バイト"));
        QCOMPARE(answer.sign(), kLimitSign);

        QTest::keyClick(answer.edit, Qt::Key_Backspace);
        QCOMPARE(answer.room->text(), QStringLiteral("残り 1 バイト"));
        QCOMPARE(answer.sign(), QStringList());
        // Back to the inherited colour, not a copy of it.
        QVERIFY(!answer.room->testAttribute(Qt::WA_SetPalette));
        commit_input(answer.edit, QStringLiteral("あ"));
        QCOMPARE(answer.sign(), kLimitSign);

        answer.limiter->set_text(QStringLiteral("次の答え"));  // the next question
        QCOMPARE(answer.sign(), QStringList());
        answer.limiter->set_text(QString(600, kKanji));  // a stored answer too long
        QCOMPARE(answer.edit->toPlainText(), QString(499, kKanji));
        QCOMPARE(answer.sign(), kLimitSign);
    }

    void the_accessible_name_is_the_count() {
        AnswerEdit answer;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(answer.room);
        QVERIFY(accessible);
        const auto check = [&](const QString& text) {
            QCOMPARE(answer.room->text(), text);
            QCOMPARE(accessible->text(QAccessible::Name), text);
        };
        check(QStringLiteral("残り 999 バイト"));
        commit_input(answer.edit, QStringLiteral("答え"));
        check(QStringLiteral("残り 995 バイト"));
        answer.paste(QString(1000, kKanji));
        check(QStringLiteral("残り 1 バイト"));
        QCOMPARE(accessible->text(QAccessible::Description), kLimitNote);
    }

    // However much is pasted, the edit keeps what fits of it at a character
    // boundary, as it always has: the same as for a paste just over the budget.
    void a_huge_paste_keeps_what_fits_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("bytes");
        const QString a(QStringLiteral("a"));
        QTest::newRow("80,000 emoji")
            << QString() << 0 << kEmoji << 80000 << repeated(kEmoji, 111) << 999;
        QTest::newRow("80,000 kanji")
            << QString() << 0 << QString(kKanji) << 80000 << QString(499, kKanji) << 998;
        QTest::newRow("1 MB of ascii")
            << QString() << 0 << a << (1 << 20) << QString(999, QLatin1Char('a')) << 999;
        // 12 bytes a turn: 83 turns, then "a" fits and the emoji does not.
        const QString mixed = QStringLiteral("a😀\n");
        QTest::newRow("mixed with line breaks")
            << QString() << 0 << mixed << 50000 << repeated(mixed, 83) + a << 997;
        // "e" and a combining accent ("&#769;") are one character of 7 bytes.
        const QString accented = QStringLiteral("e\u0301");
        QTest::newRow("combining accents")
            << QString() << 0 << accented << 80000 << repeated(accented, 142) << 994;
        QTest::newRow("into the middle")
            << QStringLiteral("[]") << 1 << kEmoji << 80000
            << QStringLiteral("[") + repeated(kEmoji, 110) + QStringLiteral("]") << 992;
    }
    void a_huge_paste_keeps_what_fits() {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, unit);
        QFETCH(int, times);
        QFETCH(QString, kept);
        QFETCH(int, bytes);
        for (const int pasted : {times, 1000}) {  // huge, and a little over the budget
            AnswerEdit answer;
            answer.limiter->set_text(before);
            QTextCursor at = answer.edit->textCursor();
            at.setPosition(cursor);
            answer.edit->setTextCursor(at);
            answer.paste(repeated(unit, pasted));
            QCOMPARE(answer.edit->toPlainText(), kept);
            const std::string record =
                answer_text::to_record(answer.edit->toPlainText(), kMaxBytes);
            QCOMPARE(record.size(), std::size_t(bytes));
            QCOMPARE(answer.limiter->room(), kMaxBytes - bytes);
        }
    }

    // Only the beginning of a long text is measured; the answer must not
    // change with the length of the rest.
    void fitting_length_of_a_long_text_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("length");
        // "b" fits the room alone, but its accent, just past the room, is part of it.
        QTest::newRow("accent past the room") << QStringLiteral("ab\u0301c") << 2 << 1;
        QTest::newRow("emoji split by the room") << QStringLiteral("a😀") << 1 << 1;
        QTest::newRow("long ascii") << QString(5000, QLatin1Char('x')) << 999 << 999;
        QTest::newRow("long accents") << repeated(QStringLiteral("e\u0301"), 5000) << 999 << 284;
    }
    void fitting_length_of_a_long_text() {
        QFETCH(QString, text);
        QFETCH(int, room);
        QFETCH(int, length);
        QCOMPARE(answer_text::fitting_length(text, std::size_t(room)), qsizetype(length));
    }
};

QTEST_MAIN(AnswerEditTest)
#include "answer_edit_test.moc"
