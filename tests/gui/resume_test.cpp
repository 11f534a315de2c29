// Drafts of a pass: a run that dies part way, or is ended by a logout, is
// taken up again where it stopped and writes the same page as a run that never
// stopped; each pass keeps a draft of its own that no other window touches;
// declining keeps a draft; whatever stands at a draft's name is checked on the
// way in; a failed save keeps the earlier draft and says so once.

#include <signal.h>
#include <sys/stat.h>

#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/ending.h"
#include "app/pass.h"
#include "drafts/draft_format.h"
#include "drafts/draft_store.h"
#include "files/system_calls.h"
#include "pass_steps.h"
#include "questions/set_file.h"
#include "record/edition_setting.h"
#include "screens/resume_list.h"
#include "screens/start.h"
#include "widgets/previews.h"
#include "wizard_harness.h"

using namespace mirevo;
using namespace mirevo::test;
namespace answer_ids = mirevo::screens::answer_ids;
namespace desin_ids = mirevo::screens::desin_ids;

Q_DECLARE_METATYPE(mirevo::Edition)

namespace {

namespace fs = std::filesystem;

constexpr int kCrashQuestion = 56;
constexpr int kDesign = 7;  // テンプレ3(緑版)
// The child's part: "kill" (SIGKILL at question 56), "hold" (answers 1 to 5
// and waits), "answer:<signal>" (a signal while an answer is half typed),
// "design:<signal>" (a signal on the design screen).
constexpr const char* kChildVariable = "MIREVO_TEST_CHILD";

QStringList answers() {
    QStringList answers = sample_answers();
    answers[0] = QStringLiteral("一行目\nsecond line");
    answers[kCrashQuestion - 2] = QStringLiteral("the last answer before the crash");
    return answers;
}

fs::path state_folder() {
    return drafts::default_folder();
}

bool is_draft_file(const std::string& name) {
    return name == "draft" || (name.starts_with("draft-") && name.find('.') == std::string::npos);
}

// Every draft on disk, read past any lock (a running pass holds its own).
std::vector<drafts::Draft> drafts_on_disk() {
    std::vector<drafts::Draft> found;
    if (!fs::is_directory(state_folder())) return found;
    for (const std::string& name : names_in(state_folder())) {
        if (!is_draft_file(name)) continue;
        if (drafts::Decoded draft = drafts::decode(read_file(state_folder() / name))) {
            found.push_back(std::move(draft).value());
        }
    }
    return found;
}

// The one draft on disk, or nothing.
std::unique_ptr<drafts::Draft> saved_draft() {
    std::vector<drafts::Draft> found = drafts_on_disk();
    if (found.size() != 1) return nullptr;
    return std::make_unique<drafts::Draft>(std::move(found.front()));
}

std::set<std::string> draft_names() {
    std::set<std::string> names;
    if (!fs::is_directory(state_folder())) return names;
    for (const std::string& name : names_in(state_folder())) {
        if (is_draft_file(name)) names.insert(name);
    }
    return names;
}

QStringList set_aside_drafts() {
    return QDir(qpath(state_folder()))
        .entryList({QStringLiteral("*.unreadable-*")}, QDir::System | QDir::Files);
}

// A draft of the sample set as the program saves it: the set's fingerprint,
// `question` reached and the answers before it.
drafts::Draft sample_draft(int question) {
    auto record = std::make_unique<WizardRecord>();
    record->set_name = sjis_of(kTitle);
    if (!questions::read_set(*record)) qFatal("no sample set");
    record->q_no = question;
    for (int slot = 1; slot < question; ++slot) {
        record->answers[slot].assign(sjis_of(sample_answers().value(slot - 1)));
    }
    return drafts::draft_of(*record);
}

void plant(const std::string& bytes, const std::string& name = "draft-planted") {
    fs::create_directories(state_folder());
    write_file(state_folder() / name, bytes);
}

// System calls of which one fails, for as long as the object lives.
class FailingCall final {
public:
    enum Which { write, unlink };
    FailingCall(Which which, int error) {
        failing_error = error;
        table_ = files::real_calls();
        if (which == write) {
            table_.write = [](int, const void*, size_t) -> ssize_t {
                errno = failing_error;
                return -1;
            };
        } else {
            table_.unlink = [](const char*) {
                errno = failing_error;
                return -1;
            };
        }
        files::set_calls(&table_);
    }
    ~FailingCall() { files::set_calls(nullptr); }
    FailingCall(const FailingCall&) = delete;
    FailingCall& operator=(const FailingCall&) = delete;

private:
    static inline int failing_error = 0;
    files::SystemCalls table_{};
};

// --- The child's parts ---------------------------------------------------

int child_pass(const QString& part) {
    ending::take_signals();
    ending::listen(qApp);
    auto record = std::make_unique<WizardRecord>();
    screens::start main_screen;
    mirevo::drive_passes(main_screen, *record);
    main_screen.show();
    Boxes boxes;
    ModalScript script(300000);
    const int signal_number = part.section(QLatin1Char(':'), 1).toInt();
    script.then("select", choose_set).then("war", read_the_notice);
    if (part == QStringLiteral("kill")) {
        script.then("answer", [](QDialog* s) {
            type_answers(s, answers(), 1, kCrashQuestion - 1);
            commit_input(control<QPlainTextEdit>(s, answer_ids::answer_edit),
                         QStringLiteral("typed but never kept"));
            // Drafts are saved by a worker: the crash comes once it has caught up.
            QTRY_VERIFY_WITH_TIMEOUT(saved_draft() && saved_draft()->question == kCrashQuestion,
                                     120000);
            std::raise(SIGKILL);
        });
    } else if (part == QStringLiteral("hold")) {
        script.then("answer", [](QDialog* s) {
            type_answers(s, answers(), 1, 5);
            for (;;) QTest::qWait(50);  // until the parent kills it
        });
    } else if (part.startsWith(QStringLiteral("answer:"))) {
        script.then("answer", [signal_number](QDialog* s) {
            type_answers(s, answers(), 1, 2);
            commit_input(control<QPlainTextEdit>(s, answer_ids::answer_edit),
                         QStringLiteral("書きかけ"));
            std::raise(signal_number);  // ends from the event loop, right after this
        });
    } else {
        script.then("answer", answer_all(answers())).then("desin", [signal_number](QDialog*) {
            std::printf("%s\n", qPrintable(widgets::previews::own_folder()));
            std::fflush(stdout);
            std::raise(signal_number);
        });
    }
    script.run([&] { click(&main_screen, widgets::ok); });
    return 3;  // the child should have ended on its signal
}

// Starts the child's `part` in the test's folders.
void start_child(QProcess& child, const PassSetting& pass, const QString& part) {
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), part);
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(qpath(pass.folder.path()));
    child.start(QCoreApplication::applicationFilePath(), {});
}

}  // namespace

