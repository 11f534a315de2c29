// The set selection screen: genres, the sorted title list, the confirm rule,
// the stored bytes and the emptied answers.

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "questions/catalogue.h"
#include "screens/select.h"
#include "text/encoding.h"
#include "wizard_harness.h"

using mirevo::WizardRecord;
using mirevo::widgets::control_name;
using SelectScreen = mirevo::screens::select;
using mirevo::test::Boxes;
namespace select_ids = mirevo::screens::select_ids;

namespace {

// Looks the control up by the object name that control_name gives its id; the result is null if
// the screen has no such child.
QComboBox* genre_box(SelectScreen& screen) {
    return screen.findChild<QComboBox*>(control_name(select_ids::genre_box));
}
QListWidget* title_list(SelectScreen& screen) {
    return screen.findChild<QListWidget*>(control_name(select_ids::title_list));
}
QPushButton* button(SelectScreen& screen, int id) {
    return screen.findChild<QPushButton*>(control_name(id));
}

// Reads the title rows from top to bottom, so comparing the result checks both the membership and
// the order of the list.
QStringList shown_titles(SelectScreen& screen) {
    QStringList titles;
    for (int row = 0; row < title_list(screen)->count(); ++row) {
        titles << title_list(screen)->item(row)->text();
    }
    return titles;
}

// Puts text into every answer slot, so a test can tell whether the screen cleared them.
void fill_answers(WizardRecord& record) {
    for (auto& slot : record.answers) slot.assign("old answer");
}

// Counts slots 1 through kQuestionCount only, so any slot 0 in answers is never counted.
int empty_answers(const WizardRecord& record) {
    int empty = 0;
    for (int slot = 1; slot <= mirevo::kQuestionCount; ++slot)
        empty += record.answers[slot].empty();
    return empty;
}

}  // namespace

