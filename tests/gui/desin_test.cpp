// The design selection screen: the design list, the preview and credit links,
// confirming a design, and the quit question.

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <memory>

#include "screens/desin.h"
#include "screens/hreftext.h"
#include "screens/previews.h"
#include "wizard_harness.h"
#include "writer/designs.h"
#include "writer/page_writer.h"

using namespace mirevo;
using namespace mirevo::test;
using screens::control_name;
using screens::desin;
using screens::hreftext;
namespace desin_ids = screens::desin_ids;

namespace {

QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

struct Screen {
    std::unique_ptr<desin> dialog;
    QComboBox* list;
    QPushButton* decide;

    hreftext* link(int id) const { return dialog->findChild<hreftext*>(control_name(id)); }
};

Screen open_screen(WizardRecord& record) {
    Screen screen{std::make_unique<desin>(record), nullptr, nullptr};
    screen.list = screen.dialog->findChild<QComboBox*>(control_name(desin_ids::design_list));
    screen.decide = screen.dialog->findChild<QPushButton*>(control_name(screens::ok));
    screen.dialog->show();
    // The preview pages are written once the screen has shown.
    if (!QTest::qWaitFor([&] { return screen.dialog->previews_ready(); })) {
        qFatal("the previews were never written");
    }
    return screen;
}

}  // namespace

class DesinTest final : public QObject {
    Q_OBJECT

private slots:
    void init() { boxes_ = std::make_unique<Boxes>(); }
    void cleanup() { boxes_.reset(); }

