// The main screen: its template, its title bar, its endings, and passes that
// always come back to it.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "app/app.h"
#include "app/start.h"
#include "screens/select.h"
#include "wizard_harness.h"

using mirevo::start;

namespace {

QPushButton* button(QWidget& screen, int id) {
    return screen.findChild<QPushButton*>(mirevo::screens::control_name(id));
}

}  // namespace

class StartTest final : public QObject {
    Q_OBJECT

private slots:
    void shows_its_template() {
        start screen(mirevo::app::instance().record());
        QCOMPARE(screen.windowTitle(), QStringLiteral("MirevoクリエイターVer2[メインWindow]"));
        QCOMPARE(button(screen, 1)->text(), QStringLiteral("作成"));
        QVERIFY(button(screen, 1)->isDefault());
        QCOMPARE(button(screen, 2)->text(), QStringLiteral("終了"));
        QCOMPARE(screen.findChild<QGroupBox*>()->title(), QStringLiteral("作成開始"));
        QStringList texts;
        for (const QLabel* label : screen.findChildren<QLabel*>()) texts << label->text();
        QCOMPARE(
            texts,
            QStringList({QString::fromUtf8(start::kCredit),
                         QStringLiteral("このダイアログの指示に従って、自分の自己紹介を作ろう!!"),
                         QStringLiteral("HTML出力されるので、ホームページに使用できます。")}));
        QCOMPARE(screen.findChildren<QLabel*>().front()->alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        QVERIFY(screen.minimumSize() == screen.maximumSize());  // fixed size
        QVERIFY(!screen.windowIcon().isNull());
        QCOMPARE(screen.windowIcon().availableSizes(),
                 QList<QSize>({{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
        // Its blue frame, not channel-swapped, and transparent corners.
        const QImage icon = screen.windowIcon().pixmap(64, 64).toImage();
        QCOMPARE(icon.pixelColor(6, 32).blue() > 150 && icon.pixelColor(6, 32).red() < 80, true);
        QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
        QVERIFY(button(screen, 1)->accessibleName() == QStringLiteral("作成"));
        QCOMPARE(mirevo::test::clipped_labels(&screen), QStringList());
    }

    void title_bar_has_no_close_minimise_or_maximise_button() {
        start screen(mirevo::app::instance().record());
        const Qt::WindowFlags flags = screen.windowFlags();
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        for (Qt::WindowType absent :
             {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
              Qt::WindowSystemMenuHint, Qt::WindowContextHelpButtonHint}) {
            QVERIFY2(!flags.testFlag(absent), QByteArray::number(int(absent), 16));
        }
    }

    void opens_with_the_focus_on_create() {
        start screen(mirevo::app::instance().record());
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(screen.focusWidget(), button(screen, 1));
    }

    void quit_and_escape_end_it_without_asking_data() {
        QTest::addColumn<bool>("by_escape");
        QTest::newRow("終了") << false;
        QTest::newRow("Escape") << true;
    }

    void quit_and_escape_end_it_without_asking() {
        QFETCH(bool, by_escape);
        mirevo::test::Boxes boxes;
        start screen(mirevo::app::instance().record());
        QTimer::singleShot(0, &screen, [&screen, by_escape] {
            if (by_escape) {
                QTest::keyClick(&screen, Qt::Key_Escape);
            } else {
                button(screen, 2)->click();
            }
        });
        QTimer::singleShot(10000, &screen, [&screen] { screen.done(-1); });  // watchdog
        QCOMPARE(screen.exec(), int(QDialog::Rejected));
        QVERIFY(boxes.shown().empty());
    }

    void enter_starts_a_pass_and_the_screen_is_usable_after_it() {
        mirevo::test::TempFolder folder;
        mirevo::test::Boxes boxes;
        start screen(mirevo::app::instance().record());
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        for (int pass = 0; pass < 2; ++pass) {
            mirevo::test::ModalScript script;
            script.then(QStringLiteral("select"), [](QDialog* select) { select->reject(); });
            script.start();
            QTest::keyClick(&screen, Qt::Key_Return);
            QVERIFY2(script.done(), qPrintable(script.failure()));
            QVERIFY(screen.isVisible());
            QVERIFY(!QApplication::activeModalWidget() ||
                    QApplication::activeModalWidget() == &screen);
        }
    }
};

QTEST_MAIN(StartTest)
#include "start_test.moc"
