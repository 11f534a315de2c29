// The main screen: its template, its title bar, its endings, and passes that
// always come back to it.

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <algorithm>

#include "app/app.h"
#include "app/pass.h"
#include "screens/select.h"
#include "screens/start.h"
#include "wizard_harness.h"

using mirevo::screens::start;

namespace {

// Checks the main screen from screens::start: after drive_passes is given the screen and the app
// record, the tests inspect its default button, right-aligned credit label, fixed size, window
// icon pixels and title-bar flags, then drive it with the keyboard. ModalScript answers each modal
// by name (start, select, QFileDialog), and Boxes confirms no message box appears along the way.
// This helper finds a button by the object name control_name gives for an id, returning nullptr
// when no child has that name.
QPushButton* button(QWidget& screen, int id) {
    return screen.findChild<QPushButton*>(mirevo::widgets::control_name(id));
}

}  // namespace

class StartTest final : public QObject {
    Q_OBJECT

private slots:
    // Its captions and texts are checked with every other screen's; here what
    // only the main screen has.
    void has_its_icon_and_a_fixed_size() {
        start screen;
        mirevo::drive_passes(screen, mirevo::app::instance().record());
        QVERIFY(button(screen, mirevo::widgets::ok)->isDefault());
        // The first QLabel found must be the credit, carrying start::kCredit exactly.
        QCOMPARE(screen.findChildren<QLabel*>().front()->text(), QString::fromUtf8(start::kCredit));
        QCOMPARE(screen.findChildren<QLabel*>().front()->alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        QVERIFY(screen.minimumSize() == screen.maximumSize());  // fixed size
        QVERIFY(!screen.windowIcon().isNull());
        // The icon must offer exactly these four sizes, in this order.
        QCOMPARE(screen.windowIcon().availableSizes(),
                 QList<QSize>({{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
        // Its blue frame, not channel-swapped, and transparent corners.
        const QImage icon = screen.windowIcon().pixmap(64, 64).toImage();
        // Pixel (6, 32) lies on the left part of the 64 by 64 icon; high blue with low red fails
        // if the red and blue channels were swapped.
        QCOMPARE(icon.pixelColor(6, 32).blue() > 150 && icon.pixelColor(6, 32).red() < 80, true);
        QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
        QVERIFY(button(screen, mirevo::widgets::ok)->accessibleName() == QStringLiteral("作成"));
    }

    void title_bar_has_no_close_minimise_or_maximise_button() {
        start screen;
        mirevo::drive_passes(screen, mirevo::app::instance().record());
        const Qt::WindowFlags flags = screen.windowFlags();
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        for (Qt::WindowType absent :
             {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
              Qt::WindowSystemMenuHint, Qt::WindowContextHelpButtonHint}) {
            // The failure message gives the offending flag in hex so the flag can be identified.
            QVERIFY2(!flags.testFlag(absent), QByteArray::number(int(absent), 16));
        }
    }

    void opens_with_the_focus_on_create() {
        start screen;
        mirevo::drive_passes(screen, mirevo::app::instance().record());
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(screen.focusWidget(), button(screen, mirevo::widgets::ok));
    }

    void quit_and_escape_end_it_without_asking_data() {
        QTest::addColumn<bool>("by_escape");
        QTest::newRow("終了") << false;
        QTest::newRow("Escape") << true;
    }

    void quit_and_escape_end_it_without_asking() {
        QFETCH(bool, by_escape);
        mirevo::test::Boxes boxes;
        start screen;
        mirevo::drive_passes(screen, mirevo::app::instance().record());
        mirevo::test::ModalScript script;
        // Both endings must reject the dialog without any message box, checked after exec returns.
        script.then(QStringLiteral("start"), [by_escape](QDialog* shown) {
            if (by_escape) {
                QTest::keyClick(shown, Qt::Key_Escape);
            } else {
                button(*shown, mirevo::widgets::cancel)->click();
            }
        });
        int result = -1;
        script.run([&] { result = screen.exec(); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(boxes.shown().empty());
    }

    void enter_starts_a_pass_and_the_screen_is_usable_after_it() {
        mirevo::test::ScratchFolder folder{true};
        mirevo::test::Boxes boxes;
        start screen;
        mirevo::drive_passes(screen, mirevo::app::instance().record());
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Two passes: the second shows Return still starts a pass after the first select screen
        // was rejected.
        for (int pass = 0; pass < 2; ++pass) {
            mirevo::test::ModalScript script;
            script.then(QStringLiteral("select"), [](QDialog* select) { select->reject(); });
            script.run([&] { QTest::keyClick(&screen, Qt::Key_Return); });
            QVERIFY2(script.done(), qPrintable(script.failure()));
            QVERIFY(screen.isVisible());
            // Either no modal remains or the main screen itself is the active modal, so no dialog
            // is left open between passes.
            QVERIFY(!QApplication::activeModalWidget() ||
                    QApplication::activeModalWidget() == &screen);
        }
    }

    // 開く… opens a file dialog in Japanese whatever the language setting
    // (ctest runs this program under LANG=C.UTF-8 and LANG=ja_JP.UTF-8).
    void the_file_dialog_speaks_japanese() {
        // The locale is logged so a failure can be matched to whichever ctest run produced it.
        qInfo("system language: %s", qPrintable(QLocale::system().name()));
        QVERIFY2(mirevo::app::install_toolkit_translation(),
                 "Qt's Japanese translations (qt6-translations-l10n) are missing");
        start screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTest::keyClick(screen.focusWidget(), Qt::Key_Tab);  // 作成 → 開く…
        QCOMPARE(screen.focusWidget(), button(screen, mirevo::screens::start_ids::open));
        QStringList buttons;
        QStringList labels;
        mirevo::test::ModalScript script;
        script.then(QStringLiteral("QFileDialog"), [&](QDialog* dialog) {
            for (const QPushButton* shown : dialog->findChildren<QPushButton*>()) {
                if (shown->isVisible()) buttons << shown->text();
            }
            for (const QLabel* shown : dialog->findChildren<QLabel*>()) {
                if (shown->isVisible() && !shown->text().isEmpty()) labels << shown->text();
            }
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        script.run([&] { QTest::keyClick(screen.focusWidget(), Qt::Key_Space); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        const QString shown = (buttons + labels).join(QLatin1Char('|'));
        QVERIFY2(buttons.contains(QStringLiteral("キャンセル")), qPrintable(shown));
        // A button counts if its text merely begins with 開く, so any text after it is allowed.
        QVERIFY2(std::any_of(
                     buttons.cbegin(), buttons.cend(),
                     [](const QString& text) { return text.startsWith(QStringLiteral("開く")); }),
                 qPrintable(shown));
        // These English captions must not appear in any visible button or label of the dialog.
        for (const char* english : {"Open", "Cancel", "Look in", "File name", "Files of type"}) {
            QVERIFY2(!shown.contains(QLatin1String(english)), qPrintable(shown));
        }
    }
};

QTEST_MAIN(StartTest)
#include "start_test.moc"
