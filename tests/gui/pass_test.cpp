// Passes that end early: every end comes back to the main screen, and a set
// file that cannot be opened leads to a fresh set selection.

#include <QComboBox>
#include <QListWidget>
#include <QtTest>

#include <QPlainTextEdit>
#include <filesystem>

#include "app/pass.h"
#include "questions/catalogue.h"
#include "screens/answer.h"
#include "screens/select.h"
#include "screens/start.h"
#include "screens/war.h"
#include "text/encoding.h"
#include "widgets/hreftext.h"
#include "wizard_harness.h"

using mirevo::WizardRecord;
using mirevo::test::Boxes;
using mirevo::test::ModalScript;
using mirevo::widgets::control_name;
namespace screens = mirevo::screens;
namespace widgets = mirevo::widgets;
namespace answer_ids = screens::answer_ids;
namespace select_ids = screens::select_ids;
namespace war_ids = screens::war_ids;

namespace {

const QString kPresentTitle = QStringLiteral("大学生に100の質問");    // genre 3
const QString kMissingTitle = QStringLiteral("携帯使いに100の質問");  // genre 4

// Picks `title` of `genre` on a set selection screen and confirms.
ModalScript::Action choose(int genre, QString title) {
    // The lambda captures genre and title by value because it runs later, when the script meets
    // the screen, after choose has returned.
    return [genre, title](QDialog* screen) {
        // The genre is set first, and the title is then looked up in the list as it stands after
        // that change.
        screen->findChild<QComboBox*>(control_name(select_ids::genre_box))->setCurrentIndex(genre);
        auto* list = screen->findChild<QListWidget*>(control_name(select_ids::title_list));
        // MatchExactly selects only an item whose whole text equals title.
        list->findItems(title, Qt::MatchExactly).value(0)->setSelected(true);
        // Accepting confirms the choice, as the OK of the selection screen would.
        screen->accept();
    };
}

// Ends any screen as its cancel would; scripts use it as their last step to end the pass.
void cancel(QDialog* screen) {
    screen->reject();
}

}  // namespace

class PassTest final : public QObject {
    Q_OBJECT

private slots:
    // The missing title is chosen twice, and each choice brings an open-failure warning and a
    // fresh selection; the third selection is cancelled.
    void missing_set_file_leads_to_a_fresh_selection() {
        mirevo::test::ScratchFolder folder{true};
        auto record = std::make_unique<WizardRecord>();
        mirevo::screens::start main_screen;
        mirevo::drive_passes(main_screen, *record);
        main_screen.show();
        ModalScript script;
        // Stays -1 if the second selection never comes, so the comparison with 1 below fails in
        // that case.
        int emptied_again = -1;
        int warnings = 0;
        script.then("select", choose(4, kMissingTitle))
            .then("select",
                  [&](QDialog* screen) {
                      // The warning came between the two selections; the answers
                      // written after the first opening are gone again.
                      emptied_again = record->answers[7].empty();
                      // choose returns the action, which is run at once on the screen already
                      // open.
                      choose(4, kMissingTitle)(screen);
                  })
            .then("select", cancel);
        // Every message box goes to this handler, which answers OK, counts the box and writes
        // answer 7, so the next selection can show whether the failed opening empties the answers
        // again.
        mirevo::widgets::msgbox::set_handler([&](const mirevo::test::Message&) {
            ++warnings;
            record->answers[7].assign("typed in between");
            return mirevo::test::Answer::ok;
        });
        script.run([&] { mirevo::run_pass(*record, &main_screen); });
        // The empty handler ends the redirection, so no later box reaches a lambda whose captured
        // locals are gone.
        mirevo::widgets::msgbox::set_handler({});
        QVERIFY2(script.done(), qPrintable(script.failure()));
        // Two warnings, one for each choice of the missing title.
        QCOMPARE(warnings, 2);
        QCOMPARE(emptied_again, 1);
        // The record keeps the chosen title in Shift JIS even though its file could not be opened.
        QCOMPARE(record->set_name, mirevo::test::sjis_of(kMissingTitle));
        // Cancelling the last selection leaves the answers emptied.
        QVERIFY(record->answers[7].empty());
        QVERIFY(main_screen.isEnabled() && main_screen.isVisible());
    }

