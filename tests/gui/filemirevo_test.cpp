// The file name screen: writing the page, the question before an existing
// file is replaced, a page edited again, a file that cannot be created, a
// write that fails part way, the reason each box gives, and the name box that
// does not scroll.

#include <sys/stat.h>

#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>
#include <set>

#include "screens/filemirevo.h"
#include "wizard_harness.h"
#include "writer/designs.h"
#include "writer/modern/modern_page.h"
#include "writer/modern/page_edition.h"
#include "writer/page_render.h"

Q_DECLARE_METATYPE(mirevo::Edition)

using namespace mirevo;
using namespace mirevo::test;
using screens::filemirevo;
using widgets::control_name;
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

const QString kReplaceQuestion = QStringLiteral("同じ名前のファイルがあります。置き換えますか？");

struct Screen {
    std::unique_ptr<filemirevo> dialog;
    QLineEdit* name;
    QPushButton* confirm;
};

Screen open_screen(WizardRecord& record, const std::filesystem::path& editing = {}) {
    Screen screen{std::make_unique<filemirevo>(record, nullptr, editing), nullptr, nullptr};
    screen.name = screen.dialog->findChild<QLineEdit*>(control_name(filemirevo_ids::name_edit));
    screen.confirm = screen.dialog->findChild<QPushButton*>(control_name(widgets::ok));
    screen.dialog->show();
    return screen;
}

QByteArray expected_page(const WizardRecord& record) {
    return QByteArray::fromStdString(writer::render_page(record));
}

// The boxes shown but the replace question, which an existing entry brings first.
std::vector<Message> but_the_question(const std::vector<Message>& shown) {
    std::vector<Message> others;
    for (const Message& box : shown) {
        if (box.text != kReplaceQuestion) others.push_back(box);
    }
    return others;
}

