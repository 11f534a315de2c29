// The file name screen: writing the page, a file that cannot be created, a
// write that fails part way, the reason each box gives, the name box that does
// not scroll, and the quit question.

#include <sys/stat.h>

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>

#include "screens/filemirevo.h"
#include "wizard_harness.h"
#include "writer/designs.h"
#include "writer/modern/modern_page.h"
#include "writer/page_writer.h"

Q_DECLARE_METATYPE(mirevo::Edition)

using namespace mirevo;
using namespace mirevo::test;
using screens::control_name;
using screens::filemirevo;
namespace filemirevo_ids = screens::filemirevo_ids;

namespace {

WizardRecord sample_record() {
    WizardRecord record;
    record.set_name = sjis_of(QStringLiteral("大学生に100の質問"));
    record.provider_name.assign(sjis_of(QStringLiteral("提供サイト\n")));
    record.provider_url.assign("https://provider.example/\n");
    for (int i = 1; i <= kQuestionCount; ++i) {
        record.questions[i].assign(
            sjis_of(QStringLiteral("Q%1 質問\n").arg(i, 3, 10, QLatin1Char('0'))));
        record.answers[i].assign(sjis_of(QStringLiteral("答え%1").arg(i)));
    }
    record.design.assign(writer::design_name_sjis(3));
    return record;
}

struct Screen {
    std::unique_ptr<filemirevo> dialog;
    QLineEdit* name;
    QPushButton* confirm;
};

Screen open_screen(WizardRecord& record) {
    Screen screen{std::make_unique<filemirevo>(record), nullptr, nullptr};
    screen.name = screen.dialog->findChild<QLineEdit*>(control_name(filemirevo_ids::name_edit));
    screen.confirm = screen.dialog->findChild<QPushButton*>(control_name(screens::ok));
    screen.dialog->show();
    return screen;
}

QByteArray expected_page(const WizardRecord& record) {
    return QByteArray::fromStdString(writer::render_page(record));
}

}  // namespace