    void missing_file_warning_is_the_open_failure_box() {
        mirevo::test::ScratchFolder folder{true};
        auto record = std::make_unique<WizardRecord>();
        // Boxes records each box shown, so its text and icon can be checked afterwards.
        Boxes boxes;
        mirevo::screens::start main_screen;
        mirevo::drive_passes(main_screen, *record);
        ModalScript script;
        script.then("select", choose(4, kMissingTitle)).then("select", cancel);
        script.run([&] { mirevo::run_pass(*record, &main_screen); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        // Only first lines are compared, and the list must hold exactly one box, the open failure.
        QCOMPARE(mirevo::test::first_lines(boxes.texts()), QStringList{mirevo::test::kOpenFailure});
        QCOMPARE(boxes.shown().front().icon, mirevo::test::Icon::warning);
    }

    void cancel_ends_the_pass_data() {
        // Each row lists the screens the pass should show; the last one is cancelled.
        QTest::addColumn<QStringList>("screens");
        QTest::newRow("on the set selection") << QStringList({"select"});
        QTest::newRow("on the notice") << QStringList({"select", "war"});
    }

    void cancel_ends_the_pass() {
        QFETCH(QStringList, screens);
        mirevo::test::ScratchFolder folder{true};
        // With this set file on disk, choosing the present title gets past the selection to the
        // notice.
        mirevo::test::write_set(kPresentTitle, mirevo::test::sample_set_lines());
        auto record = std::make_unique<WizardRecord>();
        // An answer from an earlier pass, which a cancelled pass must clear.
        record->answers[1].assign("earlier pass");
        Boxes boxes;
        mirevo::screens::start main_screen;
        mirevo::drive_passes(main_screen, *record);
        main_screen.show();
        // Waits until the main screen is exposed, so the pass's screens open over a shown window.
        QVERIFY(QTest::qWaitForWindowExposed(&main_screen));

        ModalScript script;
        for (int i = 0; i < screens.size(); ++i) {
            // For example, with {"select", "war"} the selection chooses the present title and the
            // notice is cancelled.
            const bool last = i + 1 == screens.size();
            // Wrapping cancel in ModalScript::Action gives both arms of the conditional the same
            // type.
            script.then(screens[i], last ? ModalScript::Action(cancel) : choose(3, kPresentTitle));
        }
        script.run([&] { mirevo::run_pass(*record, &main_screen); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        // The seen list must equal the row's list, so no screen opened beyond the cancelled one.
        QCOMPARE(script.seen(), screens);
        QVERIFY(boxes.shown().empty());
        QVERIFY(record->answers[1].empty());
        // Back on the main screen, which can start another pass.
        QVERIFY(main_screen.isVisible());
        // No modal screen is left open after the pass.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // A second pass that opens its selection shows that the main screen can start passes
        // again.
        ModalScript again;
        again.then("select", cancel);
        again.run([&] { mirevo::run_pass(*record, &main_screen); });
        QVERIFY2(again.done(), qPrintable(again.failure()));
    }

    // Installed as the desktop's data, every shipped sample set gets through
    // the notice to its first question; having no provider site, its notice
    // link reads as plain text.
    void every_shipped_set_reaches_its_first_question() {
        mirevo::test::ScratchFolder folder{true};
        // Only the symlink to the shipped q_mat folder is placed under share/mirevo here.
        std::filesystem::create_directories(folder / "share/mirevo");
        std::filesystem::create_directory_symlink(
            std::filesystem::path(MIREVO_TEST_DATA) / "../../data/q_mat",
            folder / "share/mirevo/q_mat");
        // XDG_DATA_DIRS points at the scratch share folder, so the sets are found through the
        // symlink.
        const mirevo::test::EnvironmentVariable dirs("XDG_DATA_DIRS", (folder / "share").string());
        auto record = std::make_unique<WizardRecord>();
        Boxes boxes;
        boxes.always_yes();  // the quit question that ends each pass
        mirevo::screens::start main_screen;
        mirevo::drive_passes(main_screen, *record);
        // The position of the genre in genres(), used as the index of the genre box.
        int genre = 0;
        for (const mirevo::questions::Genre& set_genre : mirevo::questions::genres()) {
            for (const std::string& title : set_genre.titles) {
                // Titles are converted to UTF-8 so they compare equal to the text in the title
                // list.
                const QString name = QString::fromStdString(mirevo::encoding::to_utf8(title));
                bool plain_notice = false;
                QString first_question;
                ModalScript script;
                script.then("select", choose(genre, name))
                    .then("war",
                          [&](QDialog* screen) {
                              auto* link = screen->findChild<widgets::hreftext*>(
                                  control_name(war_ids::provider_link));
                              // A link that leads nowhere is the plain-text notice the test
                              // expects.
                              plain_notice = !link->leads_somewhere();
                              screen->accept();
                          })
                    .then("answer", [&](QDialog* screen) {
                        const auto* question = screen->findChild<QPlainTextEdit*>(
                            control_name(answer_ids::question_view));
                        first_question = question->toPlainText();
                        // Rejecting the first question ends the pass with the quit question, which
                        // Boxes answers yes.
                        screen->reject();
                    });
                script.run([&] { mirevo::run_pass(*record, &main_screen); });
                // Each failure names its set, so one bad set does not hide among the others.
                QVERIFY2(script.done(), qPrintable(name + QStringLiteral(": ") + script.failure()));
                QVERIFY2(plain_notice, qPrintable(name));
                QVERIFY2(first_question.startsWith(QStringLiteral("001.")), qPrintable(name));
            }
            // Counted for every genre, including one without titles, so the index stays in step
            // with the genre box.
            ++genre;
        }
        // Each pass above adds one quit question, so this fixed total changes if a pass skips its
        // quit question or if the shipped sets change in number.
        QCOMPARE(mirevo::test::first_lines(boxes.texts()).count(mirevo::test::kQuitQuestion), 23);
    }

    void screens_of_a_pass_are_centred_over_the_main_screen() {
        mirevo::test::ScratchFolder folder{true};
        auto record = std::make_unique<WizardRecord>();
        mirevo::screens::start main_screen;
        mirevo::drive_passes(main_screen, *record);
        main_screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main_screen));
        QWidget* seen_parent = nullptr;
        ModalScript script;
        script.then("select", [&](QDialog* screen) {
            // The screen's parent is taken while it is open; the check below expects the main
            // screen.
            seen_parent = screen->parentWidget();
            screen->reject();
        });
        script.run([&] { mirevo::run_pass(*record, &main_screen); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(seen_parent, &main_screen);
    }
};

// QTEST_MAIN supplies main, creating the application before running PassTest.
QTEST_MAIN(PassTest)
#include "pass_test.moc"