class ResumeTest final : public QObject {
    Q_OBJECT

private slots:
    void init() {
        pass_ = std::make_unique<PassSetting>();
        state_ = std::make_unique<EnvironmentVariable>("XDG_STATE_HOME",
                                                       (pass_->folder / "state").string());
        runtime_ = std::make_unique<EnvironmentVariable>("XDG_RUNTIME_DIR",
                                                         (pass_->folder / "runtime").string());
        fs::create_directories(pass_->folder / "runtime");
        fs::permissions(pass_->folder / "runtime", fs::perms::owner_all);
    }
    void cleanup() {
        runtime_.reset();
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
            .then("last", [](QDialog* screen) { click(screen, widgets::ok); });
        whole.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(whole.done(), qPrintable(whole.failure()));
        QVERIFY(draft_names().empty());  // the written page ends the draft

        QProcess child;
        start_child(child, *pass_, QStringLiteral("kill"));
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const auto draft = saved_draft();
        QVERIFY(draft);
        QCOMPARE(draft->question, kCrashQuestion);

        // "作成" again: the box offers the draft, and はい goes on at question 56.
        boxes.clear();
        boxes.answer_next(Answer::yes);
        QString shown_answer = QStringLiteral("not looked at");
        ModalScript resumed;
        resumed
            .then("answer",
                  [&](QDialog* screen) {
                      shown_answer =
                          control<QPlainTextEdit>(screen, answer_ids::answer_edit)->toPlainText();
                      type_answers(screen, answers(), kCrashQuestion, kQuestionCount);
                  })
            .then("desin", choose_design(kDesign))
            .then("filemirevo", name_the_page(QStringLiteral("resumed")))
            .then("last", [](QDialog* screen) { click(screen, widgets::ok); });
        resumed.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(resumed.done(), qPrintable(resumed.failure()));
        QCOMPARE(
            first_lines(boxes.texts()),
            QStringList{QStringLiteral("前回の続きがあります（大学生に100の質問、質問56まで）。"
                                       "続きから再開しますか？")});
        // The box says what いいえ does.
        QVERIFY(boxes.texts().front().contains(QStringLiteral("「いいえ」を選ぶと新しく作成")));
        QVERIFY(boxes.shown().front().buttons == Buttons::yes_no);
        QCOMPARE(shown_answer, QString());  // typed after the last save: not kept
        QCOMPARE(read_bytes(QStringLiteral("resumed.html")),
                 read_bytes(QStringLiteral("whole.html")));
        QVERIFY(draft_names().empty());
    }

