// Drafts of a pass: a run that dies part way is taken up again where it
// stopped and writes the same page as a run that never stopped; a damaged
// draft is set aside; a written page or a confirmed cancel ends the draft.

#include <QProcess>
#include <QTest>
#include <csignal>
#include <memory>

#include "app/draft_store.h"
#include "app/start.h"
#include "pass_steps.h"
#include "record/draft.h"
#include "wizard_harness.h"

using namespace mirevo;
using namespace mirevo::test;

namespace {

constexpr int kCrashQuestion = 56;
constexpr int kDesign = 7;  // テンプレ3(緑版)
constexpr const char* kCrashVariable = "MIREVO_TEST_DIE_AT_QUESTION";

QStringList answers() {
    QStringList answers = sample_answers();
    answers[0] = QStringLiteral("一行目\nsecond line");
    answers[kCrashQuestion - 2] = QStringLiteral("the last answer before the crash");
    return answers;
}

// The draft as the program left it, or nothing.
std::unique_ptr<WizardRecord> saved_draft() {
    auto record = std::make_unique<WizardRecord>();
    const std::string bytes = read_file(drafts::path().toStdString());
    if (draft::decode(bytes, *record) != draft::DecodeError::none) return nullptr;
    return record;
}

QStringList set_aside_drafts() {
    return QDir(QFileInfo(drafts::path()).path())
        .entryList({QStringLiteral("draft.unreadable-*")}, QDir::Files);
}

// The child's run: a pass answered up to the crash question, then the process
// dies at once, as in a crash or a power cut.
int die_part_way() {
    auto record = std::make_unique<WizardRecord>();
    start main_screen(*record);
    main_screen.show();
    ModalScript script;
    script.then("select", choose_set).then("war", read_the_notice).then("answer", [](QDialog* s) {
        type_answers(s, answers(), 1, kCrashQuestion - 1);
        commit_input(control<QPlainTextEdit>(s, 1004), QStringLiteral("typed but never kept"));
        std::raise(SIGKILL);
    });
    script.run([&] { click(&main_screen, 1); });
    return 3;  // the script never got to the crash
}

}  // namespace

class ResumeTest final : public QObject {
    Q_OBJECT

private slots:
    void init() {
        pass_ = std::make_unique<PassSetting>();
        state_ = std::make_unique<EnvironmentVariable>("XDG_STATE_HOME",
                                                       (pass_->folder / "state").string());
    }
    void cleanup() {
        state_.reset();
        pass_.reset();
    }

