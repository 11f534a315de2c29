// The completion screen: the full path of the written page,
// and its three endings.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "screens/last.h"
#include "wizard_harness.h"

using namespace mirevo;
using namespace mirevo::test;
using screens::last;

class LastTest final : public QObject {
    Q_OBJECT

private slots:
    void shows_the_page_path_whole() {
        const std::filesystem::path page =
            std::filesystem::path("/home/user/ホームページ作り/自己紹介 2.html");
        last screen(page);
        screen.show();
        auto* path = screen.findChild<QPlainTextEdit*>(QStringLiteral("ctl1003"));
        QVERIFY(path);
        QCOMPARE(path->toPlainText(),
                 QStringLiteral("/home/user/ホームページ作り/自己紹介 2.html"));
        QVERIFY(path->isReadOnly());
        QVERIFY(path->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(path->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        QVERIFY(!path->accessibleName().isEmpty());  // The whole path is visible without scrolling.
        QVERIFY(path->document()->size().height() * path->fontMetrics().lineSpacing() <=
                path->viewport()->height());
    }

    void ok_escape_and_close_box_end_it_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << QStringLiteral("ok") << int(QDialog::Accepted);
        QTest::newRow("Enter") << QStringLiteral("enter") << int(QDialog::Accepted);
        QTest::newRow("Escape") << QStringLiteral("escape") << int(QDialog::Rejected);
        QTest::newRow("close box") << QStringLiteral("close") << int(QDialog::Rejected);
    }
    void ok_escape_and_close_box_end_it() {
        QFETCH(QString, how);
        QFETCH(int, result);
        Boxes boxes;
        last screen("/tmp/page.html");
        screen.show();
        auto* ok = screen.findChild<QPushButton*>(QStringLiteral("ctl1"));
        QCOMPARE(screen.focusWidget(), ok);
        if (how == QLatin1String("ok")) QTest::mouseClick(ok, Qt::LeftButton);
        if (how == QLatin1String("enter")) QTest::keyClick(&screen, Qt::Key_Return);
        if (how == QLatin1String("escape")) QTest::keyClick(&screen, Qt::Key_Escape);
        if (how == QLatin1String("close")) screen.close();
        QVERIFY(!screen.isVisible());
        QCOMPARE(screen.result(), result);
        QVERIFY(boxes.shown().empty());
    }
};

QTEST_MAIN(LastTest)
#include "last_test.moc"