    // The draft that today's program leaves, at its one place, goes on.
    void a_draft_of_the_earlier_version_goes_on() {
        plant(read_file(fs::path(MIREVO_TEST_DATA) / "drafts/version-1-draft"), "draft");
        Boxes boxes;
        boxes.answer_next(Answer::yes);
        QString first, shown;
        int question = 0;
        ModalScript script;
        script.then("answer", [&](QDialog* s) {
            shown = control<QPlainTextEdit>(s, answer_ids::answer_edit)->toPlainText();
            question = pass_->record->q_no;
            first = QString::fromStdString(std::string(pass_->record->answers[1].view()));
            cancel_with_yes(boxes, s);
        });
        script.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(question, 7);
        QCOMPARE(first, QStringLiteral("first answer"));
        QVERIFY(draft_names().empty());  // the confirmed cancel removed it
    }

    void typing_that_pauses_is_saved() {
        Boxes boxes;
        bool saved = false;
        ModalScript script;
        script.then("select", choose_set)
            .then("war", read_the_notice)
            .then("answer", [&](QDialog* s) {
                commit_input(control<QPlainTextEdit>(s, answer_ids::answer_edit),
                             QStringLiteral("下書き"));
                // Saved once typing has paused, without "次へ".
                QTRY_VERIFY_WITH_TIMEOUT(saved_draft() != nullptr, 20000);
                saved = saved_draft()->answers[1] == test::sjis("下書き");
                cancel_with_yes(boxes, s);
            });
        script.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QVERIFY(saved);
        QVERIFY(draft_names().empty());  // the confirmed cancel ends the draft
    }

    // いいえ keeps the draft: the new pass saves one of its own beside it, and
    // its cancel removes only its own.
    void declining_keeps_the_draft() {
        drafts::Draft earlier = sample_draft(9);
        plant(drafts::encode(earlier));

        Boxes boxes;  // answers いいえ to the offer
        std::vector<drafts::Draft> while_answering;
        ModalScript script;
        script.then("select", choose_set)
            .then("war", read_the_notice)
            .then("answer", [&](QDialog* s) {
                QTest::keyClicks(control<QPlainTextEdit>(s, answer_ids::answer_edit),
                                 QStringLiteral("new"));
                click(s, widgets::ok);
                QTRY_COMPARE_WITH_TIMEOUT(drafts_on_disk().size(), std::size_t{2}, 20000);
                while_answering = drafts_on_disk();
                cancel_with_yes(boxes, s);
            });
        script.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(while_answering.size(), std::size_t{2});
        QCOMPARE(draft_names(), std::set<std::string>{"draft-planted"});
        QVERIFY(saved_draft() && *saved_draft() == earlier);
    }

    // The set file is gone: the open failure sends the user to a fresh
    // selection, and the draft waits for a later try, whatever that pass does.
    void a_draft_whose_set_is_gone_is_kept() {
        drafts::Draft earlier = sample_draft(12);
        earlier.set_name = test::sjis("携帯使いに100の質問");
        plant(drafts::encode(earlier));
        Boxes boxes;
        boxes.answer_next(Answer::yes);
        ModalScript script;
        script.then("select", choose_set)
            .then("war", read_the_notice)
            .then("answer", [&](QDialog* s) {
                QTest::keyClicks(control<QPlainTextEdit>(s, answer_ids::answer_edit),
                                 QStringLiteral("other"));
                click(s, widgets::ok);
                QTRY_COMPARE_WITH_TIMEOUT(drafts_on_disk().size(), std::size_t{2}, 20000);
                cancel_with_yes(boxes, s);
            });
        script.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(first_lines(boxes.texts()).value(1), kOpenFailure);
        QCOMPARE(boxes.shown().at(1).owner, &pass_->main_screen);  // over the main screen
        QVERIFY(saved_draft() && *saved_draft() == earlier);
    }