class FilemirevoTest final : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<ScratchFolder>(true);
        boxes_ = std::make_unique<Boxes>();
    }
    void cleanup() {
        boxes_.reset();
        folder_.reset();
    }

    void opens_empty_with_focus_on_confirm() {
        WizardRecord record = sample_record();
        Screen screen = open_screen(record);
        QCOMPARE(screen.name->text(), QString());
        QCOMPARE(screen.dialog->focusWidget(), screen.confirm);
        QVERIFY(screen.confirm->isDefault());
        QVERIFY(screen.dialog->findChild<QPushButton*>(control_name(screens::cancel))->isHidden());
    }

    void confirming_writes_the_page() {
        WizardRecord record = sample_record();
        Screen screen = open_screen(record);
        QTest::keyClick(screen.confirm, Qt::Key_Tab);
        QCOMPARE(screen.dialog->focusWidget(), screen.name);
        commit_input(screen.name, QStringLiteral("自己紹介"));
        QTest::keyClick(screen.name, Qt::Key_Return);

        const QString page = qpath(*folder_ / "自己紹介.html");
        QCOMPARE(read_bytes(page), expected_page(record));
        QCOMPARE(screen.dialog->result(), int(QDialog::Accepted));
        QVERIFY(!screen.dialog->isVisible());
        QCOMPARE(QString::fromStdString(screen.dialog->written_path().string()), page);
        QVERIFY(boxes_->shown().empty());
    }

    // The page is in the record's edition, under the same name either way.
    void the_page_is_in_the_records_edition_data() {
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<bool>("noindex");
        QTest::newRow("classic") << Edition::classic << false;
        QTest::newRow("modern") << Edition::modern << false;
        QTest::newRow("modern, not indexed") << Edition::modern << true;
    }
    void the_page_is_in_the_records_edition() {
        QFETCH(Edition, edition);
        QFETCH(bool, noindex);
        WizardRecord record = sample_record();
        record.edition = edition;
        record.noindex = noindex;
        Screen screen = open_screen(record);
        commit_input(screen.name, QStringLiteral("自己紹介"));
        QTest::keyClick(screen.name, Qt::Key_Return);
        QCOMPARE(screen.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(names_in(folder_->path()), std::set<std::string>{"自己紹介.html"});
        const QByteArray page = read_bytes(qpath(*folder_ / "自己紹介.html"));
        QCOMPARE(page.toStdString(), writer::render_edition(record));
        QCOMPARE(page.startsWith("<!DOCTYPE html>"), edition == Edition::modern);
        if (edition == Edition::classic) QCOMPARE(page, expected_page(record));
    }

    // Enter right after opening confirms an empty name: the page ".html".
    void enter_at_once_writes_dot_html() {
        WizardRecord record = sample_record();
        Screen screen = open_screen(record);
        QTest::keyClick(screen.dialog.get(), Qt::Key_Return);
        QCOMPARE(read_bytes(qpath(*folder_ / ".html")), expected_page(record));
        QCOMPARE(screen.dialog->result(), int(QDialog::Accepted));
    }

    // A name that cannot be used says why and keeps the screen, with the name
    // selected for correcting; the next good name writes every answer.
    void a_file_that_cannot_be_created_keeps_the_screen_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("no such folder") << QStringLiteral("nodir/x");
        QTest::newRow("a folder") << QStringLiteral("folder");
        QTest::newRow("a FIFO") << QStringLiteral("fifo");
    }
    void a_file_that_cannot_be_created_keeps_the_screen() {
        QFETCH(QString, typed);
        std::filesystem::create_directory(*folder_ / "folder.html");
        QCOMPARE(::mkfifo("fifo.html", 0600), 0);
        WizardRecord record = sample_record();
        Screen screen = open_screen(record);
        QTest::keyClick(screen.confirm, Qt::Key_Tab);
        QTest::keyClicks(screen.name, typed);
        QTest::keyClick(screen.name, Qt::Key_Return);

        QCOMPARE(boxes_->shown().size(), std::size_t{1});
        const Message& box = boxes_->shown().front();
        const QStringList lines = box.text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("ファイルを生成できませんでした"));
        QVERIFY2(!lines[1].isEmpty(), "the system's reason");
        QCOMPARE(box.title, QString());  // the program's name: nothing ends
        QVERIFY(box.icon == Icon::none && box.buttons == Buttons::ok);
        QCOMPARE(box.owner, screen.dialog.get());
        QVERIFY(screen.dialog->isVisible());
        QCOMPARE(screen.dialog->focusWidget(), screen.name);
        QCOMPARE(screen.name->selectedText(), typed);
        QVERIFY(std::filesystem::is_fifo(*folder_ / "fifo.html"));

        QTest::keyClicks(screen.name, QStringLiteral("good"));  // replaces the selection
        QTest::keyClick(screen.name, Qt::Key_Return);
        QCOMPARE(screen.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(read_bytes(qpath(*folder_ / "good.html")), expected_page(record));
    }

    // The box gives the reason in Japanese where the user can act on it, and
    // in the writer's own words otherwise.
    void the_box_gives_the_reason_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("reason");
        const QString not_created = QStringLiteral("ファイルを生成できませんでした");
        const QString not_written = QStringLiteral("ファイルの書き込みに失敗しました。");
        QTest::newRow("no such folder")
            << QStringLiteral("nodir/x") << not_created << QStringLiteral("見つかりません");
        QTest::newRow("a folder") << QStringLiteral("folder") << not_created
                                  << QStringLiteral("ファイルではなくフォルダです");
        QTest::newRow("a name too long")
            << QString(300, QLatin1Char('n')) << not_created << QStringLiteral("名前が長すぎます");
        QTest::newRow("a link loop") << QStringLiteral("loop") << not_created
                                     << QStringLiteral("シンボリックリンクが多すぎます");
        QTest::newRow("a full disk") << QStringLiteral("full") << not_written
                                     << QStringLiteral("ディスクの空きがありません");
        QTest::newRow("a FIFO") << QStringLiteral("fifo") << not_created
                                << QStringLiteral("it is a FIFO, not a regular file");
    }
    void the_box_gives_the_reason() {
        QFETCH(QString, name);
        QFETCH(QString, heading);
        QFETCH(QString, reason);
        std::filesystem::create_directory(*folder_ / "folder.html");
        std::filesystem::create_symlink("loop.html", *folder_ / "loop.html");
        QCOMPARE(::mkfifo("fifo.html", 0600), 0);
        WizardRecord record = sample_record();
        Screen screen = open_screen(record);
        screen.name->setText(name);  // past the box's width check, for the long name
        {
            std::optional<FileSizeLimit> disk_full;
            if (name == QLatin1String("full")) disk_full.emplace(64);
            QTest::mouseClick(screen.confirm, Qt::LeftButton);
        }
        QCOMPARE(boxes_->texts(), QStringList{heading + QLatin1Char('\n') + reason});
    }

    void a_failed_write_keeps_the_screen_and_the_earlier_page() {
        WizardRecord record = sample_record();
        const QString earlier = qpath(*folder_ / "page.html");
        write_file(*folder_ / "page.html", "earlier page");

        Screen screen = open_screen(record);
        screen.name->setText(QStringLiteral("page"));
        {
            FileSizeLimit disk_full(64);
            QTest::mouseClick(screen.confirm, Qt::LeftButton);
        }
        QCOMPARE(boxes_->shown().size(), std::size_t{1});
        const Message& box = boxes_->shown().front();
        QVERIFY2(box.text.startsWith(QStringLiteral("ファイルの書き込みに失敗しました。\n")),
                 qPrintable(box.text));
        QVERIFY(box.text.size() > 20);  // names the system's reason
        QVERIFY(box.icon == Icon::warning);
        QVERIFY(screen.dialog->isVisible());
        QCOMPARE(screen.name->text(), QStringLiteral("page"));
        QCOMPARE(read_bytes(earlier), QByteArray("earlier page"));
        QCOMPARE(QDir(qpath(folder_->path())).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{QStringLiteral("page.html")});

        // Once the disk has room again, the same screen writes the page.
        QTest::mouseClick(screen.confirm, Qt::LeftButton);
        QCOMPARE(read_bytes(earlier), expected_page(record));
        QCOMPARE(screen.dialog->result(), int(QDialog::Accepted));
    }

    // The box does not scroll: typing and pasting stop at what it can show.
    void the_name_is_held_to_the_box_width() {
        WizardRecord record = sample_record();
        Screen screen = open_screen(record);
        const QString long_name(60, QLatin1Char('w'));
        QTest::keyClicks(screen.name, long_name);
        const QString typed = screen.name->text();
        QVERIFY(!typed.isEmpty());
        QVERIFY(typed.size() < long_name.size());
        // It stops when the box is full, not before.
        const QFontMetrics metrics = screen.name->fontMetrics();
        QVERIFY(metrics.horizontalAdvance(typed) < screen.name->width());
        QVERIFY(metrics.horizontalAdvance(typed + QLatin1Char('w')) > screen.name->width() - 12);

        screen.name->clear();
        QApplication::clipboard()->setText(long_name);
        QTest::keyClick(screen.name, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(screen.name->text(), QString());
        QApplication::clipboard()->setText(QStringLiteral("名前"));
        QTest::keyClick(screen.name, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(screen.name->text(), QStringLiteral("名前"));
    }

private:
    std::unique_ptr<ScratchFolder> folder_;
    std::unique_ptr<Boxes> boxes_;
};

QTEST_MAIN(FilemirevoTest)
#include "filemirevo_test.moc"
