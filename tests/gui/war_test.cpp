// The provider notice screen: the link gets line 2 of the set file exactly as
// read; a missing file is reported and the screen is not shown.

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "screens/hreftext.h"
#include "screens/war.h"
#include "wizard_harness.h"

using mirevo::WizardRecord;
using mirevo::screens::control_name;
using mirevo::screens::hreftext;
using mirevo::screens::war;
using mirevo::test::Boxes;

namespace {

const QString kTitle = QStringLiteral("大学生に100の質問");

// Writes the set file's raw bytes.
void write_raw_set(const QByteArray& bytes) {
    QDir().mkpath(QStringLiteral("q_mat"));
    QFile file(QStringLiteral("q_mat/%1.txt").arg(kTitle));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

hreftext* link_of(war& screen) {
    return screen.findChild<hreftext*>(control_name(1002));
}

}  // namespace

class WarTest final : public QObject {
    Q_OBJECT

private slots:
    void link_gets_the_address_as_read_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("CR LF lines")
            << QByteArray("Provider\r\nhttps://provider.example/abc\r\nQ1\r\n")
            << QByteArray("https://provider.example/abc\n");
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
        QTest::newRow("one line only") << QByteArray("Provider\r\n") << QByteArray();
        QTest::newRow("empty file") << QByteArray() << QByteArray();
    }

    void link_gets_the_address_as_read() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, address);
        mirevo::test::TempFolder folder;
        write_raw_set(file);
        auto record = std::make_unique<WizardRecord>();
        record->set_name = mirevo::test::sjis_of(kTitle);
        const auto before = std::make_unique<WizardRecord>(*record);

        war screen(*record);
        QVERIFY(screen.load());
        QCOMPARE(link_of(screen)->url(), address);
        QCOMPARE(link_of(screen)->toolTip(), QStringLiteral("質問提供サイト様"));
        QCOMPARE(link_of(screen)->text(), QStringLiteral("質問提供者様サイトへ"));
        QVERIFY(link_of(screen)->font().underline());
        // The notice writes nothing into the record.
        QCOMPARE(
            std::memcmp(before->answers.data(), record->answers.data(), sizeof record->answers), 0);
        QCOMPARE(record->provider_url.view(), "");
    }

    void shows_its_template_in_bold() {
        mirevo::test::TempFolder folder;
        write_raw_set("P\r\nhttps://p.example/\r\n");
        auto record = std::make_unique<WizardRecord>();
        record->set_name = mirevo::test::sjis_of(kTitle);
        war screen(*record);
        QVERIFY(screen.load());
        QCOMPARE(screen.windowTitle(), QStringLiteral("MirevoクリエイターVer2[サブWindow]"));
        QCOMPARE(screen.font().pointSize(), 9);
        QVERIFY(screen.font().bold());
        QCOMPARE(screen.font().families().front(), QStringLiteral("MS UI Gothic"));
        QCOMPARE(screen.findChild<QPushButton*>(control_name(1))->text(),
                 QStringLiteral("規約を読んだ"));
        QCOMPARE(screen.findChild<QPushButton*>(control_name(2))->text(),
                 QStringLiteral("キャンセル"));
        QStringList texts;
        for (const QLabel* label : screen.findChildren<QLabel*>()) texts << label->text();
        QCOMPARE(texts.size(), 4);
        QVERIFY(texts.contains(QStringLiteral(
            "質問を配布して下さっているサイト様により、質問の利用規約が異なるため　　「 必 ず "
            "」規約を確認してきてください。")));
        QCOMPARE(mirevo::test::clipped_labels(&screen), QStringList());
    }

    void missing_set_file_is_reported_and_the_screen_not_run() {
        mirevo::test::TempFolder folder;
        Boxes boxes;
        auto record = std::make_unique<WizardRecord>();
        record->set_name = mirevo::test::sjis_of(QStringLiteral("携帯使いに100の質問"));
        war screen(*record);
        QVERIFY(!screen.load());
        QCOMPARE(boxes.shown().size(), std::size_t(1));
        const auto& message = boxes.shown().front();
        QCOMPARE(message.text, QStringLiteral("読み込みファイルをオープンできません"));
        QCOMPARE(message.icon, mirevo::test::Icon::warning);
        QCOMPARE(message.buttons, mirevo::test::Buttons::ok);
        QVERIFY(message.title.isEmpty());
        QVERIFY(!screen.isVisible());
    }

    void endings_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter: 規約を読んだ") << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(QDialog::Rejected);
    }

    void endings() {
        QFETCH(int, key);
        QFETCH(int, result);
        mirevo::test::TempFolder folder;
        write_raw_set("P\r\nhttps://p.example/\r\n");
        Boxes boxes;
        auto record = std::make_unique<WizardRecord>();
        record->set_name = mirevo::test::sjis_of(kTitle);
        war screen(*record);
        QVERIFY(screen.load());
        QTimer::singleShot(0, &screen, [&screen, key] {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &screen,
                            Qt::Key(key));
        });
        QTimer::singleShot(10000, &screen, [&screen] { screen.done(-1); });  // watchdog
        QCOMPARE(screen.exec(), result);
        QVERIFY(boxes.shown().empty());
    }
};

QTEST_MAIN(WarTest)
#include "war_test.moc"