class SelectTest final : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test slot, so every list order checked below is the sorting that the
    // default locale set here produces.
    void initTestCase() {
        // The list's order follows the user's locale; the expected orders below are Japanese.
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    }

    void opens_empty_and_empties_the_answers() {
        auto record = std::make_unique<WizardRecord>();
        fill_answers(*record);
        record->set_name = "earlier";
        SelectScreen screen(*record);
        // An index of -1 means that no genre is chosen when the screen opens, which is also why
        // the title list starts with no rows.
        QCOMPARE(genre_box(screen)->currentIndex(), -1);
        QStringList genres;
        for (int i = 0; i < genre_box(screen)->count(); ++i)
            genres << genre_box(screen)->itemText(i);
        QCOMPARE(genres, QStringList({"パソコン/メール", "創作/絵/小説/音楽ete,,", "漫画/二次創作",
                                      "職業", "その他"}));
        QCOMPARE(title_list(screen)->count(), 0);
        // A screen reader names the genre box after its label.
        QCOMPARE(screen.findChild<QLabel*>(control_name(select_ids::genre_label))->buddy(),
                 genre_box(screen));
        QCOMPARE(title_list(screen)->accessibleName(), QStringLiteral("質問の一覧"));
        // Opening the screen changes nothing: the pass empties the answers.
        QCOMPARE(empty_answers(*record), 0);
        QCOMPARE(record->set_name, "earlier");
        QCOMPARE(screen.windowTitle(), QStringLiteral("MirevoクリエイターVer2[サブWindow]"));

        // Cancel stores nothing.
        Boxes boxes;
        // The script presses Escape in the dialog named "select" while exec runs its own loop;
        // exec would otherwise block the test.
        mirevo::test::ModalScript script;
        script.then(QStringLiteral("select"),
                    [](QDialog* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
        int result = -1;
        script.run([&] { result = screen.exec(); });
        // done() is false if the scripted step never ran, and failure() then says why.
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(result, int(QDialog::Rejected));
        // Cancelling must not raise any message box, unlike confirming without a title.
        QVERIFY(boxes.shown().empty());
        QCOMPARE(record->set_name, "earlier");
        QCOMPARE(empty_answers(*record), 0);
    }

    void other_genre_lists_its_nine_titles_sorted() {
        auto record = std::make_unique<WizardRecord>();
        SelectScreen screen(*record);
        // Index 4 is the last genre, その他.
        genre_box(screen)->setCurrentIndex(4);
        QCOMPARE(shown_titles(screen),
                 QStringList({"Ａ型に100の質問", "ちょっと難しい内容の１００の質問",
                              "どうでも良さげな１００の曖昧", "何処かに繋がる１００の希望",
                              "絵画好きさんへの１００の質問", "携帯使いに100の質問",
                              "思い切って１００の拒否", "自分が嫌いな人へ１００の質問",
                              "恋人に求める100の理想"}));
        // Listing the titles selects none, so confirming at this point would raise the no-title
        // message.
        QVERIFY(title_list(screen)->selectedItems().isEmpty());
    }

    void confirm_without_a_title_says_so_and_stays() {
        auto record = std::make_unique<WizardRecord>();
        record->set_name = "earlier";
        Boxes boxes;
        SelectScreen screen(*record);
        screen.show();
        // The first confirm comes before any genre is chosen and must raise the first of the two
        // expected messages.
        button(screen, mirevo::widgets::ok)->click();  // right after opening
        genre_box(screen)->setCurrentIndex(0);
        title_list(screen)->setCurrentRow(1);
        // Index 3 lists three titles, and switching to it clears the row chosen under genre 0.
        genre_box(screen)->setCurrentIndex(3);  // another genre drops the selection
        QVERIFY(title_list(screen)->selectedItems().isEmpty());
        QCOMPARE(title_list(screen)->count(), 3);
        button(screen, mirevo::widgets::ok)->click();

        // The two confirms, one with no genre and one after the selection was dropped, must each
        // raise one message.
        QCOMPARE(boxes.shown().size(), std::size_t(2));
        for (const auto& message : boxes.shown()) {
            QCOMPARE(message.text, QStringLiteral("質問が選択されていません"));
            QVERIFY(message.title.isEmpty());  // the program's name
            QCOMPARE(message.icon, mirevo::test::Icon::none);
            QCOMPARE(message.buttons, mirevo::test::Buttons::ok);
            QCOMPARE(message.owner, &screen);
        }
        QVERIFY(screen.isVisible());
        // The screen was never accepted, so its result keeps the Rejected value.
        QCOMPARE(screen.result(), int(QDialog::Rejected));
        QCOMPARE(record->set_name, "earlier");
    }

    void every_title_is_stored_with_the_catalogue_bytes() {
        auto record = std::make_unique<WizardRecord>();
        int confirmed = 0;
        const auto genres = mirevo::questions::genres();
        for (int genre = 0; genre < int(genres.size()); ++genre) {
            for (std::size_t row = 0; row < genres[genre].titles.size(); ++row) {
                // Each title gets a fresh screen on the same record, so every accept overwrites
                // set_name with the latest pick.
                SelectScreen screen(*record);
                genre_box(screen)->setCurrentIndex(genre);
                title_list(screen)->setCurrentRow(int(row));
                // Calling accept() directly skips the button and checks only what the screen
                // stores on acceptance.
                screen.accept();
                QCOMPARE(screen.result(), int(QDialog::Accepted));
                const auto& titles = genres[genre].titles;
                // The stored name must be one of the catalogue's own entries, in the same encoding
                // as the catalogue.
                QVERIFY(std::find(titles.begin(), titles.end(), record->set_name) != titles.end());
                // Converting the stored bytes to UTF-8 must give back exactly the row's text, so
                // what is shown and what is stored agree.
                QCOMPARE(QString::fromStdString(mirevo::encoding::to_utf8(record->set_name)),
                         title_list(screen)->item(int(row))->text());
                ++confirmed;
            }
        }
        // 23 is the total number of titles across all genres. That is 9 in その他 and 3 in 職業, which
        // leaves 11 for the first three genres.
        QCOMPARE(confirmed, 23);
    }

    // Qt Test pairs this table with the slot of the same name without _data, and runs that slot
    // once per row.
    void full_width_digits_and_so_keep_their_bytes_data() {
        QTest::addColumn<int>("genre");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("full-width digits")
            << 3 << "中学生に１００の質問"
            << QByteArray(
                   "\x92\x86\x8a\x77\x90\xb6\x82\xc9\x82\x50\x82\x4f\x82\x4f\x82\xcc\x8e\xbf"
                   "\x96\xe2");
        // The expected bytes of this row come from the test helper and are not written out by
        // hand.
        QTest::newRow("ソ with 0x5C")
            << 0 << "パソコンインターネットが無かったら生きていけない人に100の質問"
            << QByteArray::fromStdString(mirevo::test::sjis_of(
                   "パソコンインターネットが無かったら生きていけない人に100の質問"));
    }

    void full_width_digits_and_so_keep_their_bytes() {
        QFETCH(int, genre);
        QFETCH(QString, title);
        QFETCH(QByteArray, bytes);
        auto record = std::make_unique<WizardRecord>();
        SelectScreen screen(*record);
        genre_box(screen)->setCurrentIndex(genre);
        // An exact match must find a single row, so the title is neither missing nor listed twice.
        const auto items = title_list(screen)->findItems(title, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        items.front()->setSelected(true);
        screen.accept();
        QCOMPARE(QByteArray::fromStdString(record->set_name), bytes);
        // Only the genre 0 row must contain this two-byte pair in its stored name, and the check
        // lets every other genre pass.
        QVERIFY(record->set_name.find("\x83\x5c") != std::string::npos || genre != 0);
    }

    void can_be_completed_with_the_keyboard() {
        auto record = std::make_unique<WizardRecord>();
        SelectScreen screen(*record);
        screen.show();
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // The confirm button must hold focus when the screen opens, so the two Tab presses below
        // reach the genre box.
        QCOMPARE(QApplication::focusWidget(), button(screen, mirevo::widgets::ok));
        // Tab order: 回答する, キャンセル, genre box, title list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), genre_box(screen));
        // End moves the genre box to its last entry, which fills the list with its nine titles.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);  // その他
        QCOMPARE(title_list(screen)->count(), 9);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), title_list(screen));
        // The list starts with no selection, and Down must select exactly one row.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(title_list(screen)->selectedItems().size(), 1);
        // Return pressed in the list must close the screen as accepted and store the chosen name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(screen.result(), int(QDialog::Accepted));
        QVERIFY(!record->set_name.empty());
    }
};

// Builds the application the widgets need and runs the private slots in the order they are
// declared.
QTEST_MAIN(SelectTest)
#include "select_test.moc"
