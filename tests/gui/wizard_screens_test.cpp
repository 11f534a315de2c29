// Every screen of the wizard, opened as a pass shows it, renders with its
// texts uncut. With MIREVO_SCREENSHOTS set to a folder, each screen is also
// saved there as <screen>.png (docs/screens/capture.sh runs this under Xvfb).

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/app.h"
#include "screens/answer.h"
#include "screens/desin.h"
#include "screens/filemirevo.h"
#include "screens/last.h"
#include "screens/resume_list.h"
#include "screens/select.h"
#include "screens/share.h"
#include "screens/start.h"
#include "screens/war.h"
#include "widgets/message_box.h"
#include "wizard_harness.h"
#include "writer/designs.h"

using namespace mirevo;
using namespace mirevo::test;
using widgets::control_name;
namespace answer_ids = screens::answer_ids;
namespace desin_ids = screens::desin_ids;
namespace filemirevo_ids = screens::filemirevo_ids;
namespace select_ids = screens::select_ids;

namespace {

// This matches the title written in initTestCase, which the select screen is expected to list.
const QString kTitle = QStringLiteral("大学生に100の質問");

// The list is provider, address, then 100 numbered questions. The raw string keeps a
// backslash-r-backslash-n escape in question 1, so the sample includes a written line break.
QStringList sample_lines() {
    QStringList lines{QStringLiteral("質問提供サイト"),
                      QStringLiteral("https://provider.example/")};
    lines << QStringLiteral(R"(001.お名前を教えてください。\r\nニックネームでも構いません。)");
    for (int i = 2; i <= 100; ++i) {
        // Numbers are padded to three digits; for example, i = 2 gives "002.質問その2".
        lines << QStringLiteral("%1.質問その%2").arg(i, 3, 10, QLatin1Char('0')).arg(i);
    }
    return lines;
}

// "family size[ bold]" of a screen's font.
QString font_of(const QWidget& screen) {
    const QFont font = screen.font();
    // families().value(0) yields an empty string rather than failing when no family is set. The
    // template fonts are compared as text such as "MS UI Gothic 9 bold".
    return QStringLiteral("%1 %2%3")
        .arg(font.families().value(0))
        .arg(font.pointSize())
        .arg(font.bold() ? QStringLiteral(" bold") : QString());
}

// The texts of the buttons, group boxes and static texts a screen shows, in
// the order of its controls.
QStringList shown_texts(const QWidget& screen) {
    QStringList texts;
    // The expected lists follow the order in which findChildren returns the descendants.
    for (const QWidget* control : screen.findChildren<QWidget*>()) {
        // isHidden() reflects an explicit hide, so it gives the same answer before the screen is
        // shown.
        if (control->isHidden()) continue;
        QString text;
        if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            text = button->text();
        // A control matches at most one of these three kinds, so no cast overwrites another's
        // text.
        if (const auto* label = qobject_cast<const QLabel*>(control)) text = label->text();
        if (const auto* group = qobject_cast<const QGroupBox*>(control)) text = group->title();
        // Zero-width spaces are dropped so that the expected texts need not mark where a long path
        // may wrap.
        text.remove(QChar(0x200B));  // where a long path may wrap
        if (!text.isEmpty()) texts << text;
    }
    return texts;
}

// What the user has typed or chosen on a screen that holds the pass's work.
QString work_on(const QDialog& screen) {
    // The first of the three work controls found is returned. A screen with none returns an empty
    // string, which then compares equal to itself.
    if (const auto* edit =
            screen.findChild<QPlainTextEdit*>(control_name(answer_ids::answer_edit))) {
        return edit->toPlainText();
    }
    if (const auto* list = screen.findChild<QComboBox*>(control_name(desin_ids::design_list))) {
        return list->currentText();
    }
    if (const auto* name = screen.findChild<QLineEdit*>(control_name(filemirevo_ids::name_edit))) {
        return name->text();
    }
    return {};
}

}  // namespace

class WizardScreensTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // One scratch folder and one set file serve the whole class, and record_ is shared by
        // every open() call, so no test may leave it changed.
        folder_ = std::make_unique<ScratchFolder>(true);
        write_set(kTitle, sample_lines());
        record_.set_name = sjis_of(kTitle);
    }
    // Resetting the pointer removes the scratch folder after the last test.
    void cleanupTestCase() { folder_.reset(); }

    void every_screen_renders_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"start", "select", "war", "answer", "desin", "filemirevo", "last",
                                 "resume_list", "share"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }
    void every_screen_renders() {
        QFETCH(QString, name);
        Boxes boxes;
        // open() builds the screen with sample contents. It returns null for an unknown name or a
        // failed load.
        std::unique_ptr<QDialog> screen = open(name);
        QVERIFY(screen);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        // A box raised while the screen was being built or shown fails the row and lists every
        // text joined with '|'.
        QVERIFY2(boxes.shown().empty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
        // Sizes are read after the screen is exposed, when the layouts have given each control its
        // size.
        QVERIFY2(clipped_labels(screen.get()).isEmpty(),
                 qPrintable(clipped_labels(screen.get()).join(QStringLiteral(", "))));

        const QPixmap picture = screen->grab();
        QVERIFY(!picture.isNull());
        // Pictures are saved only when the variable names a folder; otherwise the grab only has to
        // succeed.
        const QString folder = qEnvironmentVariable("MIREVO_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QVERIFY(picture.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
        }
    }

    // Each screen's caption, font and the texts it shows, as its template gives them.
    void every_screen_shows_its_template_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("font");
        QTest::addColumn<QStringList>("texts");
        // Every screen in these rows except start shares this sub-window caption.
        const QString sub = QStringLiteral("MirevoクリエイターVer2[サブWindow]");
        QTest::newRow("start") << "start" << QStringLiteral("MirevoクリエイターVer2[メインWindow]")
                               << "MS UI Gothic 9"
                               << QStringList{
                                      "作成開始",
                                      "作成",
                                      "開く…",
                                      "終了",
                                      QString::fromUtf8(screens::start::kCredit),
                                      "このダイアログの指示に従って、自分の自己紹介を作ろう!!",
                                      "HTML出力されるので、ホームページに使用できます。"};
        QTest::newRow("select") << "select" << sub << "MS Shell Dlg 8"
                                << QStringList{"回答する", "キャンセル",
                                               "答えたい質問を選択してください。",
                                               "ジャンル指定 ："};
        QTest::newRow("war") << "war" << sub << "MS UI Gothic 9 bold"
                             << QStringList{"規約を読んだ",
                                            "キャンセル",
                                            "注意",
                                            "下記リンクが、質問提供者のホームページアドレスです。",
                                            "質問提供者様サイトへ",
                                            "質問を配布して下さっているサイト様により、質問の利用規"
                                            "約が異なるため　　「 必 ず 」規約を確認してきてくださ"
                                            "い。"};
        QTest::newRow("answer") << "answer" << sub << "MS UI Gothic 12"
                                << QStringList{"次へ",
                                               "キャンセル",
                                               "Q 1 / 100",
                                               "ここにあなたの答えを入力",
                                               "残り 963 バイト",
                                               "戻る"};
        // The repeated colour names are the variants under each design group, listed in control
        // order.
        QTest::newRow("desin") << "desin" << sub << "MS UI Gothic 11"
                               << QStringList{"ページの形式",
                                              "決定",
                                              "お好きなデザインを選択してください。",
                                              "テンプレ1",
                                              "テンプレ3",
                                              "Ver1",
                                              "テンプレ2",
                                              "テンプレ4",
                                              "Doz2",
                                              "Ver3",
                                              "青版",
                                              "緑版",
                                              "灰版",
                                              "青版",
                                              "緑版",
                                              "灰版",
                                              "緑版",
                                              "青版",
                                              "灰版",
                                              "今のWeb向け（UTF-8・スマホ対応）",
                                              "当時のまま（Shift_JIS）",
                                              "検索エンジンに載せない",
                                              "答えていない質問は載せない",
                                              "名前",
                                              "ひとこと",
                                              "公開先",
                                              "テンプレートをお借りしたサイト様",
                                              "ルミナ"};
        QTest::newRow("filemirevo")
            << "filemirevo" << sub << "MS Shell Dlg 8"
            << QStringList{"確定", "ファイル名を入力してください。", ".html"};
        // The last line is the output path that open() passes to the last screen.
        QTest::newRow("last") << "last" << sub << "MS UI Gothic 12"
                              << QStringList{"OK",
                                             "共有…",
                                             "おつかれさまでした",
                                             "このプログラムのあるフォルダにHTMLを生成しました",
                                             "今のWeb向け（UTF-8・スマホ対応）で書き出しました",
                                             "/home/mirevo/ホームページ/jikoshoukai.html"};
    }
    void every_screen_shows_its_template() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, font);
        QFETCH(QStringList, texts);
        Boxes boxes;
        std::unique_ptr<QDialog> screen = open(name);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), caption);
        QCOMPARE(font_of(*screen), font);
        QCOMPARE(shown_texts(*screen), texts);
        // Every label must use PlainText, so that texts taken from set files or the record are
        // never read as markup.
        for (const QLabel* label : screen->findChildren<QLabel*>()) {
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->text()));
        }
    }

    // Real boxes, not the test handler: Japanese buttons in any locale, はい
    // the default, Escape answering いいえ.
    void boxes_answer_in_japanese() {
        // The button texts are sorted so that the compare does not depend on the order of the
        // buttons.
        const auto buttons_of = [](QDialog* box) {
            QStringList texts;
            for (const QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
                texts << button->text();
            }
            texts.sort();
            return texts;
        };
        QStringList yes_no, ok;
        QString default_button;
        ModalScript script;
        script
            .then("QMessageBox",
                  [&](QDialog* box) {
                      yes_no = buttons_of(box);
                      for (const QPushButton* button : box->findChildren<QPushButton*>()) {
                          if (button->isDefault()) default_button = button->text();
                      }
                      // Escape on the question box has to answer No, which confirmed checks below.
                      QTest::keyClick(box, Qt::Key_Escape);
                  })
            .then("QMessageBox", [&](QDialog* box) {
                ok = buttons_of(box);
                QTest::keyClick(box, Qt::Key_Return);
            });
        // confirmed starts as true, so only a No from ask() can make the check pass.
        bool confirmed = true;
        script.run([&] {
            // Both boxes open in one run, and the script expects two QMessageBox screens in this
            // order.
            confirmed = widgets::msgbox::ask(nullptr, kQuitQuestion, kQuitTitle);
            widgets::msgbox::inform(nullptr, QStringLiteral("選択されていません"));
        });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(yes_no, (QStringList{QStringLiteral("いいえ"), QStringLiteral("はい")}));
        QCOMPARE(default_button, QStringLiteral("はい"));
        QVERIFY(!confirmed);
        QCOMPARE(ok, QStringList{QStringLiteral("OK")});
    }

    // A real box shows its text as written, even when it looks like markup.
    void boxes_show_texts_as_written() {
        const QString text = QStringLiteral("<h1>大</h1><img src=x>\n&lt;b&gt;");
        // If the label is not found, format stays AutoText and the compare below fails.
        Qt::TextFormat format = Qt::AutoText;  // as long as no box label is found
        QString shown;
        ModalScript script;
        script.then("QMessageBox", [&](QDialog* box) {
            // qt_msgbox_label is the object name QMessageBox gives its text label.
            if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                format = label->textFormat();
                shown = label->text();
            }
            QTest::keyClick(box, Qt::Key_Return);
        });
        script.run([&] { widgets::msgbox::warn(nullptr, text); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, text);
    }

    // The screens that hold the pass's work ask before they end, however the
    // user cancels, and lose nothing when the answer is No.
    void cancel_asks_first_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("yes");
        // Answer has three ways to cancel and the other two screens have two, each answered Yes
        // and No, which makes fourteen rows.
        for (const char* name : {"answer", "desin", "filemirevo"}) {
            QStringList ways{QStringLiteral("escape"), QStringLiteral("close box")};
            // Only the questions screen shows its cancel button.
            if (QLatin1String(name) == QLatin1String("answer")) ways << QStringLiteral("button");
            for (const QString& how : ways) {
                for (bool yes : {true, false}) {
                    QTest::addRow("%s, %s, %s", name, qPrintable(how), yes ? "yes" : "no")
                        << QString::fromLatin1(name) << how << yes;
                }
            }
        }
    }
    void cancel_asks_first() {
        QFETCH(QString, name);
        QFETCH(QString, how);
        QFETCH(bool, yes);
        Boxes boxes;
        std::unique_ptr<QDialog> screen = open(name);
        QVERIFY(screen);
        screen->show();
        // The record, the typed work and the folder listing are all taken before the cancel, so
        // that each can be compared afterwards.
        const auto before = std::make_unique<WizardRecord>(record_);
        const QString typed = work_on(*screen);
        const QStringList files = QDir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        // The queued answer goes to the quit question, the only box these steps raise.
        boxes.answer_next(yes ? Answer::yes : Answer::no);

        if (how == QLatin1String("button")) {
            QTest::mouseClick(screen->findChild<QPushButton*>(control_name(widgets::cancel)),
                              Qt::LeftButton);
        } else if (how == QLatin1String("escape")) {
            QTest::keyClick(screen.get(), Qt::Key_Escape);
        } else {
            // close() sends the same close event that the window's close box does.
            screen->close();
        }

        QCOMPARE(boxes.shown().size(), std::size_t{1});
        const Message& box = boxes.shown().front();
        QCOMPARE(box.text, kQuitQuestion);
        QCOMPARE(box.title, kQuitTitle);
        // The box must be owned by the screen that asked.
        QCOMPARE(box.owner, screen.get());
        QVERIFY(box.icon == Icon::none && box.buttons == Buttons::yes_no);
        // Yes ends the screen, hidden and Rejected, while No leaves it open.
        QCOMPARE(screen->isVisible(), !yes);
        if (yes) QCOMPARE(screen->result(), int(QDialog::Rejected));
        // Nothing stored, written or cleared either way.
        QCOMPARE(work_on(*screen), typed);
        QVERIFY(*before == record_);
        QCOMPARE(QDir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries), files);
    }

    // 保存… on the share screen opens the save dialog in Japanese (last: the
    // toolkit's translation stays installed for the rest of the program).
    void the_save_dialog_speaks_japanese() {
        // The translation stays installed once loaded, and QtTest runs slots in the order they are
        // declared, which is why this slot comes last.
        QVERIFY2(app::install_toolkit_translation(),
                 "Qt's Japanese translations (qt6-translations-l10n) are missing");
        std::unique_ptr<QDialog> screen = open(QStringLiteral("share"));
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        QStringList buttons;
        QPixmap picture;
        ModalScript script;
        script.then(QStringLiteral("QFileDialog"), [&](QDialog* dialog) {
            // If the dialog never becomes exposed, nothing is pressed and buttons stays empty. The
            // watchdog then ends the dialog and the checks fail.
            if (!QTest::qWaitForWindowExposed(dialog)) return;
            // Only visible push buttons count, because the file dialog holds hidden ones too.
            for (const QPushButton* shown : dialog->findChildren<QPushButton*>()) {
                if (shown->isVisible()) buttons << shown->text();
            }
            picture = dialog->grab();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        script.run([&] {
            // The save button is found by its object name "save", not by a control id.
            QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("save")),
                              Qt::LeftButton);
        });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QVERIFY2(buttons.contains(QStringLiteral("キャンセル")), qPrintable(buttons.join('|')));
        // Any button whose text begins with 保存 satisfies this check.
        QVERIFY2(std::any_of(
                     buttons.cbegin(), buttons.cend(),
                     [](const QString& text) { return text.startsWith(QStringLiteral("保存")); }),
                 qPrintable(buttons.join('|')));
        const QString folder = qEnvironmentVariable("MIREVO_SCREENSHOTS");
        if (!folder.isEmpty()) QVERIFY(picture.save(QDir(folder).filePath("save_dialog.png")));
    }

