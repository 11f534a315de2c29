// The design selection screen: the design list, the preview and credit links,
// the choice of the page's edition, confirming a design, and the quit question.

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <memory>

#include "screens/desin.h"
#include "widgets/hreftext.h"
#include "widgets/previews.h"
#include "wizard_harness.h"
#include "writer/designs.h"
#include "writer/modern/page_edition.h"
#include "writer/page_render.h"

using namespace mirevo;
using namespace mirevo::test;
using screens::desin;
using widgets::control_name;
using widgets::hreftext;
namespace desin_ids = screens::desin_ids;

namespace {

QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

struct Screen {
    std::unique_ptr<desin> dialog;
    QComboBox* list;
    QPushButton* decide;
    QRadioButton* modern;
    QRadioButton* classic;
    QCheckBox* noindex;
    QCheckBox* skip_empty;

    hreftext* link(int id) const { return dialog->findChild<hreftext*>(control_name(id)); }
};

template <class Widget>
Widget* find(const QDialog& dialog, int id) {
    auto* widget = dialog.findChild<Widget*>(control_name(id));
    if (!widget) qFatal("control %d is missing", id);
    return widget;
}

// Tab from the edition (or its box) passes the twelve previews in reading order.
void tab_through_the_previews(const Screen& screen) {
    QTest::keyClick(screen.dialog->focusWidget(), Qt::Key_Tab);
    for (int i = 0; i < writer::kDesignCount; ++i) {
        QCOMPARE(screen.dialog->focusWidget(), screen.link(desin_ids::first_preview + i));
        QTest::keyClick(screen.dialog->focusWidget(), Qt::Key_Tab);
    }
}

// The screen over `record`, shown; unless `wait` is false, once its previews
// are written.
Screen open_screen(WizardRecord& record, bool wait = true) {
    auto dialog = std::make_unique<desin>(record);
    Screen screen{nullptr,
                  find<QComboBox>(*dialog, desin_ids::design_list),
                  find<QPushButton>(*dialog, widgets::ok),
                  find<QRadioButton>(*dialog, desin_ids::modern_edition),
                  find<QRadioButton>(*dialog, desin_ids::classic_edition),
                  find<QCheckBox>(*dialog, desin_ids::noindex),
                  find<QCheckBox>(*dialog, desin_ids::skip_empty)};
    screen.dialog = std::move(dialog);
    screen.dialog->show();
    // The preview pages are written once the screen has shown.
    if (wait && !QTest::qWaitFor([&] { return screen.dialog->previews_ready(); })) {
        qFatal("the previews were never written");
    }
    return screen;
}

void click_on(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// A record with a few questions and answers, as the previews show it.
std::unique_ptr<WizardRecord> answered_record() {
    auto record = std::make_unique<WizardRecord>();
    record->set_name = test::sjis("大学生に100の質問");
    record->provider_name.assign(test::sjis("提供サイト\n"));
    for (int i = 1; i <= 3; ++i)
        record->questions[i].assign(test::sjis("00" + std::to_string(i) + ".質問"));
    record->answers[1].assign(test::sjis("私の答え"));
    record->answers[3].assign(test::sjis("三つ目の答え <b>&"));
    return record;
}

// Each own preview page holds `record`'s page in its design, in `edition`
// with `noindex`; the links lead to them under the preview file names.
void check_previews(const Screen& screen, const WizardRecord& record, Edition edition,
                    bool noindex) {
    const QString own = widgets::previews::own_folder();
    QVERIFY(!own.isEmpty());
    for (int i = 0; i < writer::kDesignCount; ++i) {
        const writer::Design& design = writer::designs()[i];
        const QString page = QDir(own).filePath(from_utf8(design.preview_file));
        QCOMPARE(screen.link(desin_ids::first_preview + i)->url(),
                 QUrl::fromLocalFile(page).toEncoded());
        auto shown = std::make_unique<WizardRecord>(record);
        shown->design.assign(writer::design_name_sjis(i));
        shown->edition = edition;
        shown->noindex = noindex;
        QCOMPARE(read_file(page.toStdString()),
                 *writer::render_edition(*shown, edition, writer::PageEncoding::shift_jis));
    }
}

}  // namespace

Q_DECLARE_METATYPE(mirevo::Edition)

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
        QVERIFY(screen.dialog->findChild<QPushButton*>(control_name(widgets::cancel))->isHidden());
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