    void a_pass_that_died_goes_on_to_the_same_page() {
        // A pass that never stops, for the page to compare with.
        Boxes boxes;
        ModalScript whole;
        whole.then("select", choose_set)
            .then("war", read_the_notice)
            .then("answer", answer_all(answers()))
            .then("desin", choose_design(kDesign))
            .then("filemirevo", name_the_page(QStringLiteral("whole")))
            .then("last", [](QDialog* screen) { click(screen, 1); });
        whole.run([&] { click(&pass_->main_screen, 1); });
        QVERIFY2(whole.done(), qPrintable(whole.failure()));
        QVERIFY(!drafts::exists());  // the written page ends the draft

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kCrashVariable), QString::number(kCrashQuestion));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), qpath(pass_->folder / "state"));
        child.setProcessEnvironment(environment);
        child.setWorkingDirectory(qpath(pass_->folder.path()));
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const auto draft = saved_draft();
        QVERIFY(draft);
        QCOMPARE(draft->q_no, kCrashQuestion);

        // "作成" again: the box offers the draft, and はい goes on at question 56.
        boxes.clear();
        boxes.answer_next(Answer::yes);
        QString shown_answer = QStringLiteral("not looked at");
        ModalScript resumed;
        resumed
            .then("answer",
                  [&](QDialog* screen) {
                      shown_answer = control<QPlainTextEdit>(screen, 1004)->toPlainText();
                      type_answers(screen, answers(), kCrashQuestion, kQuestionCount);
                  })
            .then("desin", choose_design(kDesign))
            .then("filemirevo", name_the_page(QStringLiteral("resumed")))
            .then("last", [](QDialog* screen) { click(screen, 1); });
        resumed.run([&] { click(&pass_->main_screen, 1); });
        QVERIFY2(resumed.done(), qPrintable(resumed.failure()));
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral(
                                    "前回の続きがあります（大学生に100の質問、質問56まで）。"
                                    "続きから再開しますか？")});
        QVERIFY(boxes.shown().front().buttons == Buttons::yes_no);
        QCOMPARE(shown_answer, QString());  // typed after the last save: not kept
        QCOMPARE(read_bytes(QStringLiteral("resumed.html")),
                 read_bytes(QStringLiteral("whole.html")));
        QVERIFY(!drafts::exists());
    }

    void typing_that_pauses_is_saved() {
        Boxes boxes;
        bool saved = false;
        ModalScript script;
        script.then("select", choose_set)
            .then("war", read_the_notice)
            .then("answer", [&](QDialog* s) {
                commit_input(control<QPlainTextEdit>(s, 1004), QStringLiteral("下書き"));
                // Saved once typing has paused, without "次へ".
                QTRY_VERIFY_WITH_TIMEOUT(saved_draft() != nullptr, 20000);
                saved = saved_draft()->answers[1].view() == test::sjis("下書き");
                cancel_with_yes(boxes, s);
            });
        script.run([&] { click(&pass_->main_screen, 1); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QVERIFY(saved);
        QVERIFY(!drafts::exists());  // the confirmed cancel ends the draft
    }

    // いいえ keeps the draft until the new pass saves its own.
    void declining_starts_afresh() {
        auto earlier = std::make_unique<WizardRecord>();
        earlier->set_name = test::sjis("前のセット");
        earlier->q_no = 9;
        earlier->answers[3].assign("earlier");
        QVERIFY(drafts::save(*earlier).isEmpty());

        Boxes boxes;  // answers いいえ to the offer
        std::unique_ptr<WizardRecord> before_saving, after_next;
        ModalScript script;
        script.then("select", choose_set)
            .then("war", read_the_notice)
            .then("answer", [&](QDialog* s) {
                before_saving = saved_draft();
                QTest::keyClicks(control<QPlainTextEdit>(s, 1004), QStringLiteral("new"));
                click(s, 1);
                after_next = saved_draft();
                cancel_with_yes(boxes, s);
            });
        script.run([&] { click(&pass_->main_screen, 1); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(boxes.shown().size(), std::size_t{2});
        QVERIFY(before_saving && after_next);
        QCOMPARE(before_saving->q_no, 9);
        QCOMPARE(after_next->set_name, sjis_of(kTitle));
        QCOMPARE(after_next->q_no, 2);
        QCOMPARE(after_next->answers[1].view(), "new");
        QVERIFY(after_next->answers[3].empty());
        QVERIFY(!drafts::exists());
    }

    void a_damaged_draft_is_set_aside() {
        std::filesystem::create_directories(pass_->folder / "state/mirevo");
        const std::string whole = draft::encode(WizardRecord{});
        write_file(drafts::path().toStdString(), whole.substr(0, whole.size() - 3));

        Boxes boxes;
        ModalScript script;
        script.then("select", [](QDialog* screen) { screen->reject(); });
        script.run([&] { click(&pass_->main_screen, 1); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(boxes.shown().size(), std::size_t{1});
        QVERIFY(boxes.shown().front().text.startsWith(
            QStringLiteral("前回の続きを読み込めませんでした。")));
        QVERIFY(boxes.shown().front().icon == Icon::warning);
        QVERIFY(!drafts::exists());
        QCOMPARE(set_aside_drafts().size(), 1);
        QCOMPARE(
            read_file((pass_->folder / "state/mirevo" / set_aside_drafts().front().toStdString())),
            whole.substr(0, whole.size() - 3));
    }

    // The set file is gone: the open failure sends the user to a fresh
    // selection, and the draft waits for a later try.
    void a_draft_whose_set_is_gone_is_kept() {
        auto earlier = std::make_unique<WizardRecord>();
        earlier->set_name = test::sjis("携帯使いに100の質問");
        earlier->q_no = 12;
        QVERIFY(drafts::save(*earlier).isEmpty());
        Boxes boxes;
        boxes.answer_next(Answer::yes);
        ModalScript script;
        script.then("select", [](QDialog* screen) { screen->reject(); });
        script.run([&] { click(&pass_->main_screen, 1); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(first_lines(boxes.texts()).value(1), kOpenFailure);
        QCOMPARE(boxes.shown().at(1).owner, &pass_->main_screen);  // over the main screen
        QVERIFY(saved_draft());
        QCOMPARE(saved_draft()->q_no, 12);
    }

private:
    std::unique_ptr<EnvironmentVariable> state_;
    std::unique_ptr<PassSetting> pass_;
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(kCrashVariable)) return die_part_way();
    ResumeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "resume_test.moc"