private:
    // The screen `name` as a pass shows it, with sample contents.
    std::unique_ptr<QDialog> open(const QString& name) {
        if (name == QLatin1String("start")) return std::make_unique<screens::start>();
        if (name == QLatin1String("select")) {
            auto screen = std::make_unique<screens::select>(record_);
            // Genre index 3 and the sample title are chosen, so the screen shows with a selection,
            // as it does in a pass.
            screen->findChild<QComboBox*>(control_name(select_ids::genre_box))->setCurrentIndex(3);
            auto* list = screen->findChild<QListWidget*>(control_name(select_ids::title_list));
            list->findItems(kTitle, Qt::MatchExactly).value(0)->setSelected(true);
            return screen;
        }
        if (name == QLatin1String("war")) {
            auto screen = std::make_unique<screens::war>(record_);
            // A failed load returns null, which the callers report through QVERIFY(screen).
            return screen->load() ? std::move(screen) : nullptr;
        }
        if (name == QLatin1String("answer")) {
            auto screen = std::make_unique<screens::answer>(record_);
            if (!screen->load()) return nullptr;
            // The answer arrives as two input-method commits with Return between them, giving a
            // two-line answer written in Japanese.
            auto* edit = screen->findChild<QPlainTextEdit*>(control_name(answer_ids::answer_edit));
            commit_input(edit, QStringLiteral("みれぼ太郎"));
            QTest::keyClick(edit, Qt::Key_Return);
            commit_input(edit, QStringLiteral("ミレボと呼ばれています。"));
            return screen;
        }
        if (name == QLatin1String("desin")) {
            auto screen = std::make_unique<screens::desin>(record_);
            // Design index 9 is chosen so that the list does not sit on its first entry.
            screen->findChild<QComboBox*>(control_name(desin_ids::design_list))->setCurrentIndex(9);
            return screen;
        }
        if (name == QLatin1String("filemirevo")) {
            auto screen = std::make_unique<screens::filemirevo>(record_);
            QTest::keyClicks(screen->findChild<QLineEdit*>(control_name(filemirevo_ids::name_edit)),
                             QStringLiteral("jikoshoukai"));
            return screen;
        }
        if (name == QLatin1String("last")) {
            // The edition is set on a copy, so record_ stays as the other tests expect it.
            auto written = std::make_unique<WizardRecord>(record_);
            written->edition = Edition::modern;
            return std::make_unique<screens::last>(
                std::filesystem::path("/home/mirevo/ホームページ/jikoshoukai.html"), *written);
        }
        if (name == QLatin1String("resume_list")) {
            const QDateTime saved(QDate(2026, 12, 14), QTime(21, 30));
            // Each row holds a title, a number and a time, and two rows share the same title.
            std::vector<screens::resume_list::Row> rows{
                {kTitle, 87, saved},
                {QStringLiteral("趣味についての100の質問"), 12, saved.addDays(-2)},
                {kTitle, 3, saved.addDays(-9)}};
            // The callback answers true for any row.
            return std::make_unique<screens::resume_list>(std::move(rows),
                                                          [](int) { return true; });
        }
        if (name == QLatin1String("share")) {
            auto written = std::make_unique<WizardRecord>(record_);
            // Answers 1, 2 and 5 and design 4 are filled on a copy, so record_ keeps its empty
            // answers.
            written->answers[1].assign(sjis_of(QStringLiteral("みれぼ太郎")));
            written->answers[2].assign(sjis_of(QStringLiteral("ミレボと呼ばれています。")));
            written->answers[5].assign(sjis_of(QStringLiteral("春の散歩")));
            written->design.assign(writer::design_name_sjis(4));
            return std::make_unique<screens::share>(
                *written, std::filesystem::path("/home/mirevo/ホームページ/jikoshoukai.html"));
        }
        // Any name outside the list gives null.
        return nullptr;
    }

    std::unique_ptr<ScratchFolder> folder_;
    // This is the shared record passed to each screen.
    WizardRecord record_;
};

QTEST_MAIN(WizardScreensTest)
#include "wizard_screens_test.moc"
