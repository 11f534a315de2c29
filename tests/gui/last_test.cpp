// The completion screen: the edition the page was written in, the full path
// of the written page as a link that opens it, and its three endings.

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "screens/last.h"
#include "widgets/hreftext.h"
#include "wizard_harness.h"

Q_DECLARE_METATYPE(mirevo::Edition)

using namespace mirevo;
using namespace mirevo::test;
using screens::last;
using widgets::control_name;
namespace last_ids = screens::last_ids;

namespace {

// The record of a pass written in `edition`.
std::unique_ptr<WizardRecord> written_in(Edition edition) {
    auto record = std::make_unique<WizardRecord>();
    record->edition = edition;
    return record;
}

}  // namespace

class LastTest final : public QObject {
    Q_OBJECT

private slots:
    // The written page's full path, whole, as a link that opens the page.
    void shows_the_page_path_as_a_link() {
        const ScratchFolder folder;
        std::filesystem::create_directories(folder / "ホームページ作り");
        const std::filesystem::path page = folder / "ホームページ作り/自己紹介 2.html";
        write_file(page, "<HTML></HTML>");
        last screen(page, *written_in(Edition::classic));
        screen.show();
        auto* link = screen.findChild<widgets::hreftext*>(control_name(last_ids::page_link));
        QVERIFY(link);
        QCOMPARE(link->text().remove(QChar(0x200B)), qpath(page));
        QCOMPARE(link->toolTip(), qpath(page));
        QCOMPARE(link->accessibleName(), QStringLiteral("生成したファイル"));
        // The break points are for the eye alone: a screen reader hears the path as it is.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(link);
        QVERIFY(read);
        QCOMPARE(read->text(QAccessible::Name), QStringLiteral("生成したファイル"));
        QCOMPARE(read->text(QAccessible::Description), qpath(page));
        QVERIFY(!read->text(QAccessible::Value).contains(QChar(0x200B)));
        QVERIFY(link->leads_somewhere());
        // The whole path is visible.
        QVERIFY(link->heightForWidth(link->width()) <= link->height());

        Links links;
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        QCOMPARE(links.opened(), QList<QUrl>{QUrl::fromLocalFile(qpath(page))});
        QVERIFY(screen.isVisible());
    }

    // A line under the two texts names the edition, whole and plain, above the path.
    void names_the_edition_data() {
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<QString>("line");
        QTest::newRow("modern") << Edition::modern
                                << QStringLiteral(
                                       "今のWeb向け（UTF-8・スマホ対応）で書き出しました");
        QTest::newRow("classic") << Edition::classic
                                 << QStringLiteral("当時のまま（Shift_JIS）で書き出しました");
    }
    void names_the_edition() {
        QFETCH(Edition, edition);
        QFETCH(QString, line);
        last screen("/home/mirevo/ホームページ/jikoshoukai.html", *written_in(edition));
        screen.show();
        auto* note = screen.findChild<QLabel*>(control_name(last_ids::edition_note));
        QVERIFY(note);
        QCOMPARE(note->text(), line);
        QCOMPARE(note->textFormat(), Qt::PlainText);
        auto* link = screen.findChild<QLabel*>(control_name(last_ids::page_link));
        QVERIFY(note->geometry().bottom() < link->geometry().top());
        QVERIFY2(clipped_labels(&screen).isEmpty(), qPrintable(clipped_labels(&screen).join(", ")));
    }

    // File names may hold what looks like markup: the path reads as written.
    void a_path_like_markup_reads_as_written() {
        const ScratchFolder folder;
        const std::filesystem::path page = folder / "<b>自己紹介</b> &lt;.html";
        last screen(page, *written_in(Edition::modern));
        auto* link = screen.findChild<widgets::hreftext*>(control_name(last_ids::page_link));
        QVERIFY(link);
        QCOMPARE(link->textFormat(), Qt::PlainText);
        QCOMPARE(tip_as_shown(link->toolTip()), qpath(page));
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
        last screen("/tmp/page.html", *written_in(Edition::classic));
        screen.show();
        auto* ok = screen.findChild<QPushButton*>(control_name(widgets::ok));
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
