// Whole passes through the real screens, started by "作成" on the main screen
// and driven with the keyboard and the mouse: the page the wizard writes is
// byte for byte the page mirevo-page writes for the same set, answers and
// design; every cancel comes back to the main screen.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>

#include "pass_steps.h"
#include "screens/last.h"
#include "screens/start.h"
#include "widgets/dialog_template.h"
#include "wizard_harness.h"
#include "writer/designs.h"

using namespace mirevo;
using namespace mirevo::test;
using widgets::control_name;
namespace answer_ids = screens::answer_ids;
namespace filemirevo_ids = screens::filemirevo_ids;
namespace last_ids = screens::last_ids;

namespace {

// What mirevo-page writes as cli.html for the same set, answers and design.
QByteArray cli_page(const QStringList& answers, const QString& design) {
    // The answers are written one per line with a final newline, into the current folder, which is
    // where the CLI below reads answers.txt and writes cli.html.
    write_file("answers.txt", (answers.join(QLatin1Char('\n')) + QLatin1Char('\n')).toStdString());
    QProcess cli;
    // The CLI gets the same set title and set folder the wizard uses; "--output cli" is read back
    // as cli.html below.
    cli.start(
        QStringLiteral(MIREVO_PAGE_BIN),
        {QStringLiteral("--set"), kTitle, QStringLiteral("--design"), design,
         QStringLiteral("--answers"), QStringLiteral("answers.txt"), QStringLiteral("--output"),
         QStringLiteral("cli"), QStringLiteral("--q-mat"), QStringLiteral("q_mat")});
    // A run over 30 s or a nonzero exit logs the CLI's standard error and returns empty bytes, so
    // the page comparison fails rather than passing by accident.
    if (!cli.waitForFinished(30000) || cli.exitCode() != 0) {
        qWarning("mirevo-page failed: %s", cli.readAllStandardError().constData());
        return {};
    }
    return read_bytes(QStringLiteral("cli.html"));
}

// Hidden files are listed too, so a dot-named page left behind still fails the empty-list checks.
QStringList pages_in(const ScratchFolder& folder) {
    return QDir(qpath(folder.path()))
        .entryList({QStringLiteral("*.html")}, QDir::Files | QDir::Hidden);
}

}  // namespace

class WizardTest final : public QObject {
    Q_OBJECT

private slots:
    // A fresh PassSetting is made before each test function and data row and destroyed after it,
    // so no record or screen state carries over.
    void init() { pass_ = std::make_unique<PassSetting>(); }
    void cleanup() { pass_.reset(); }