    // The screen opens at the record's edition; "検索エンジンに載せない" is off
    // and cannot be ticked with the classic page.
    void opens_at_the_records_edition_data() {
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<bool>("noindex");
        QTest::newRow("classic") << Edition::classic << false;
        QTest::newRow("modern") << Edition::modern << false;
        QTest::newRow("modern, not indexed") << Edition::modern << true;
    }
    void opens_at_the_records_edition() {
        QFETCH(Edition, edition);
        QFETCH(bool, noindex);
        WizardRecord record;
        record.edition = edition;
        record.noindex = noindex;
        Screen screen = open_screen(record);
        QCOMPARE(screen.modern->isChecked(), edition == Edition::modern);
        QCOMPARE(screen.classic->isChecked(), edition == Edition::classic);
        QCOMPARE(screen.noindex->isEnabled(), edition == Edition::modern);
        QCOMPARE(screen.noindex->isChecked(), noindex);
        QCOMPARE(screen.modern->text(), QStringLiteral("今のWeb向け（UTF-8・スマホ対応）"));
        QCOMPARE(screen.classic->text(), QStringLiteral("当時のまま（Shift_JIS）"));
        QCOMPARE(screen.noindex->text(), QStringLiteral("検索エンジンに載せない"));
        QCOMPARE(screen.skip_empty->text(), QStringLiteral("答えていない質問は載せない"));
        QCOMPARE(screen.skip_empty->isEnabled(), edition == Edition::modern);
    }