    // Whatever stands at a draft's name is checked before use: it is reported,
    // moved aside (never deleted, never followed), and the pass starts afresh.
    void what_cannot_be_a_draft_is_set_aside_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cut short") << "cut" << QStringLiteral("壊れています");
        QTest::newRow("a FIFO") << "fifo" << QStringLiteral("続きのファイルではありません");
        QTest::newRow("a title that is a path")
            << "path" << QStringLiteral("名前が正しくありません");
    }
    void what_cannot_be_a_draft_is_set_aside() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        drafts::Draft draft = sample_draft(3);
        const std::string whole = drafts::encode(draft);
        const fs::path elsewhere = pass_->folder / "elsewhere";
        if (kind == QStringLiteral("cut")) {
            plant(whole.substr(0, whole.size() - 3));
        } else if (kind == QStringLiteral("fifo")) {
            fs::create_directories(state_folder());
            QCOMPARE(::mkfifo((state_folder() / "draft-planted").c_str(), 0600), 0);
        } else {
            // A title that would read a set file outside every set folder.
            fs::create_directories(elsewhere);
            write_file(elsewhere / "<i>x.txt", "outside\r\n");
            draft.set_name = (elsewhere / "<i>x").string();
            plant(drafts::encode(draft));
        }

        Boxes boxes;
        ModalScript script;
        script.then("select", [](QDialog* screen) { screen->reject(); });
        script.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(boxes.shown().size(), std::size_t{1});
        const QString text = boxes.shown().front().text;
        QVERIFY2(text.startsWith(QStringLiteral("前回の続きを読み込めませんでした。")) &&
                     text.contains(reason),
                 qPrintable(text));
        QVERIFY(boxes.shown().front().icon == Icon::warning);
        QVERIFY(draft_names().empty());
        QCOMPARE(set_aside_drafts().size(), 1);
        if (kind == QStringLiteral("cut")) {
            QCOMPARE(read_file(state_folder() / set_aside_drafts().front().toStdString()),
                     whole.substr(0, whole.size() - 3));
        }
    }

    // Several drafts: a list, newest first; 削除 asks, then removes one; 再開
    // goes on with the chosen one.
    void several_drafts_are_listed() {
        plant(drafts::encode(sample_draft(20)), "draft-older");
        fs::last_write_time(state_folder() / "draft-older",
                            fs::file_time_type::clock::now() - std::chrono::hours(1));
        plant(drafts::encode(sample_draft(30)), "draft-newer");
        Boxes boxes;
        boxes.answer_next(Answer::yes);  // the delete question
        QStringList listed;
        int question = 0;
        ModalScript script;
        script
            .then("resume_list",
                  [&](QDialog* list_screen) {
                      auto* list = list_screen->findChild<QListWidget*>();
                      for (int row = 0; row < list->count(); ++row)
                          listed << list->item(row)->text();
                      list->setCurrentRow(0);
                      for (auto* button : list_screen->findChildren<QPushButton*>()) {
                          if (button->text() == QStringLiteral("削除")) {
                              QTest::mouseClick(button, Qt::LeftButton);
                          }
                      }
                      // Enter goes on with the one left, wherever the click left the focus.
                      QTest::keyClick(list_screen->focusWidget(), Qt::Key_Return);
                  })
            .then("answer", [&](QDialog* s) {
                question = pass_->record->q_no;
                s->done(QDialog::Rejected);
            });
        script.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(listed.size(), 2);
        QVERIFY2(listed[0].contains(QStringLiteral("質問30まで")) &&
                     listed[1].contains(QStringLiteral("質問20まで")),
                 qPrintable(listed.join(QLatin1Char('|'))));
        QCOMPARE(boxes.shown().size(), std::size_t{1});
        QVERIFY(boxes.texts().front().startsWith(QStringLiteral("この続きを削除しますか？")));
        // A hundred answers go with it: Enter on the box keeps them.
        QVERIFY(boxes.shown().front().buttons == Buttons::yes_no_default_no);
        QCOMPARE(question, 20);
        QVERIFY(draft_names().empty());  // one deleted, the other ended with its pass
    }

    // Escape and キャンセル on the list go back to the main screen: no pass
    // starts and every draft stays; 新しく作成 starts a new pass, keeping them.
    void leaving_the_draft_list_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("new_pass");
        QTest::newRow("Escape") << QStringLiteral("Escape") << false;
        QTest::newRow("キャンセル") << QStringLiteral("キャンセル") << false;
        QTest::newRow("新しく作成") << QStringLiteral("新しく作成") << true;
    }
    void leaving_the_draft_list() {
        QFETCH(QString, how);
        QFETCH(bool, new_pass);
        plant(drafts::encode(sample_draft(20)), "draft-older");
        plant(drafts::encode(sample_draft(30)), "draft-newer");
        Boxes boxes;
        ModalScript script;
        script.then("resume_list", [&](QDialog* list_screen) {
            if (how == QStringLiteral("Escape")) {
                QTest::keyClick(list_screen->focusWidget(), Qt::Key_Escape);
                return;
            }
            // Tab to the button, then Space, as the keyboard reaches it.
            QWidget* start = list_screen->focusWidget();
            for (int tabs = 0; tabs < 8; ++tabs) {
                auto* button = qobject_cast<QPushButton*>(list_screen->focusWidget());
                if (button && button->text() == how) break;
                QTest::keyClick(list_screen->focusWidget(), Qt::Key_Tab);
                QVERIFY(list_screen->focusWidget() != start || tabs == 0);
            }
            QCOMPARE(qobject_cast<QPushButton*>(list_screen->focusWidget())->text(), how);
            QTest::keyClick(list_screen->focusWidget(), Qt::Key_Space);
        });
        if (new_pass) script.then("select", [](QDialog* screen) { screen->reject(); });
        script.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QVERIFY(boxes.shown().empty());
        QCOMPARE(draft_names(), (std::set<std::string>{"draft-newer", "draft-older"}));
    }

    // A folder with hundreds of other files named like drafts (and a lock an
    // earlier version left beside one): the list shows, whether before the
    // drafts are found or after, and lists the drafts alone; the keys go on
    // with one; nothing else is reported, moved, locked or changed.
    void drafts_among_other_files_data() {
        QTest::addColumn<int>("patience_ms");
        QTest::newRow("shown while looking") << 0;
        QTest::newRow("shown once found") << 60000;
    }
    void drafts_among_other_files() {
        QFETCH(int, patience_ms);
        set_draft_patience(std::chrono::milliseconds(patience_ms));
        plant(drafts::encode(sample_draft(20)), "draft-older");
        fs::last_write_time(state_folder() / "draft-older",
                            fs::file_time_type::clock::now() - std::chrono::hours(1));
        plant(drafts::encode(sample_draft(30)), "draft-newer");
        constexpr int kJunk = 400;
        for (int n = 0; n < kJunk; ++n)
            plant("junk " + std::to_string(n), "draft-" + std::to_string(n));
        plant("", "draft-0.lock");
        Boxes boxes;
        int question = 0;
        ModalScript script;
        script
            .then("resume_list",
                  [&](QDialog* list_screen) {
                      auto* list = list_screen->findChild<QListWidget*>();
                      QCOMPARE(list->accessibleName(), QStringLiteral("前回の続き"));
                      QTRY_COMPARE(list->count(), 2);
                      QTRY_VERIFY(list->hasFocus());
                      QTest::keyClick(list, Qt::Key_Down);
                      QTest::keyClick(list, Qt::Key_Return);
                  })
            .then("answer", [&](QDialog* s) {
                question = pass_->record->q_no;
                s->done(QDialog::Rejected);
            });
        script.run([&] { click(&pass_->main_screen, widgets::ok); });
        set_draft_patience(std::chrono::milliseconds(5));
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(question, 20);
        QVERIFY(boxes.shown().empty());
        QVERIFY(set_aside_drafts().isEmpty());
        std::size_t files = 0;
        for (const std::string& name : names_in(state_folder())) {
            QVERIFY2(!name.ends_with(".lock") || name == "draft-newer.lock", name.c_str());
            ++files;
        }
        QVERIFY(files >= kJunk);
        QCOMPARE(read_file(state_folder() / "draft-399"), std::string("junk 399"));
    }

    // Before its drafts are found the list says so, to the eye and to a
    // screen reader, and nothing can be resumed or removed; then it lists
    // them, or ends as a new pass when there are none.
    void the_list_says_that_it_is_looking() {
        screens::resume_list list([](int) { return true; });
        list.show();
        auto* status = list.findChild<QLabel*>(QStringLiteral("status"));
        auto* rows = list.findChild<QListWidget*>();
        QVERIFY(status->isVisible());
        QCOMPARE(status->text(), QStringLiteral("前回の続きを探しています…"));
        QCOMPARE(rows->accessibleDescription(), status->text());
        QTest::keyClick(rows, Qt::Key_Return);
        QVERIFY(list.isVisible());
        QCOMPARE(list.chosen(), -1);
        for (auto* button : list.findChildren<QPushButton*>()) {
            const bool needs_a_draft = button->text() == QStringLiteral("再開") ||
                                       button->text() == QStringLiteral("削除");
            QCOMPARE(button->isEnabled(), !needs_a_draft);
        }

        list.fill({{QStringLiteral("A"), 3, {}}, {QStringLiteral("B"), 9, {}}});
        QVERIFY(!status->isVisible());
        QVERIFY(rows->accessibleDescription().isEmpty());
        QCOMPARE(rows->count(), 2);
        QTest::keyClick(rows, Qt::Key_Down);
        QTest::keyClick(rows, Qt::Key_Return);
        QCOMPARE(list.result(), int(QDialog::Accepted));
        QCOMPARE(list.chosen(), 1);

        screens::resume_list empty([](int) { return true; });
        empty.show();
        empty.fill({});
        QCOMPARE(empty.result(), screens::resume_list::kNewPass);
        QVERIFY(!empty.isVisible());
    }

    // A draft from a newer version stays where it is, for that version.
    void a_newer_draft_is_left_for_its_version() {
        plant("mirevo-draft 5\nwhatever comes later\n");
        Boxes boxes;
        ModalScript script;
        script.then("select", [](QDialog* screen) { screen->reject(); });
        script.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(boxes.shown().size(), std::size_t{1});
        QVERIFY(boxes.shown().front().text.contains(QStringLiteral("新しい版")));
        QCOMPARE(draft_names(), std::set<std::string>{"draft-planted"});
        QVERIFY(set_aside_drafts().isEmpty());
    }

    // Two windows: the second neither offers nor touches the draft that the
    // first holds, and once the first has died its draft is offered.
    void a_draft_held_by_another_window_is_left_alone() {
        QProcess first;
        start_child(first, *pass_, QStringLiteral("hold"));
        QTRY_VERIFY_WITH_TIMEOUT(saved_draft() && saved_draft()->question == 6, 120000);

        Boxes boxes;
        ModalScript second;
        second.then("select", choose_set)
            .then("war", read_the_notice)
            .then("answer", [&](QDialog* s) {
                QTest::keyClicks(control<QPlainTextEdit>(s, answer_ids::answer_edit),
                                 QStringLiteral("second"));
                click(s, widgets::ok);
                QTRY_COMPARE_WITH_TIMEOUT(drafts_on_disk().size(), std::size_t{2}, 20000);
                cancel_with_yes(boxes, s);
            });
        second.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(second.done(), qPrintable(second.failure()));
        QCOMPARE(boxes.shown().size(), std::size_t{1});  // the cancel question only
        QVERIFY(saved_draft() && saved_draft()->question == 6);

        first.kill();
        QVERIFY(first.waitForFinished(60000));
        boxes.clear();
        ModalScript third;
        third.then("select", [](QDialog* screen) { screen->reject(); });
        third.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(third.done(), qPrintable(third.failure()));
        QCOMPARE(first_lines(boxes.texts()),
                 QStringList{QStringLiteral("前回の続きがあります（大学生に100の質問、質問6まで）。"
                                            "続きから再開しますか？")});
        QCOMPARE(saved_draft()->answers[5], sjis_of(answers()[4]));
    }

    // A logout (SIGTERM, SIGHUP) or Ctrl+C keeps what is on screen, the
    // answer being typed included, and leaves no preview folder behind.
    void an_ending_signal_saves_and_cleans_up_data() {
        QTest::addColumn<int>("signal_number");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void an_ending_signal_saves_and_cleans_up() {
        QFETCH(int, signal_number);
        QProcess typing;
        start_child(typing, *pass_, QStringLiteral("answer:%1").arg(signal_number));
        QVERIFY(typing.waitForFinished(120000));
        QCOMPARE(typing.exitStatus(), QProcess::CrashExit);
        const auto draft = saved_draft();
        QVERIFY(draft);
        QCOMPARE(draft->question, 3);
        QCOMPARE(draft->answers[3], test::sjis("書きかけ"));
        QCOMPARE(draft->answers[2], sjis_of(answers()[1]));
        fs::remove_all(state_folder());

        QProcess designing;
        designing.setProcessChannelMode(QProcess::SeparateChannels);
        start_child(designing, *pass_, QStringLiteral("design:%1").arg(signal_number));
        QVERIFY(designing.waitForFinished(120000));
        QCOMPARE(designing.exitStatus(), QProcess::CrashExit);
        const QString previews =
            QString::fromLocal8Bit(designing.readAllStandardOutput()).trimmed();
        QVERIFY(previews.startsWith(qpath(pass_->folder / "runtime")));
        QVERIFY(!QFileInfo::exists(previews));
        QVERIFY(names_in(pass_->folder / "runtime").empty());
        QCOMPARE(saved_draft()->answers[kQuestionCount], sjis_of(answers().back()));
    }

    // A full disk: the earlier draft stays whole, and the user hears of it
    // once in the pass.
    void a_failed_save_keeps_the_earlier_draft_and_says_so_once() {
        const drafts::Draft earlier = sample_draft(4);
        plant(drafts::encode(earlier));
        Boxes boxes;
        boxes.answer_next(Answer::yes);
        std::vector<drafts::Draft> after_failures;
        ModalScript script;
        script.then("answer", [&](QDialog* s) {
            {
                FailingCall full(FailingCall::write, ENOSPC);
                for (int step = 0; step < 3; ++step) {
                    QTest::keyClicks(control<QPlainTextEdit>(s, answer_ids::answer_edit),
                                     QStringLiteral("lost"));
                    click(s, widgets::ok);
                }
                QTRY_COMPARE_WITH_TIMEOUT(boxes.shown().size(), std::size_t{2}, 20000);
            }
            after_failures = drafts_on_disk();
            cancel_with_yes(boxes, s);
        });
        script.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(after_failures.size(), std::size_t{1});
        QVERIFY(after_failures.front() == earlier);
        QCOMPARE(boxes.shown().size(), std::size_t{3});  // offer, one warning, cancel question
        QVERIFY(boxes.shown().at(1).icon == Icon::warning);
        QVERIFY2(boxes.shown().at(1).text.contains(QStringLiteral("ディスクの空きがありません")),
                 qPrintable(boxes.shown().at(1).text));
    }

    // A state folder that refuses the removal: the finished pass is not
    // offered again.
    void a_finished_pass_is_not_offered_again() {
        {
            FailingCall refusing(FailingCall::unlink, EACCES);
            Boxes boxes;
            boxes.answer_next(Answer::yes);
            plant(drafts::encode(sample_draft(kQuestionCount)));
            ModalScript script;
            script.then("answer", [](QDialog* s) { click(s, widgets::ok); })
                .then("desin", choose_design(kDesign))
                .then("filemirevo", name_the_page(QStringLiteral("done")))
                .then("last", [](QDialog* screen) { click(screen, widgets::ok); });
            script.run([&] { click(&pass_->main_screen, widgets::ok); });
            QVERIFY2(script.done(), qPrintable(script.failure()));
        }
        Boxes boxes;
        ModalScript again;
        again.then("select", [](QDialog* screen) { screen->reject(); });
        again.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(again.done(), qPrintable(again.failure()));
        QVERIFY(boxes.shown().empty());
    }

    // A pass that died after its design was chosen goes on with that design.
    void the_design_is_restored() {
        drafts::Draft draft = sample_draft(kQuestionCount);
        draft.design = test::sjis("テンプレ3(緑版)");
        plant(drafts::encode(draft));
        Boxes boxes;
        boxes.answer_next(Answer::yes);
        int chosen = -2;
        ModalScript script;
        script.then("answer", [](QDialog* s) { click(s, widgets::ok); })
            .then("desin",
                  [&](QDialog* s) {
                      chosen = control<QComboBox>(s, desin_ids::design_list)->currentIndex();
                      click(s, widgets::ok);
                  })
            .then("filemirevo", name_the_page(QStringLiteral("restored")))
            .then("last", [](QDialog* screen) { click(screen, widgets::ok); });
        script.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(chosen, kDesign);
        QVERIFY(read_bytes(QStringLiteral("restored.html")).size() > 0);
    }

    // A pass that goes on from a draft starts at the draft's edition, whatever
    // the setting says, with "検索エンジンに載せない" as the setting has it; the
    // draft saved after the design screen holds the edition chosen there.
    void the_edition_is_the_drafts_data() {
        QTest::addColumn<QString>("in_draft");
        QTest::addColumn<Edition>("remembered");
        QTest::addColumn<bool>("noindex");
        QTest::newRow("modern draft, classic remembered") << "modern" << Edition::classic << false;
        QTest::newRow("modern draft, not indexed") << "modern" << Edition::modern << true;
        QTest::newRow("classic draft, modern remembered") << "" << Edition::modern << false;
    }
    void the_edition_is_the_drafts() {
        QFETCH(QString, in_draft);
        QFETCH(Edition, remembered);
        QFETCH(bool, noindex);
        QVERIFY(edition_setting::write({remembered, true}));
        drafts::Draft draft = sample_draft(kQuestionCount);
        draft.edition = in_draft.toStdString();
        plant(drafts::encode(draft));
        const bool modern = !in_draft.isEmpty();
        const Edition chosen = modern ? Edition::classic : Edition::modern;
        Boxes boxes;
        boxes.answer_next(Answer::yes);
        bool opened_modern = !modern;
        bool opened_noindex = !noindex;
        bool saved = false;
        ModalScript script;
        script.then("answer", [](QDialog* s) { click(s, widgets::ok); })
            .then("desin",
                  [&](QDialog* s) {
                      opened_modern =
                          control<QRadioButton>(s, desin_ids::modern_edition)->isChecked();
                      opened_noindex = control<QCheckBox>(s, desin_ids::noindex)->isChecked();
                      choose_design_in(kDesign, chosen)(s);
                  })
            .then("filemirevo",
                  [&](QDialog* s) {
                      const std::string name = modern ? "" : "modern";
                      saved = QTest::qWaitFor([&] {
                          const std::unique_ptr<drafts::Draft> now = saved_draft();
                          return now && now->edition == name && !now->design.empty();
                      });
                      name_the_page(QStringLiteral("resumed"))(s);
                  })
            .then("last", [](QDialog* screen) { click(screen, widgets::ok); });
        script.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(opened_modern, modern);
        QCOMPARE(opened_noindex, noindex);
        QVERIFY2(saved, "the draft after the design screen holds the chosen edition");
        QCOMPARE(pass_->record->edition, chosen);
        QCOMPARE(
            read_bytes(QStringLiteral("resumed.html")).startsWith("\xEF\xBB\xBF<!DOCTYPE html>"),
            chosen == Edition::modern);
    }

    // The set file was cut to three questions since the draft: the resumed
    // pass says so instead of showing an empty question without a word.
    void a_changed_set_is_reported() {
        plant(drafts::encode(sample_draft(41)));
        write_set(kTitle, sample_set_lines().mid(0, 5));
        Boxes boxes;
        boxes.answer_next(Answer::yes);
        ModalScript script;
        script.then("answer", [&](QDialog* s) { s->done(QDialog::Rejected); });
        script.run([&] { click(&pass_->main_screen, widgets::ok); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(boxes.shown().size(), std::size_t{2});
        QVERIFY2(boxes.texts().at(1).contains(QStringLiteral("変わっています")),
                 qPrintable(boxes.texts().at(1)));
    }

private:
    std::unique_ptr<PassSetting> pass_;
    std::unique_ptr<EnvironmentVariable> state_;
    std::unique_ptr<EnvironmentVariable> runtime_;
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        return child_pass(qEnvironmentVariable(kChildVariable));
    }
    ResumeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "resume_test.moc"