QStringList texts_of(const std::vector<Message>& boxes) {
    QStringList texts;
    for (const Message& box : boxes) texts << box.text;
    return texts;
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

    // Typing lands in the name at once; Enter still presses 確定.
    void opens_empty_with_focus_in_the_name() {
        WizardRecord record = sample_record();
        Screen screen = open_screen(record);
        QCOMPARE(screen.name->text(), QString());
        QCOMPARE(screen.dialog->focusWidget(), screen.name);
        QVERIFY(screen.confirm->isDefault());
        QVERIFY(screen.dialog->findChild<QPushButton*>(control_name(widgets::cancel))->isHidden());
    }

    void confirming_writes_the_page() {
        WizardRecord record = sample_record();
        Screen screen = open_screen(record);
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
        // The modern page has its card beside it, for the feeds its link goes to.
        const std::set<std::string> written =
            edition == Edition::modern ? std::set<std::string>{"自己紹介.html", "自己紹介-card.png"}
                                       : std::set<std::string>{"自己紹介.html"};
        QCOMPARE(names_in(folder_->path()), written);
        const QByteArray page = read_bytes(qpath(*folder_ / "自己紹介.html"));
        QCOMPARE(page.toStdString(),
                 *writer::render_edition(record, edition, writer::PageEncoding::shift_jis));
        QCOMPARE(page.startsWith("\xEF\xBB\xBF<!DOCTYPE html>"), edition == Edition::modern);
        if (edition == Edition::modern) {
            const QImage card(qpath(*folder_ / "自己紹介-card.png"));
            QCOMPARE(card.size(), QSize(writer::kCardWidth, writer::kCardHeight));
        }
        if (edition == Edition::classic) QCOMPARE(page, expected_page(record));
    }

    // An empty name, or blanks only, is refused with a box: no hidden
    // ".html" is written and the screen stays, the focus in the name.
    void an_empty_name_is_refused_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("Enter at once") << QString();
        QTest::newRow("blanks") << QStringLiteral(" 　 ");
    }
    void an_empty_name_is_refused() {
        QFETCH(QString, typed);
        WizardRecord record = sample_record();
        Screen screen = open_screen(record);
        if (!typed.isEmpty()) commit_input(screen.name, typed);
        QTest::keyClick(screen.dialog->focusWidget(), Qt::Key_Return);
        QCOMPARE(texts_of(boxes_->shown()),
                 QStringList{QStringLiteral("ファイル名を入力してください。")});
        QVERIFY(screen.dialog->isVisible());
        QCOMPARE(screen.dialog->focusWidget(), screen.name);
        QVERIFY(names_in(folder_->path()).empty());
        // The pass goes on: a name then writes the page.
        commit_input(screen.name, QStringLiteral("自己紹介"));
        QTest::keyClick(screen.name, Qt::Key_Return);
        QCOMPARE(screen.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(read_bytes(qpath(*folder_ / "自己紹介.html")), expected_page(record));
    }

    // A name taken asks first: いいえ keeps what is there byte for byte and goes
    // back to the name, はい replaces it. A dangling link is a name taken too.
    void a_name_taken_asks_before_replacing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("yes");
        QTest::newRow("a page, no") << QStringLiteral("page") << false;
        QTest::newRow("a page, yes") << QStringLiteral("page") << true;
        QTest::newRow("a dangling link, no") << QStringLiteral("link") << false;
    }
    void a_name_taken_asks_before_replacing() {
        QFETCH(QString, typed);
        QFETCH(bool, yes);
        write_file(*folder_ / "page.html", "earlier page");
        std::filesystem::create_symlink("gone.html", *folder_ / "link.html");
        if (yes) boxes_->answer_next(Answer::yes);
        WizardRecord record = sample_record();
        Screen screen = open_screen(record);
        QTest::keyClicks(screen.name, typed);
        QTest::keyClick(screen.name, Qt::Key_Return);

        QCOMPARE(boxes_->shown().size(), std::size_t{1});
        const Message& box = boxes_->shown().front();
        QCOMPARE(box.text, kReplaceQuestion);
        QCOMPARE(box.title, QString());
        QVERIFY(box.icon == Icon::none && box.buttons == Buttons::yes_no_default_no);
        QCOMPARE(box.owner, screen.dialog.get());
        if (yes) {
            QCOMPARE(screen.dialog->result(), int(QDialog::Accepted));
            QCOMPARE(read_bytes(qpath(*folder_ / "page.html")), expected_page(record));
            return;
        }
        QCOMPARE(read_bytes(qpath(*folder_ / "page.html")), QByteArray("earlier page"));
        QCOMPARE(names_in(folder_->path()), (std::set<std::string>{"link.html", "page.html"}));
        QVERIFY(screen.dialog->isVisible());
        QCOMPARE(screen.dialog->focusWidget(), screen.name);
        QCOMPARE(screen.name->selectedText(), typed);
    }

    // The real question has いいえ for its default, so Enter out of habit keeps
    // the earlier page.
    void enter_at_the_real_question_keeps_the_file() {
        boxes_.reset();
        write_file(*folder_ / "page.html", "earlier page");
        WizardRecord record = sample_record();
        Screen screen = open_screen(record);
        screen.name->setText(QStringLiteral("page"));
        QString text, default_button;
        ModalScript script;
        script.then("QMessageBox", [&](QDialog* box) {
            if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                text = label->text();
            }
            for (const QPushButton* button : box->findChildren<QPushButton*>()) {
                if (button->isDefault()) default_button = button->text();
            }
            QTest::keyClick(box, Qt::Key_Return);
        });
        script.run([&] { QTest::mouseClick(screen.confirm, Qt::LeftButton); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(text, kReplaceQuestion);
        QCOMPARE(default_button, QStringLiteral("いいえ"));
        QCOMPARE(read_bytes(qpath(*folder_ / "page.html")), QByteArray("earlier page"));
        QVERIFY(screen.dialog->isVisible());
    }

    // A page edited again offers its own name, and confirming it writes the
    // page back over itself in its own folder, whatever its extension, without
    // asking. A file of that name in the current folder is not touched.
    void an_edited_page_goes_back_over_itself_data() {
        QTest::addColumn<QString>("page_name");
        QTest::addColumn<QString>("offered");
        QTest::newRow(".html") << QStringLiteral("自己紹介.html") << QStringLiteral("自己紹介");
        QTest::newRow(".htm") << QStringLiteral("old.htm") << QStringLiteral("old");
        QTest::newRow("dots in the name") << QStringLiteral("v1.2.html") << QStringLiteral("v1.2");
        QTest::newRow("no name") << QStringLiteral(".html") << QString();
    }
    void an_edited_page_goes_back_over_itself() {
        QFETCH(QString, page_name);
        QFETCH(QString, offered);
        ScratchFolder pages;
        const std::filesystem::path page = pages / page_name.toStdString();
        write_file(page, "earlier page");
        write_file(*folder_ / page_name.toStdString(), "the current folder's");
        WizardRecord record = sample_record();
        Screen screen = open_screen(record, page);
        QCOMPARE(screen.name->text(), offered);
        QCOMPARE(screen.dialog->focusWidget(), screen.name);
        QTest::keyClick(screen.dialog.get(), Qt::Key_Return);

        QVERIFY(boxes_->shown().empty());
        QCOMPARE(screen.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(screen.dialog->written_path(), page);
        QCOMPARE(read_bytes(qpath(page)), expected_page(record));
        QCOMPARE(names_in(pages.path()), std::set<std::string>{page_name.toStdString()});
        QCOMPARE(read_bytes(qpath(*folder_ / page_name.toStdString())),
                 QByteArray("the current folder's"));
    }

    // Another name for an edited page is NAME.html in the page's folder, not
    // the current one, asked about when taken there; another way to the page
    // itself asks nothing.
    void other_names_go_into_the_edited_pages_folder_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");  // in the page's folder; empty: nothing
        QTest::newRow("a new name") << QStringLiteral("new") << QStringLiteral("new.html");
        QTest::newRow("a name taken there") << QStringLiteral("taken") << QString();
        QTest::newRow("the page by another way")
            << QStringLiteral("./page") << QStringLiteral("page.html");
    }
    void other_names_go_into_the_edited_pages_folder() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        ScratchFolder pages;
        write_file(pages / "page.html", "earlier page");
        write_file(pages / "taken.html", "taken");
        write_file(*folder_ / "new.html", "the current folder's");
        WizardRecord record = sample_record();
        Screen screen = open_screen(record, pages / "page.html");
        QTest::keyClick(screen.name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(screen.name, typed);  // over the offered name
        QTest::keyClick(screen.name, Qt::Key_Return);

        QCOMPARE(read_bytes(qpath(*folder_ / "new.html")), QByteArray("the current folder's"));
        if (written.isEmpty()) {
            QCOMPARE(boxes_->texts(), QStringList{kReplaceQuestion});
            QCOMPARE(read_bytes(qpath(pages / "page.html")), QByteArray("earlier page"));
            QCOMPARE(read_bytes(qpath(pages / "taken.html")), QByteArray("taken"));
            QCOMPARE(screen.name->selectedText(), typed);
            return;
        }
        QVERIFY(boxes_->shown().empty());
        QCOMPARE(screen.dialog->result(), int(QDialog::Accepted));
        const std::filesystem::path target = pages / written.toStdString();
        QCOMPARE(screen.dialog->written_path().lexically_normal(), target);
        QCOMPARE(read_bytes(qpath(target)), expected_page(record));
        QCOMPARE(read_bytes(qpath(pages / "taken.html")), QByteArray("taken"));
    }

    // A page whose name is wider than the box: the name is held in full, no
    // change makes it wider, and confirming writes the page back.
    void an_edited_page_wider_than_the_box() {
        ScratchFolder pages;
        const QString wide(60, QLatin1Char('w'));
        const std::filesystem::path page = pages / (wide + QStringLiteral(".html")).toStdString();
        write_file(page, "earlier page");
        WizardRecord record = sample_record();
        Screen screen = open_screen(record, page);
        QCOMPARE(screen.name->text(), wide);
        QVERIFY(screen.name->hasAcceptableInput());

        QTest::keyClick(screen.name, Qt::Key_End);
        QTest::keyClicks(screen.name, QStringLiteral("w"));
        QCOMPARE(screen.name->text(), wide);
        QTest::keyClick(screen.name, Qt::Key_Backspace);
        QCOMPARE(screen.name->text(), wide.chopped(1));
        QTest::keyClicks(screen.name, QStringLiteral("w"));
        QTest::keyClick(screen.name, Qt::Key_Return);

        QVERIFY(boxes_->shown().empty());
        QCOMPARE(screen.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(read_bytes(qpath(page)), expected_page(record));
        QCOMPARE(names_in(pages.path()), std::set<std::string>{page.filename().string()});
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
        boxes_->always_yes();  // replace the folder and the FIFO, if it could
        WizardRecord record = sample_record();
        Screen screen = open_screen(record);
        QTest::keyClicks(screen.name, typed);
        QTest::keyClick(screen.name, Qt::Key_Return);

        const std::vector<Message> reasons = but_the_question(boxes_->shown());
        QCOMPARE(reasons.size(), std::size_t{1});
        const Message& box = reasons.front();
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
        boxes_->always_yes();  // for the names taken
        WizardRecord record = sample_record();
        Screen screen = open_screen(record);
        screen.name->setText(name);  // past the box's width check, for the long name
        {
            std::optional<FileSizeLimit> disk_full;
            if (name == QLatin1String("full")) disk_full.emplace(64);
            QTest::mouseClick(screen.confirm, Qt::LeftButton);
        }
        QCOMPARE(texts_of(but_the_question(boxes_->shown())),
                 QStringList{heading + QLatin1Char('\n') + reason});
    }

    void a_failed_write_keeps_the_screen_and_the_earlier_page() {
        WizardRecord record = sample_record();
        const QString earlier = qpath(*folder_ / "page.html");
        write_file(*folder_ / "page.html", "earlier page");

        boxes_->always_yes();  // replace the earlier page
        Screen screen = open_screen(record);
        screen.name->setText(QStringLiteral("page"));
        {
            FileSizeLimit disk_full(64);
            QTest::mouseClick(screen.confirm, Qt::LeftButton);
        }
        QCOMPARE(boxes_->shown().size(), std::size_t{2});
        QCOMPARE(boxes_->shown().front().text, kReplaceQuestion);
        const Message& box = boxes_->shown().back();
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
