// Editing a written page: the page opens at question 1 with every answer and
// its own questions (no set file is read), an answer changed through the jump
// list goes into the page written back over the old one, byte for byte what
// mirevo-page writes for the changed answers; a page changed by hand asks
// first; what is not a page is refused; a draft of an edit pass names its page.

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <memory>

#include "drafts/draft.h"
#include "drafts/draft_format.h"
#include "drafts/draft_store.h"
#include "pass_steps.h"
#include "screens/jump_list.h"
#include "wizard_harness.h"
#include "writer/designs.h"

using namespace mirevo;
using namespace mirevo::test;
namespace answer_ids = screens::answer_ids;
namespace desin_ids = screens::desin_ids;
namespace filemirevo_ids = screens::filemirevo_ids;
namespace fs = std::filesystem;

// Lets Edition be a QTest data column, so the edit-pass rows can carry it through addColumn and
// QFETCH.
Q_DECLARE_METATYPE(mirevo::Edition)

namespace {

// The new answer mixes non-ASCII text with markup, so the byte comparison against mirevo-page
// covers such an answer as well.
const QString kChanged = QStringLiteral("直した答え <i>new</i>");
// Questions count from 1, so this answer sits at index 41 of the answer list.
constexpr int kChangedQuestion = 42;

// mirevo-page writes NAME.html for the set in `q_mat`, these answers, design and edition.
QByteArray cli_page(const QStringList& answers, int design, Edition edition, const QString& name,
                    const QString& q_mat) {
    // One answer per line with a closing newline, into answers.txt in the current folder; each
    // call overwrites the file left by the one before.
    write_file("answers.txt", (answers.join(QLatin1Char('\n')) + QLatin1Char('\n')).toStdString());
    QProcess cli;
    // The design goes by its name, looked up by index in writer::designs(), and the edition as the
    // word modern or classic.
    cli.start(QStringLiteral(MIREVO_PAGE_BIN),
              {QStringLiteral("--set"), kTitle, QStringLiteral("--design"),
               QString::fromUtf8(writer::designs()[design].name), QStringLiteral("--answers"),
               QStringLiteral("answers.txt"), QStringLiteral("--output"), name,
               QStringLiteral("--q-mat"), q_mat, QStringLiteral("--edition"),
               edition == Edition::modern ? QStringLiteral("modern") : QStringLiteral("classic")});
    // Waits at most 30 seconds; a timeout or a nonzero exit logs stderr and returns an empty
    // array, which every caller checks with isEmpty.
    if (!cli.waitForFinished(30000) || cli.exitCode() != 0) {
        qWarning("mirevo-page failed: %s", cli.readAllStandardError().constData());
        return {};
    }
    // The output name has no extension, so "site/me" is read back from site/me.html.
    return read_bytes(name + QStringLiteral(".html"));
}

// Ctrl+G on the answer, then the question's number typed into the list and
// Enter. A shortcut reaches only the active window, as typing does.
void jump_with_keys(QDialog* answer_screen) {
    // If activation times out, only a warning is logged and the shortcut is still sent.
    answer_screen->activateWindow();
    if (!QTest::qWaitForWindowActive(answer_screen))
        qWarning("the answer screen never became active");
    QTest::keyClick(control<QPlainTextEdit>(answer_screen, answer_ids::answer_edit), Qt::Key_G,
                    Qt::ControlModifier);
}

// Builds the step for one jump list: the digits go to the list's focused widget, or to the dialog
// itself when nothing has focus, then Return; 42 sends 4, 2 and Return.
ModalScript::Action type_number(int question) {
    return [question](QDialog* list) {
        QWidget* focus = list->focusWidget() ? list->focusWidget() : list;
        QTest::keyClicks(focus, QString::number(question));
        QTest::keyClick(focus, Qt::Key_Return);
    };
}

// Before the encoded draft is written as draft-planted, the drafts folder is created and given
// owner-only read, write and search permission.
void plant_draft(const drafts::Draft& draft) {
    const fs::path folder = drafts::default_folder();
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    write_file(folder / "draft-planted", drafts::encode(draft));
}

}  // namespace