    // The int is a design index, used both by choose_design and for looking up the design's name
    // in writer::designs().
    void a_complete_pass_writes_the_page_the_cli_writes_data() {
        QTest::addColumn<int>("design");
        QTest::newRow("テンプレ1(Ver1)") << 0;
        QTest::newRow("テンプレ3(緑版)") << 7;
        QTest::newRow("テンプレ4(緑版)") << 9;
    }
    void a_complete_pass_writes_the_page_the_cli_writes() {
        QFETCH(int, design);
        Boxes boxes;
        QString shown_path;
        // Steps are named by screen, in the order the wizard shows them: set selection, notice,
        // questions, design, file name, last screen.
        ModalScript script;
        script.then("select", choose_set)
            .then("war", read_the_notice)
            .then("answer", answer_all(sample_answers()))
            .then("desin", choose_design(design))
            .then("filemirevo", name_the_page(QStringLiteral("page")))
            .then("last", [&](QDialog* screen) {
                // The link's tooltip carries the full path of the written page, which is compared
                // with the pass folder below.
                shown_path = control<QLabel>(screen, last_ids::page_link)->toolTip();
                click(screen, widgets::ok);
            });
        script.run([&] { click(&pass_->main_screen, widgets::ok); });  // "作成"

        QVERIFY2(script.done(), qPrintable(script.failure()));
        // A complete pass shows no message box. If any appears, their texts joined with '|' make
        // up the failure message.
        QVERIFY2(boxes.shown().empty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
        QCOMPARE(shown_path, qpath(pass_->folder / "page.html"));
        const QByteArray page = read_bytes(QStringLiteral("page.html"));
        QVERIFY(page.size() > 1000);
        // The record keeps the design as its Shift-JIS name, which must match
        // writer::design_name_sjis for the same index.
        QCOMPARE(std::string(pass_->record->design.view()), writer::design_name_sjis(design));
        // The CLI takes the design by its UTF-8 name from the designs table, so the same index
        // reaches both writers.
        const std::string_view design_name = writer::designs()[design].name;
        QCOMPARE(page, cli_page(sample_answers(),
                                QString::fromUtf8(design_name.data(), design_name.size())));
        // Once OK is clicked on the last screen, the main screen is back and enabled, and no modal
        // is left open.
        QVERIFY(pass_->main_screen.isVisible() && pass_->main_screen.isEnabled());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // A multi-line answer reaches the page as one line with <br>, an emoji as
    // its reference; the CLI takes one line per answer, so the multi-line one
    // is compared with its expected bytes.
    void multi_line_and_emoji_answers_reach_the_page() {
        Boxes boxes;
        // There are 100 slots, all empty except the first two.
        QStringList typed(100);
        typed[0] = QStringLiteral("一行目\n二行目\nthird");
        typed[1] = QStringLiteral("絵文字😀です");
        ModalScript script;
        script.then("select", choose_set)
            .then("war", read_the_notice)
            .then("answer", answer_all(typed))
            .then("desin", choose_design(4))
            .then("filemirevo", name_the_page(QStringLiteral("lines")))
            .then("last", [](QDialog* screen) { QTest::keyClick(screen, Qt::Key_Escape); });
        script.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(script.done(), qPrintable(script.failure()));

        // Record answers are indexed from 1, so answers[1] holds typed[0], and its line breaks are
        // stored as CRLF in Shift-JIS.
        QCOMPARE(std::string(pass_->record->answers[1].view()),
                 sjis_of(QStringLiteral("一行目\r\n二行目\r\nthird")));
        QStringList for_cli = typed;
        // The CLI reads one line per answer, so the first answer reaches it as a marker that the
        // expected bytes then swap for the <br> form the wizard writes.
        for_cli[0] = QStringLiteral("@@first@@");
        // This name must belong to design 4, the one chosen in the wizard, for the comparison to
        // hold.
        QByteArray expected = cli_page(for_cli, QStringLiteral("テンプレ2(緑版)"));
        // The marker must appear verbatim, or the replace below would leave the expected page
        // unchanged.
        QVERIFY(expected.contains("@@first@@"));
        expected.replace("@@first@@", QByteArray::fromStdString(
                                          sjis_of(QStringLiteral("一行目<br>二行目<br>third"))));
        const QByteArray page = read_bytes(QStringLiteral("lines.html"));
        QCOMPARE(page, expected);
        // The emoji has no Shift-JIS form and is written as a decimal reference: U+1F600 is
        // 128512, between the Shift-JIS text around it.
        QVERIFY(page.contains(QByteArray::fromStdString(sjis_of(QStringLiteral("絵文字"))) +
                              "&#128512;" +
                              QByteArray::fromStdString(sjis_of(QStringLiteral("です")))));
    }

    // Each row names the screen on which the pass is cancelled.
    void cancel_returns_to_the_main_screen_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("questions") << QStringLiteral("answer");
        QTest::newRow("design") << QStringLiteral("desin");
        QTest::newRow("file name") << QStringLiteral("filemirevo");
    }
    void cancel_returns_to_the_main_screen() {
        QFETCH(QString, where);
        Boxes boxes;
        ModalScript script;
        script.then("select", choose_set).then("war", read_the_notice);
        if (where == QLatin1String("answer")) {
            // One answer is confirmed with OK and a second is typed but not confirmed, then the
            // screen is cancelled with the quit question answered yes.
            script.then("answer", [&](QDialog* screen) {
                QTest::keyClicks(control<QPlainTextEdit>(screen, answer_ids::answer_edit),
                                 QStringLiteral("first"));
                click(screen, widgets::ok);
                QTest::keyClicks(control<QPlainTextEdit>(screen, answer_ids::answer_edit),
                                 QStringLiteral("draft"));
                cancel_with_yes(boxes, screen);
            });
        } else {
            script.then("answer", answer_all(sample_answers()));
            script.then("desin",
                        where == QLatin1String("desin")
                            ? ModalScript::Action([&](QDialog* s) { cancel_with_yes(boxes, s); })
                            : choose_design(2));
            if (where == QLatin1String("filemirevo")) {
                script.then("filemirevo", [&](QDialog* screen) {
                    QTest::keyClicks(control<QLineEdit>(screen, filemirevo_ids::name_edit),
                                     QStringLiteral("page"));
                    // The yes is queued before close(), so the quit question that closing raises
                    // is answered when it shows.
                    boxes.answer_next(Answer::yes);
                    screen->close();  // the close box
                });
            }
        }
        script.run([&] { click(&pass_->main_screen, widgets::ok); });

        QVERIFY2(script.done(), qPrintable(script.failure()));
        // Whichever screen is cancelled, exactly one box appears: the quit question.
        QCOMPARE(boxes.texts(), QStringList{kQuitQuestion});
        QCOMPARE(pages_in(pass_->folder), QStringList());
        QVERIFY(pass_->main_screen.isVisible() && pass_->main_screen.isEnabled());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // The first confirmed answer survives the cancel in the record.
        QVERIFY(!pass_->record->answers[1].empty());  // kept until the next set selection

        // "作成" again: a fresh pass whose answers are all empty again.
        bool all_empty = false;
        ModalScript again;
        // The record is checked the moment the next set selection shows, and then that screen is
        // rejected to end the pass. The answers must already be cleared by then.
        again.then("select", [&](QDialog* screen) {
            all_empty = std::all_of(pass_->record->answers.begin(), pass_->record->answers.end(),
                                    [](const auto& slot) { return slot.empty(); });
            screen->reject();
        });
        again.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(again.done(), qPrintable(again.failure()));
        QVERIFY(all_empty);
    }

    // The set file vanishes between the notice and the questions: the
    // questions screen reports it unseen and a fresh selection follows.
    void a_set_file_gone_before_the_questions_leads_to_a_fresh_selection() {
        Boxes boxes;
        ModalScript script;
        script.then("select", choose_set)
            .then("war",
                  [](QDialog* screen) {
                      // The set file is removed after the set was chosen but before the questions
                      // screen opens, so that screen cannot read it.
                      QFile::remove(QStringLiteral("q_mat/%1.txt").arg(kTitle));
                      read_the_notice(screen);
                  })
            .then("select", [](QDialog* screen) { QTest::keyClick(screen, Qt::Key_Escape); });
        script.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        // Only the first line of each box text is compared: exactly one box, the open failure,
        // shown with a warning icon.
        QCOMPARE(first_lines(boxes.texts()), QStringList{kOpenFailure});
        QVERIFY(boxes.shown().front().icon == Icon::warning);
        QVERIFY(pass_->main_screen.isVisible());
    }

private:
    std::unique_ptr<PassSetting> pass_;
};

QTEST_MAIN(WizardTest)
#include "wizard_test.moc"