    void opens_with_the_twelve_designs_and_nothing_chosen() {
        WizardRecord record;
        Screen screen = open_screen(record);
        QCOMPARE(screen.list->count(), 12);
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(screen.list->itemText(i).toStdString(), writer::designs()[i].name);
        }
        QCOMPARE(screen.list->currentIndex(), -1);
        QCOMPARE(screen.list->accessibleName(), QStringLiteral("デザイン"));
        QCOMPARE(screen.list->currentText(), QString());
        QVERIFY(screen.decide->isDefault());
        QVERIFY(screen.dialog->findChild<QPushButton*>(control_name(screens::cancel))->isHidden());
    }

    void deciding_without_a_design_says_so() {
        WizardRecord record;
        record.design.assign("left over");
        Screen screen = open_screen(record);
        QTest::keyClick(screen.dialog.get(), Qt::Key_Return);
        QCOMPARE(boxes_->texts(), QStringList{QStringLiteral("選択されていません")});
        const Message& box = boxes_->shown().front();
        QVERIFY(box.title.isEmpty() && box.icon == Icon::none && box.buttons == Buttons::ok);
        QVERIFY(record.design.empty());
        QVERIFY(screen.dialog->isVisible());
    }

    // Keyboard alone: Tab to the list, arrow down to the tenth design, Enter.
    void deciding_stores_the_design_bytes() {
        WizardRecord record;
        Screen screen = open_screen(record);
        QCOMPARE(screen.dialog->focusWidget(), screen.decide);
        QTest::keyClick(screen.decide, Qt::Key_Tab);
        QCOMPARE(screen.dialog->focusWidget(), screen.list);
        for (int i = 0; i < 10; ++i) QTest::keyClick(screen.list, Qt::Key_Down);
        QCOMPARE(screen.list->currentText(), QStringLiteral("テンプレ4(緑版)"));
        QTest::keyClick(screen.list, Qt::Key_Return);

        const std::string expected =
            "\x83\x65\x83\x93\x83\x76\x83\x8c"
            "4(\x97\xce\x94\xc5)";
        QCOMPARE(std::string(record.design.view()), expected);
        QCOMPARE(record.design.view().size(), std::size_t{15});
        QCOMPARE(screen.dialog->result(), int(QDialog::Accepted));
        QVERIFY(boxes_->shown().empty());
    }

    // Each label, clicked on the real screen, hands the desktop the user's own
    // page in its design, through the opener's rules; the record stays as it is.
    void previews_show_the_users_own_page() {
        WizardRecord record;
        record.set_name = test::sjis("大学生に100の質問");
        record.provider_name.assign(test::sjis("提供サイト\n"));
        for (int i = 1; i <= 3; ++i)
            record.questions[i].assign(test::sjis("00" + std::to_string(i) + ".質問"));
        record.answers[1].assign(test::sjis("私の答え"));
        record.answers[3].assign(test::sjis("三つ目の答え"));
        const auto before = std::make_unique<WizardRecord>(record);
        Links links;
        Screen screen = open_screen(record);
        for (int i = 0; i < writer::kDesignCount; ++i) {
            hreftext* link = screen.link(desin_ids::first_preview + i);
            QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
            QCOMPARE(links.opened().size(), i + 1);
            const QString opened = links.opened().back().toLocalFile();
            auto shown = std::make_unique<WizardRecord>(record);
            shown->design.assign(writer::design_name_sjis(i));
            QCOMPARE(read_file(opened.toStdString()), writer::render_page(*shown));
            // The folder is the user's alone.
            const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup |
                                              QFile::ExeGroup | QFile::ReadOther |
                                              QFile::WriteOther | QFile::ExeOther;
            QCOMPARE(QFileInfo(QFileInfo(opened).path()).permissions() & others,
                     QFile::Permissions());
        }
        const QString grey_template = links.opened().at(8).toLocalFile();  // テンプレ3(灰版)
        QVERIFY(read_file(grey_template.toStdString()).find(test::sjis("三つ目の答え")) !=
                std::string::npos);
        QVERIFY(*before == record);
        QCOMPARE(screen.list->currentIndex(), -1);
    }

    // Where the own pages cannot be written, each label, clicked on the real
    // screen, hands the desktop the existing sample page of its design.
    void preview_links_open_the_samples_without_own_pages() {
        ScratchFolder data;
        const QString folder = qpath(data / "mirevo/tem_mat");
        QVERIFY(QDir().mkpath(folder));
        for (const writer::Design& design : writer::designs()) {
            write_file(data / "mirevo/tem_mat" / design.preview_file, "<HTML></HTML>");
        }
        const QString real_folder = QFileInfo(folder).canonicalFilePath();
        EnvironmentVariable data_home("XDG_DATA_HOME", data.path().string());
        Links links;
        WizardRecord record;
        Screen screen = [&] {
            const FileSizeLimit disk_full(64);  // no own page can be written
            return open_screen(record);
        }();
        for (int i = 0; i < 12; ++i) {
            const writer::Design& design = writer::designs()[i];
            hreftext* link = screen.link(desin_ids::first_preview + i);
            QCOMPARE(link->text().toStdString(), design.label);
            QCOMPARE(link->toolTip(), link->text());
            QCOMPARE(link->accessibleName().toStdString(),
                     std::string(design.name) + "のプレビュー");
            QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
            QCOMPARE(links.opened().size(), i + 1);
            QCOMPARE(links.opened().back(),
                     QUrl::fromLocalFile(real_folder + u'/' + from_utf8(design.preview_file)));
        }
        QVERIFY(screen.dialog->isVisible());
        QVERIFY(record.design.empty());
    }

    // Without the preview pages a click opens nothing rather than a dead address.
    void a_missing_preview_page_opens_nothing() {
        ScratchFolder data;
        std::filesystem::create_directories(data / "mirevo/tem_mat");
        EnvironmentVariable data_home("XDG_DATA_HOME", data.path().string());
        Links links;
        WizardRecord record;
        Screen screen = [&] {
            const FileSizeLimit disk_full(64);
            return open_screen(record);
        }();
        QTest::mouseClick(screen.link(desin_ids::first_preview), Qt::LeftButton, {},
                          screen.link(desin_ids::first_preview)->rect().center());
        QVERIFY(links.opened().isEmpty());
    }

    // The credited site's address is a build setting, empty by default: the
    // credit then reads as plain text and opens nothing.
    void credit_names_the_template_site() {
        Links links;
        WizardRecord record;
        Screen screen = open_screen(record);
        hreftext* credit = screen.link(desin_ids::credit);
        QCOMPARE(credit->text(), QStringLiteral("ルミナ"));
        QCOMPARE(credit->toolTip(), QStringLiteral("ルミナ"));
        const QByteArray address = desin::credit_address();
        QCOMPARE(credit->leads_somewhere(), !address.isEmpty());
        QCOMPARE(credit->font().underline(), !address.isEmpty());
        QTest::mouseClick(credit, Qt::LeftButton, {}, credit->rect().center());
        QCOMPARE(links.opened(), address.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(address)});
    }

    void preview_folder_is_the_first_that_exists() {
        ScratchFolder folder;
        const QString beside = qpath(folder / "bin/tem_mat");
        const QString installed = qpath(folder / "share/mirevo/tem_mat");
        QCOMPARE(screens::previews::find_folder({beside, installed}), beside);
        QDir().mkpath(installed);
        QCOMPARE(screens::previews::find_folder({beside, installed}), installed);
        QDir().mkpath(beside);
        QCOMPARE(screens::previews::find_folder({beside, installed}), beside);
    }

    // Spaces and Japanese folder names give proper, encoded file URLs.
    void preview_addresses_are_file_urls() {
        const QString folder = QStringLiteral("/home/user/マイ ツール/tem_mat");
        const QByteArray address = screens::previews::address(folder, "2-3.htm");
        QVERIFY(address.startsWith("file:///home/user/"));
        QVERIFY(!address.contains(' '));
        QCOMPARE(QUrl::fromEncoded(address).toLocalFile(), folder + QStringLiteral("/2-3.htm"));
    }

private:
    std::unique_ptr<Boxes> boxes_;
};

QTEST_MAIN(DesinTest)
#include "desin_test.moc"