class EditPassTest final : public QObject {
    Q_OBJECT

private slots:
    // Before any test removes q_mat, the set file is copied to set-copy, so the expected page can
    // still be made from the same set.
    void init() {
        pass_ = std::make_unique<PassSetting>();
        fs::create_directories("site");
        fs::create_directories("set-copy");
        fs::copy_file(fs::path("q_mat") / (kTitle.toStdString() + ".txt"),
                      fs::path("set-copy") / (kTitle.toStdString() + ".txt"));
    }
    // Removing the drafts folder keeps a draft planted or saved by one test from being offered in
    // the next.
    void cleanup() {
        pass_.reset();
        fs::remove_all(drafts::default_folder());
    }

    // Two rows: the classic edition with design 7 and the modern edition with design 2.
    void a_page_is_edited_through_the_jump_list_and_written_back_data() {
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<int>("design");
        QTest::newRow("classic") << Edition::classic << 7;
        QTest::newRow("modern") << Edition::modern << 2;
    }
    void a_page_is_edited_through_the_jump_list_and_written_back() {
        QFETCH(Edition, edition);
        QFETCH(int, design);
        QStringList answers = sample_answers();
        // The page is written to site/me.html by mirevo-page itself; the pass must open it and
        // write it back.
        const QByteArray original =
            cli_page(answers, design, edition, QStringLiteral("site/me"), QStringLiteral("q_mat"));
        QVERIFY(!original.isEmpty());
        fs::remove_all("q_mat");  // the page brings its own questions

        Boxes boxes;
        QString first_answer, first_question, design_shown, offered_name, jump_text;
        bool modern_chosen = false;
        ModalScript script;
        // The steps follow the screens in their expected order: answer, two jump lists, desin,
        // filemirevo, last. A missing or extra screen shows up in script.failure() and
        // script.seen().
        script
            .then("answer",
                  [&](QDialog* screen) {
                      auto* edit = control<QPlainTextEdit>(screen, answer_ids::answer_edit);
                      first_answer = edit->toPlainText();
                      first_question =
                          control<QPlainTextEdit>(screen, answer_ids::question_view)->toPlainText();
                      // The list is modal over the screen: it opens from the
                      // screen's own loop, as a key pressed there would.
                      QTimer::singleShot(0, screen, [&, screen, edit] {
                          // The first Ctrl+G opens the list that the first jump_list step answers
                          // with 42.
                          jump_with_keys(screen);
                          // Read after the jump, so it should say "Q 42 / 100".
                          jump_text = control<QPushButton>(screen, answer_ids::jump)->text();
                          // Select-all then Delete empties the box, so commit_input replaces the
                          // answer rather than adding to it.
                          QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                          QTest::keyClick(edit, Qt::Key_Delete);
                          commit_input(edit, kChanged);
                          // The second jump, answered with kQuestionCount, lands on the last
                          // question, so the one ok that follows ends the questions.
                          jump_with_keys(screen);
                          click(screen, widgets::ok);  // 次へ on question 100 ends the questions
                      });
                  })
            .then("jump_list", type_number(kChangedQuestion))
            .then("jump_list", type_number(kQuestionCount))
            .then("desin",
                  [&](QDialog* screen) {
                      design_shown =
                          control<QComboBox>(screen, desin_ids::design_list)->currentText();
                      modern_chosen =
                          control<QRadioButton>(screen, desin_ids::modern_edition)->isChecked();
                      click(screen, widgets::ok);
                  })
            .then("filemirevo",
                  [&](QDialog* screen) {
                      auto* name = control<QLineEdit>(screen, filemirevo_ids::name_edit);
                      offered_name = name->text();
                      QTest::keyClick(name, Qt::Key_Return);
                  })
            .then("last", [](QDialog* screen) { click(screen, widgets::ok); });
        // The page is opened by absolute path while the current folder is elsewhere; the check
        // that no me.html appears here depends on this.
        script.run([&] { pass_->main_screen.open_page(fs::absolute("site/me.html")); });
        QVERIFY2(script.done(), qPrintable(script.failure() + QStringLiteral(" after ") +
                                           script.seen().join(QLatin1Char(' '))));
        // An unchanged page asks nothing, so any box text at all is a failure and is printed.
        QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));

        // The page alone restored the first answer, the question text with q_mat gone, the design,
        // the edition and "me" as the name from the file name.
        QCOMPARE(first_answer, answers[0]);
        QCOMPARE(first_question.trimmed(), QStringLiteral("Q001 質問その1"));
        QCOMPARE(jump_text, QStringLiteral("Q %1 / 100").arg(kChangedQuestion));
        QCOMPARE(design_shown, QString::fromUtf8(writer::designs()[design].name));
        QCOMPARE(modern_chosen, edition == Edition::modern);
        QCOMPARE(offered_name, QStringLiteral("me"));

        // Only answer 42 differs from the original answers.
        answers[kChangedQuestion - 1] = kChanged;
        // Made from set-copy because q_mat was removed, and written to expected.html, apart from
        // site/.
        const QByteArray expected = cli_page(answers, design, edition, QStringLiteral("expected"),
                                             QStringLiteral("set-copy"));
        // The written-back page must equal, byte for byte, what mirevo-page writes for the changed
        // answers.
        QVERIFY(read_bytes(QStringLiteral("site/me.html")) == expected);
        QVERIFY(!fs::exists("me.html"));  // back into its own folder, not the current one
    }

    void a_page_changed_by_hand_asks_first_data() {
        QTest::addColumn<bool>("go_on");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void a_page_changed_by_hand_asks_first() {
        QFETCH(bool, go_on);
        QByteArray page = cli_page(sample_answers(), 4, Edition::classic, QStringLiteral("site/me"),
                                   QStringLiteral("q_mat"));
        // A paragraph before the classic page's </BODY> makes the file differ from what was
        // written.
        page.insert(page.indexOf("</BODY>"), "<P>guestbook</P>\r\n");
        write_file("site/me.html", page.toStdString());

        Boxes boxes;
        // The first box, the question about the hand change, gets go_on.
        boxes.answer_next(go_on ? Answer::yes : Answer::no);
        ModalScript script;
        // With yes, the answer screen opens and cancel_with_yes answers a second box, hence two
        // boxes. With no, nothing opens and only one box is shown.
        if (go_on) {
            script.then("answer", [&](QDialog* screen) { cancel_with_yes(boxes, screen); });
        }
        script.run([&] { pass_->main_screen.open_page("site/me.html"); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(boxes.shown().size(), go_on ? 2u : 1u);
        // The first box is the question; it must also quote the inserted paragraph.
        const QString asked = boxes.texts().front();
        QVERIFY2(asked.startsWith(QStringLiteral(
                     "このページは書き出した後に手で変更されています。続けると、その変更は失わ"
                     "れます。続けますか？")),
                 qPrintable(asked));
        QVERIFY2(asked.contains(QStringLiteral("<P>guestbook</P>")), qPrintable(asked));
        QCOMPARE(read_bytes(QStringLiteral("site/me.html")), page);  // untouched either way
    }

    // An empty array stands for a folder at the page's name, and "-" for nothing there. The
    // missing row has no reason, so only the common start and the file name are checked.
    void what_is_not_a_page_is_refused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("another page") << QByteArray("<html><body>hello</body></html>")
                                      << QStringLiteral("このプログラムで書き出したページではない");
        QTest::newRow("a folder") << QByteArray() << QStringLiteral("ファイルではありません");
        QTest::newRow("missing") << QByteArray("-") << QString();
    }
    void what_is_not_a_page_is_refused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        if (bytes.isEmpty()) {
            fs::create_directories("site/me.html");
        } else if (bytes != "-") {
            write_file("site/me.html", bytes.toStdString());
        }
        Boxes boxes;
        ModalScript script;
        script.run([&] { pass_->main_screen.open_page("site/me.html"); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(boxes.shown().size(), 1u);
        const QString said = boxes.texts().front();
        QVERIFY2(said.startsWith(QStringLiteral("ページを開けませんでした。")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("me.html")), qPrintable(said));
        if (!reason.isEmpty()) QVERIFY2(said.contains(reason), qPrintable(said));
    }

    // A page dropped on the main screen opens as 開く… opens it.
    void a_dropped_page_opens() {
        QVERIFY(!cli_page(sample_answers(), 4, Edition::classic, QStringLiteral("site/me"),
                          QStringLiteral("q_mat"))
                     .isEmpty());
        // The same MIME data serves both the drag-enter and the drop event; it is deleted only
        // after the drop has been handled.
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(qpath(fs::absolute("site/me.html")))});
        // In Qt a widget receives drops only after accepting the drag-enter, so acceptance is
        // checked first.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(&pass_->main_screen, &enter);
        QVERIFY(enter.isAccepted());

        Boxes boxes;
        QString answer;
        ModalScript script;
        script.then("answer", [&](QDialog* screen) {
            answer = control<QPlainTextEdit>(screen, answer_ids::answer_edit)->toPlainText();
            cancel_with_yes(boxes, screen);
        });
        script.run([&] {
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(&pass_->main_screen, &drop);
            // QTRY_VERIFY processes events until a dialog has been seen, so the answer screen
            // opened by the drop is handled inside run.
            QTRY_VERIFY(!script.seen().isEmpty());
        });
        delete data;
        QVERIFY2(script.done(), qPrintable(script.failure()));
        // The dropped page opened at its own first answer.
        QCOMPARE(answer, sample_answers()[0]);
    }

    // 作成 offers the draft of an edit pass by its page, and going on shows the
    // page's questions even with the set gone.
    void a_draft_of_an_edit_pass_names_its_page() {
        QVERIFY(!cli_page(sample_answers(), 4, Edition::classic, QStringLiteral("site/me"),
                          QStringLiteral("q_mat"))
                     .isEmpty());
        // With the set gone, only the page can supply the questions shown later.
        fs::remove_all("q_mat");
        drafts::Draft draft;
        // The answer stored under key 7 is expected at question 7, and the page path is absolute,
        // as the offer names the page's file.
        draft.set_name = sjis_of(kTitle);
        draft.question = 7;
        draft.answers[7] = "draft answer";
        draft.design = writer::design_name_sjis(4);
        draft.page = fs::absolute("site/me.html").native();
        plant_draft(draft);

        Boxes boxes;
        // Yes to the offer goes on with the draft.
        boxes.answer_next(Answer::yes);
        QString question, answer;
        ModalScript script;
        script.then("answer", [&](QDialog* screen) {
            question = control<QPlainTextEdit>(screen, answer_ids::question_view)->toPlainText();
            answer = control<QPlainTextEdit>(screen, answer_ids::answer_edit)->toPlainText();
            cancel_with_yes(boxes, screen);
        });
        // ok on the main screen is 作成, which looks for drafts before anything else.
        script.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        // value(0) gives an empty string when no box was shown, so the check fails with a message
        // instead of reading past the end.
        const QString offer = boxes.texts().value(0);
        QVERIFY2(offer.contains(QStringLiteral("me.html の編集、質問7まで")), qPrintable(offer));
        QCOMPARE(question.trimmed(), QStringLiteral("Q007 質問その7"));
        QCOMPARE(answer, QStringLiteral("draft answer"));
    }

private:
    // Made in init and reset in cleanup, so each test starts with a fresh main screen.
    std::unique_ptr<PassSetting> pass_;
};

QTEST_MAIN(EditPassTest)
#include "edit_pass_test.moc"