    // "決定" stores the edition with the design; the box counts for the modern
    // page only, and comes back as it was when the modern page is chosen again.
    void deciding_stores_the_edition_data() {
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<bool>("noindex");
        QTest::addColumn<bool>("skip_empty");
        QTest::newRow("as opened") << "" << Edition::classic << false << false;
        QTest::newRow("modern") << "modern" << Edition::modern << false << false;
        QTest::newRow("modern, not indexed") << "modern box" << Edition::modern << true << false;
        QTest::newRow("box on, then classic")
            << "modern box skip classic" << Edition::classic << false << false;
        QTest::newRow("box on, classic, modern again")
            << "modern box classic modern" << Edition::modern << true << false;
        QTest::newRow("box on and off") << "modern box box" << Edition::modern << false << false;
        QTest::newRow("unanswered left out, classic, modern again")
            << "modern skip classic modern" << Edition::modern << false << true;
    }
    void deciding_stores_the_edition() {
        QFETCH(QString, clicks);
        QFETCH(Edition, edition);
        QFETCH(bool, noindex);
        QFETCH(bool, skip_empty);
        WizardRecord record;
        Screen screen = open_screen(record);
        screen.list->setCurrentIndex(4);
        for (const QString& what : clicks.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (what == QLatin1String("modern")) click_on(screen.modern);
            if (what == QLatin1String("classic")) click_on(screen.classic);
            if (what == QLatin1String("box")) click_on(screen.noindex);
            if (what == QLatin1String("skip")) click_on(screen.skip_empty);
            for (QCheckBox* box : {screen.noindex, screen.skip_empty}) {
                QCOMPARE(box->isEnabled(), screen.modern->isChecked());
                if (screen.classic->isChecked()) QVERIFY(!box->isChecked());
            }
        }
        QCOMPARE(screen.noindex->isChecked(), noindex);
        // Nothing is stored before "決定".
        QCOMPARE(record.edition, Edition::classic);
        QVERIFY(!record.noindex);
        click_on(screen.decide);
        QCOMPARE(screen.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(std::string(record.design.view()), writer::design_name_sjis(4));
        QCOMPARE(record.edition, edition);
        QCOMPARE(record.noindex, noindex);
        QCOMPARE(record.skip_empty, skip_empty);
    }

    // Keyboard alone: Tab goes 決定 → list → the chosen edition → the two boxes
    // and the page's name → the twelve previews → 決定, the arrow keys move between the editions
    // and choose, Space ticks the box, Enter decides. With the classic page Tab passes the boxes
    // by.
    void the_keyboard_reaches_every_choice() {
        WizardRecord record;
        Screen screen = open_screen(record);
        QCOMPARE(screen.dialog->focusWidget(), screen.decide);
        QTest::keyClick(screen.decide, Qt::Key_Tab);
        QCOMPARE(screen.dialog->focusWidget(), screen.list);
        QTest::keyClick(screen.list, Qt::Key_Down);
        QTest::keyClick(screen.list, Qt::Key_Tab);
        QCOMPARE(screen.dialog->focusWidget(), screen.classic);
        tab_through_the_previews(screen);
        QCOMPARE(screen.dialog->focusWidget(), screen.decide);

        QTest::keyClick(screen.decide, Qt::Key_Tab);
        QTest::keyClick(screen.list, Qt::Key_Tab);
        QCOMPARE(screen.dialog->focusWidget(), screen.classic);
        QTest::keyClick(screen.classic, Qt::Key_Up);
        QCOMPARE(screen.dialog->focusWidget(), screen.modern);
        QVERIFY(screen.modern->isChecked());
        QTest::keyClick(screen.modern, Qt::Key_Tab);
        QCOMPARE(screen.dialog->focusWidget(), screen.noindex);
        QTest::keyClick(screen.noindex, Qt::Key_Space);
        QVERIFY(screen.noindex->isChecked());
        // Then the other box and the page's name, its line and its address.
        const int after_noindex[] = {desin_ids::skip_empty, desin_ids::owner_name,
                                     desin_ids::owner_bio, desin_ids::page_url};
        for (const int id : after_noindex) {
            QTest::keyClick(screen.dialog->focusWidget(), Qt::Key_Tab);
            QCOMPARE(screen.dialog->focusWidget()->objectName(), widgets::control_name(id));
        }
        tab_through_the_previews(screen);
        QCOMPARE(screen.dialog->focusWidget(), screen.decide);
        // Shift+Tab from 決定 goes back the same way, into the chosen edition.
        QTest::keyClick(screen.decide, Qt::Key_Backtab);
        QCOMPARE(screen.dialog->focusWidget(), screen.link(desin_ids::first_preview + 11));
        for (int i = 0; i < writer::kDesignCount; ++i)
            QTest::keyClick(screen.dialog->focusWidget(), Qt::Key_Backtab);
        for (int i = 3; i >= 0; --i) {
            QCOMPARE(screen.dialog->focusWidget()->objectName(),
                     widgets::control_name(after_noindex[i]));
            QTest::keyClick(screen.dialog->focusWidget(), Qt::Key_Backtab);
        }
        QCOMPARE(screen.dialog->focusWidget(), screen.noindex);
        QTest::keyClick(screen.noindex, Qt::Key_Backtab);
        QCOMPARE(screen.dialog->focusWidget(), screen.modern);
        QTest::keyClick(screen.modern, Qt::Key_Down);
        QVERIFY(screen.classic->isChecked());
        QTest::keyClick(screen.classic, Qt::Key_Up);
        QVERIFY(screen.modern->isChecked() && screen.noindex->isChecked());

        QTest::keyClick(screen.modern, Qt::Key_Return);
        QCOMPARE(screen.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(std::string(record.design.view()), writer::design_name_sjis(0));
        QCOMPARE(record.edition, Edition::modern);
        QVERIFY(record.noindex);
    }

    // A preview reached with Tab opens with Enter or Space, as a click does;
    // the screen stays.
    void a_preview_opens_from_the_keyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void a_preview_opens_from_the_keyboard() {
        QFETCH(int, key);
        WizardRecord record;
        Links links;
        Screen screen = open_screen(record);
        QTest::keyClick(screen.decide, Qt::Key_Backtab);  // 決定 → the last preview
        QTest::keyClick(screen.dialog->focusWidget(), Qt::Key_Backtab);
        hreftext* link = screen.link(desin_ids::first_preview + 10);
        QCOMPARE(screen.dialog->focusWidget(), link);
        QTest::keyClick(link, Qt::Key(key));
        QCOMPARE(links.opened().size(), 1);
        const std::string_view file = writer::designs()[10].preview_file;
        QVERIFY(links.opened().front().toLocalFile().endsWith(
            QString::fromUtf8(file.data(), qsizetype(file.size()))));
        QVERIFY(screen.dialog->isVisible());
        QCOMPARE(screen.dialog->result(), 0);
    }

    // Assistive technology hears what each choice is, and the group it is in.
    void the_choices_are_named() {
        WizardRecord record;
        Screen screen = open_screen(record);
        for (QWidget* choice :
             std::initializer_list<QWidget*>{screen.modern, screen.classic, screen.noindex}) {
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(choice);
            QVERIFY(read);
            QCOMPARE(read->text(QAccessible::Name), qobject_cast<QAbstractButton*>(choice)->text());
        }
        auto* group = screen.dialog->findChild<QGroupBox*>();
        QVERIFY(group);
        QCOMPARE(group->title(), QStringLiteral("ページの形式"));
        // The choices lie inside the group's frame, beside the design list.
        for (QWidget* choice :
             std::initializer_list<QWidget*>{screen.modern, screen.classic, screen.noindex}) {
            QVERIFY(group->geometry().contains(choice->geometry()));
        }
        QVERIFY(group->geometry().left() > screen.list->geometry().right());
        QVERIFY2(clipped_labels(screen.dialog.get()).isEmpty(),
                 qPrintable(clipped_labels(screen.dialog.get()).join(QStringLiteral(", "))));
    }

    // The previews show the page in the chosen edition: each change of the
    // edition or of the box writes them again under the same names, also a
    // change while they are still being written.
    void previews_follow_the_edition() {
        const std::unique_ptr<WizardRecord> record = answered_record();
        const auto before = std::make_unique<WizardRecord>(*record);
        Screen screen = open_screen(*record, false);
        click_on(screen.modern);  // at once, while the first pages are written
        QTRY_VERIFY(screen.dialog->previews_ready());
        check_previews(screen, *record, Edition::modern, false);

        click_on(screen.noindex);
        QVERIFY(!screen.dialog->previews_ready());
        QTRY_VERIFY(screen.dialog->previews_ready());
        check_previews(screen, *record, Edition::modern, true);

        click_on(screen.classic);
        QVERIFY(!screen.dialog->previews_ready());
        QTRY_VERIFY(screen.dialog->previews_ready());
        check_previews(screen, *record, Edition::classic, false);
        QVERIFY(*before == *record);
    }

    // A modern preview opened from its link is the modern page.
    void a_modern_preview_opens_the_modern_page() {
        const std::unique_ptr<WizardRecord> record = answered_record();
        record->edition = Edition::modern;
        Links links;
        Screen screen = open_screen(*record);
        click_on(screen.link(desin_ids::first_preview + 8));  // テンプレ3(灰版)
        QCOMPARE(links.opened().size(), 1);
        const std::string page = read_file(links.opened().front().toLocalFile().toStdString());
        QVERIFY(QByteArray::fromStdString(page).startsWith("\xEF\xBB\xBF<!DOCTYPE html>"));
    }

    void preview_folder_is_the_first_that_exists() {
        ScratchFolder folder;
        const QString beside = qpath(folder / "bin/tem_mat");
        const QString installed = qpath(folder / "share/mirevo/tem_mat");
        QCOMPARE(widgets::previews::find_folder({beside, installed}), beside);
        QDir().mkpath(installed);
        QCOMPARE(widgets::previews::find_folder({beside, installed}), installed);
        QDir().mkpath(beside);
        QCOMPARE(widgets::previews::find_folder({beside, installed}), beside);
    }

    // Spaces and Japanese folder names give proper, encoded file URLs.
    void preview_addresses_are_file_urls() {
        const QString folder = QStringLiteral("/home/user/マイ ツール/tem_mat");
        const QByteArray address = widgets::previews::address(folder, "2-3.htm");
        QVERIFY(address.startsWith("file:///home/user/"));
        QVERIFY(!address.contains(' '));
        QCOMPARE(QUrl::fromEncoded(address).toLocalFile(), folder + QStringLiteral("/2-3.htm"));
    }

private:
    std::unique_ptr<Boxes> boxes_;
};

QTEST_MAIN(DesinTest)
#include "desin_test.moc"
