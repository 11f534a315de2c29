// The design selection screen: the design list, the preview and credit links,
// confirming a design, and the quit question.

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <memory>

#include "screens/desin.h"
#include "screens/hreftext.h"
#include "screens/previews.h"
#include "wizard_harness.h"
#include "writer/designs.h"

using namespace mirevo;
using namespace mirevo::test;
using screens::desin;
using screens::hreftext;

namespace {

struct Screen {
    std::unique_ptr<desin> dialog;
    QComboBox* list;
    QPushButton* decide;

    hreftext* link(int id) const { return dialog->findChild<hreftext*>(screens::control_name(id)); }
};

Screen open_screen(WizardRecord& record) {
    Screen screen{std::make_unique<desin>(record), nullptr, nullptr};
    screen.list = screen.dialog->findChild<QComboBox*>(QStringLiteral("ctl1000"));
    screen.decide = screen.dialog->findChild<QPushButton*>(QStringLiteral("ctl1"));
    screen.dialog->show();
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
        QCOMPARE(screen.list->currentText(), QString());
        QVERIFY(screen.decide->isDefault());
        QVERIFY(screen.dialog->findChild<QPushButton*>(QStringLiteral("ctl2"))->isHidden());
        QVERIFY2(clipped_labels(screen.dialog.get()).isEmpty(),
                 qPrintable(clipped_labels(screen.dialog.get()).join(", ")));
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

    void preview_links_open_their_pages() {
        Links links;
        WizardRecord record;
        Screen screen = open_screen(record);
        for (int i = 0; i < 12; ++i) {
            const writer::Design& design = writer::designs()[i];
            hreftext* link = screen.link(1013 + i);
            QCOMPARE(link->text().toStdString(), design.label);
            QCOMPARE(link->toolTip(), link->text());
            QCOMPARE(link->accessibleName().toStdString(),
                     std::string(design.name) + "のプレビュー");
            const QUrl address = QUrl::fromEncoded(link->url());
            QVERIFY(address.isLocalFile());
            QVERIFY(address.toLocalFile().endsWith(QStringLiteral("/tem_mat/") +
                                                   QString::fromUtf8(design.preview_file.data())));
        }
        const QPoint middle = screen.link(1022)->rect().center();
        QTest::mouseClick(screen.link(1022), Qt::LeftButton, {}, middle);
        QCOMPARE(links.opened().size(), 1);
        QVERIFY(links.opened().front().startsWith("file://"));
        QVERIFY(links.opened().front().endsWith("/tem_mat/4-1.htm"));
        QVERIFY(screen.dialog->isVisible());
    }

    void credit_link_names_the_template_site() {
        Links links;
        WizardRecord record;
        Screen screen = open_screen(record);
        hreftext* credit = screen.link(1025);
        QCOMPARE(credit->text(), QStringLiteral("ルミナ"));
        QCOMPARE(credit->toolTip(), QStringLiteral("ルミナ"));
        QTest::mouseClick(credit, Qt::LeftButton, {}, credit->rect().center());
        QCOMPARE(links.opened(), QList<QByteArray>{QByteArray(screens::kCreditSiteAddress)});
        QVERIFY(links.opened().front().startsWith("https://"));
    }

    void preview_folder_is_the_first_that_exists() {
        TempFolder folder;
        const QString beside = folder.file(QStringLiteral("bin/tem_mat"));
        const QString installed = folder.file(QStringLiteral("share/mirevo/tem_mat"));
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

    void cancel_asks_first_data() { add_quit_rows(); }
    void cancel_asks_first() {
        QFETCH(bool, escape);
        QFETCH(bool, yes);
        WizardRecord record;
        Screen screen = open_screen(record);
        screen.list->setCurrentIndex(4);
        boxes_->answer_next(yes ? Answer::yes : Answer::no);
        if (escape) {
            QTest::keyClick(screen.dialog.get(), Qt::Key_Escape);
        } else {
            screen.dialog->close();
        }
        QCOMPARE(boxes_->shown().size(), std::size_t{1});
        QCOMPARE(boxes_->shown().front().text, kQuitQuestion);
        QCOMPARE(boxes_->shown().front().title, kQuitTitle);
        QVERIFY(boxes_->shown().front().buttons == Buttons::yes_no);
        QCOMPARE(screen.dialog->isVisible(), !yes);
        if (yes) QCOMPARE(screen.dialog->result(), int(QDialog::Rejected));
        QCOMPARE(screen.list->currentIndex(), 4);
        QVERIFY(record.design.empty());
    }

private:
    std::unique_ptr<Boxes> boxes_;
};

QTEST_MAIN(DesinTest)
#include "desin_test.moc"
