// The provider notice screen: the link gets line 2 of the set file exactly as
// read; a missing file is reported and the screen is not shown.

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

#include "screens/war.h"
#include "widgets/hreftext.h"
#include "wizard_harness.h"

using mirevo::WizardRecord;
using mirevo::screens::war;
using mirevo::test::Boxes;
using mirevo::widgets::control_name;
using mirevo::widgets::hreftext;
namespace war_ids = mirevo::screens::war_ids;

namespace {

// Each test writes the set file q_mat/<title>.txt under this title, and the record gets the same
// title in Shift-JIS so that the screen looks for that same file.
const QString kTitle = QStringLiteral("大学生に100の質問");

// The bytes go to disk unchanged, so each row controls its own line ends, lengths and missing
// final end, which write_set would replace with CR LF lines.
void write_raw_set(const QByteArray& bytes) {
    mirevo::test::write_set_file(kTitle, bytes.toStdString());
}

// The link is found by the control name the screen gives it, so these tests follow that name and
// not the widget's place in the layout.
hreftext* link_of(war& screen) {
    return screen.findChild<hreftext*>(control_name(war_ids::provider_link));
}

}  // namespace

class WarTest final : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs the raw file with the url the link must hold. In the CR LF row, the line's CR
    // LF is expected to come out as a single trailing "\n". In the row without a final line end,
    // the address carries no end at all.
    void link_gets_the_address_as_read_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("CR LF lines")
            << QByteArray("Provider\r\nhttps://provider.example/abc\r\nQ1\r\n")
            << QByteArray("https://provider.example/abc\n");
        // The rows below hold no questions.
        QTest::newRow("last line without end")
            << QByteArray("Provider\nhttp://p.example/") << QByteArray("http://p.example/");
        const QByteArray long_url = "https://p.example/" + QByteArray(90, 'a');
        QTest::newRow("line 2 held to 98 bytes")
            << QByteArray("P\r\n" + long_url + "\r\n") << long_url.left(98);
        // Line 1 is held to 98 bytes and the rest of it skipped, so line 2 is
        // still the address.
        QTest::newRow("line 1 of 98 bytes")
            << QByteArray(QByteArray(98, 'n') + "\r\nhttp://p/\r\n") << QByteArray("http://p/\n");
        QTest::newRow("line 1 too long")
            << QByteArray(QByteArray(150, 'n') + "\nhttp://p/\n") << QByteArray("http://p/\n");
        // Without a second line the url is an empty byte array, and the empty file gives the same
        // result.
        QTest::newRow("one line only") << QByteArray("Provider\r\n") << QByteArray();
        QTest::newRow("empty file") << QByteArray() << QByteArray();
    }

    void link_gets_the_address_as_read() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, address);
        mirevo::test::ScratchFolder folder{true};
        write_raw_set(file);
        auto record = std::make_unique<WizardRecord>();
        record->set_name = mirevo::test::sjis_of(kTitle);
        // The copy is taken before the screen exists, so the memcmp below can show that the notice
        // left every answer byte as it was.
        const auto before = std::make_unique<WizardRecord>(*record);

        war screen(*record);
        // load() reads the set file and builds the link. It must succeed even for the empty file
        // and the one-line file.
        QVERIFY(screen.load());
        QCOMPARE(link_of(screen)->url(), address);
        QCOMPARE(link_of(screen)->toolTip(), QStringLiteral("質問提供サイト様"));
        QCOMPARE(link_of(screen)->text(), QStringLiteral("質問提供者様サイトへ"));
        // Without an address the link reads as plain text.
        QCOMPARE(link_of(screen)->font().underline(), !address.isEmpty());
        // The notice writes nothing into the record.
        QCOMPARE(
            std::memcmp(before->answers.data(), record->answers.data(), sizeof record->answers), 0);
        // The address reaches only the link and is never stored in the record's provider_url.
        QCOMPARE(record->provider_url.view(), "");
        // A set without questions is said so in a line of its own.
        const bool holds_questions = file.count('\n') >= 3;
        QCOMPARE(screen.findChild<QLabel*>(control_name(war_ids::no_questions))->isHidden(),
                 holds_questions);
    }

    // A file far larger than any set, and a folder where the set file should
    // be: each is told, with what was passed over, and the screen not run.
    void what_is_no_set_file_is_reported() {
        mirevo::test::ScratchFolder folder{true};
        Boxes boxes;
        auto record = std::make_unique<WizardRecord>();
        record->set_name = mirevo::test::sjis_of(kTitle);
        write_raw_set("");
        std::filesystem::resize_file(
            std::filesystem::path("q_mat") / (kTitle + QStringLiteral(".txt")).toStdString(),
            std::uintmax_t{32} << 20);  // 32 MiB without a line end
        {
            // The braces end each screen before the file is replaced by the folder below.
            war screen(*record);
            QVERIFY(!screen.load());
        }
        // Once the file is gone, a directory takes the set file's exact path, so the path exists
        // but cannot be read as a file.
        std::filesystem::remove_all("q_mat");
        std::filesystem::create_directories(std::filesystem::path("q_mat") /
                                            (kTitle + QStringLiteral(".txt")).toStdString());
        {
            war screen(*record);
            QVERIFY(!screen.load());
        }
        // One box for each failed load, two in all, in the order the loads ran.
        QCOMPARE(boxes.shown().size(), std::size_t(2));
        QVERIFY2(boxes.texts()[0].startsWith(QStringLiteral("読み込みファイルが大きすぎます")),
                 qPrintable(boxes.texts()[0]));
        // The skipped entry is named by the scratch folder's path, then "q_mat", then the file
        // name, joined with '/'.
        QVERIFY2(boxes.texts()[1].contains(QStringLiteral("ファイルではないため飛ばしたもの：\n") +
                                           mirevo::test::qpath(folder / "q_mat") +
                                           QLatin1Char('/') + kTitle + QStringLiteral(".txt")),
                 qPrintable(boxes.texts()[1]));
    }

    // A click on the real screen goes through the opener's rules: only a web
    // address from the set file reaches the desktop.
    void a_click_opens_only_a_web_address_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("opened");  // empty: nothing reaches the desktop
        QTest::newRow("https") << QByteArray("P\r\nhttps://provider.example/q/ \r\n")
                               << "https://provider.example/q/";
        QTest::newRow("javascript") << QByteArray("P\r\njavascript:alert(1)\r\n") << "";
        QTest::newRow("file") << QByteArray("P\r\nfile:///etc/passwd\r\n") << "";
        QTest::newRow("empty line") << QByteArray("P\r\n\r\nQ1\r\n") << "";
        QTest::newRow("no line 2") << QByteArray("P\r\n") << "";
    }
    void a_click_opens_only_a_web_address() {
        QFETCH(QByteArray, file);
        QFETCH(QString, opened);
        mirevo::test::ScratchFolder folder{true};
        write_raw_set(file);
        mirevo::test::Links links;
        auto record = std::make_unique<WizardRecord>();
        record->set_name = mirevo::test::sjis_of(kTitle);
        war screen(*record);
        QVERIFY(screen.load());
        // The screen is shown and exposed so that the click reaches a laid-out link.
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTest::mouseClick(link_of(screen), Qt::LeftButton, {}, link_of(screen)->rect().center());
        // Links replaces only the launcher, so opened() holds just the urls that passed the
        // opener's rules. An empty expectation means no url at all, not one empty url.
        QCOMPARE(links.opened(), opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    }

    void missing_set_file_is_reported_and_the_screen_not_run() {
        mirevo::test::ScratchFolder folder{true};
        Boxes boxes;
        auto record = std::make_unique<WizardRecord>();
        // No set file is written for this title, so load() finds nothing in any place it looks.
        record->set_name = mirevo::test::sjis_of(QStringLiteral("携帯使いに100の質問"));
        war screen(*record);
        QVERIFY(!screen.load());
        QCOMPARE(boxes.shown().size(), std::size_t(1));
        const auto& message = boxes.shown().front();
        // Where the file was looked for follows, nearest folder first.
        const QStringList lines = message.text.split(QLatin1Char('\n'));
        // At least four lines: the failure text, the heading, and two places looked in.
        QVERIFY2(lines.size() >= 4, qPrintable(message.text));
        QCOMPARE(lines[0], mirevo::test::kOpenFailure);
        QCOMPARE(lines[1], QStringLiteral("探した場所："));
        // The nearest place is q_mat under the scratch folder.
        QCOMPARE(lines[2], mirevo::test::qpath(folder / "q_mat/携帯使いに100の質問.txt"));
        // Only the end of the second place is fixed by the test.
        QVERIFY(lines[3].endsWith(QStringLiteral("/mirevo/q_mat/携帯使いに100の質問.txt")));
        QCOMPARE(message.icon, mirevo::test::Icon::warning);
        QCOMPARE(message.buttons, mirevo::test::Buttons::ok);
        QVERIFY(message.title.isEmpty());
        // The failed load leaves the screen unshown.
        QVERIFY(!screen.isVisible());
    }

    void endings_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        // Enter goes to the default button, which accepts the screen, and Escape rejects it.
        QTest::newRow("Enter: 規約を読んだ") << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(QDialog::Rejected);
    }

    void endings() {
        QFETCH(int, key);
        QFETCH(int, result);
        mirevo::test::ScratchFolder folder{true};
        write_raw_set("P\r\nhttps://p.example/\r\n");
        Boxes boxes;
        auto record = std::make_unique<WizardRecord>();
        record->set_name = mirevo::test::sjis_of(kTitle);
        war screen(*record);
        QVERIFY(screen.load());
        mirevo::test::ModalScript script;
        // The step acts once the war dialog is the active modal widget. The key goes to the
        // focused control when there is one, the way a user's key press would.
        script.then(QStringLiteral("war"), [key](QDialog* shown) {
            QTest::keyClick(shown->focusWidget() ? shown->focusWidget() : shown, Qt::Key(key));
        });
        // -1 is neither dialog result, so if exec() never returns a value the compare fails.
        int ended = -1;
        // exec() runs the modal loop, and the script's poll timer fires inside that loop.
        script.run([&] { ended = screen.exec(); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(ended, result);
        QVERIFY(boxes.shown().empty());
    }
};

QTEST_MAIN(WarTest)
#include "war_test.moc"
