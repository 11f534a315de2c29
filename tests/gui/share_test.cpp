// The share screen: opened from the completion screen's 共有…, it copies and
// saves exactly the text share_text makes and the pictures draw_answers
// draws, for the ticked questions only, and says so when a save fails.

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "pictures/answer_pictures.h"
#include "screens/last.h"
#include "screens/share.h"
#include "share/share_text.h"
#include "widgets/question_list.h"
#include "wizard_harness.h"
#include "writer/designs.h"

using namespace mirevo;
using namespace mirevo::test;
using ShareScreen = screens::share;
namespace texts = mirevo::share;
namespace fs = std::filesystem;

// Drives the share screen through its own controls and checks what it shows, copies and saves
// against share_text and draw_answers called directly on the same record, so the screen has to
// reproduce those functions byte for byte and pixel for pixel. Before each test function, init
// gives a fresh ScratchFolder and a fresh pass_record, and page_ names a page in that folder whose
// folder and stem the screen is expected to propose for saves and picture names. Dialogs replaces
// the file and folder choosers with fixed answers, and Boxes collects the message boxes and
// answers them, so no real modal waits for a user. The metatype declaration lets QFETCH carry
// share::Format values in the data-driven rows.
Q_DECLARE_METATYPE(mirevo::share::Format)

namespace {

// choose_answered is expected to tick exactly questions 1 to kAnswered, and tests that need more
// answers assign them to record_ themselves before building the screen.
constexpr int kAnswered = 6;  // questions 1 to 6 have answers

// A written pass: six answers with markup, line breaks and characters that
// the text formats treat differently, in a design of the framed family.
std::unique_ptr<WizardRecord> pass_record() {
    auto record = std::make_unique<WizardRecord>();
    // share_button_opens_the_screen expects this name, after the sjis conversion and the screen's
    // decoding back, as the first line of the text preview.
    record->set_name = test::sjis("大学生に100の質問");
    record->provider_name.assign(test::sjis("質問提供サイト"));
    record->provider_url.assign("https://provider.example/");
    for (int i = 1; i <= kQuestionCount; ++i) {
        // Each question gets a three-wide, zero-padded number in front of its text, so question 7
        // reads 007.質問その7.
        record->questions[i].assign(test::sjis(
            QStringLiteral("%1.質問その%2").arg(i, 3, 10, QLatin1Char('0')).arg(i).toStdString()));
    }
    const char* answers[kAnswered] = {"みれぼ太郎",
                                      "<b>太字</b>と<i>斜体</i>",
                                      "一行目\r\n二行目",
                                      "&lt;script&gt; & *星*",
                                      "<a href=\"https://example.com/\">リンク</a>",
                                      "# 見出しではない"};
    // The answers array is 0-based but questions are numbered from 1, so answers[0] lands on
    // question 1 and questions 7 onward stay unanswered.
    for (int i = 0; i < kAnswered; ++i) record->answers[i + 1].assign(test::sjis(answers[i]));
    record->design.assign(writer::design_name_sjis(4));
    record->edition = Edition::modern;
    return record;
}

QPushButton* button(const QWidget* screen, const char* name) {
    // findChild returns nullptr when no child has this object name; callers use the result
    // directly, so these object names are part of what the tests pin down.
    return screen->findChild<QPushButton*>(QString::fromLatin1(name));
}

QTreeWidget* question_list(const QWidget* screen) {
    // Row r of this list holds question r + 1, which tick_only and keyboard_and_names rely on when
    // they pick rows.
    return screen->findChild<QTreeWidget*>(QStringLiteral("questions"));
}

void choose_format(ShareScreen& screen, const QString& text) {
    for (QRadioButton* radio : screen.findChildren<QRadioButton*>()) {
        // Matches by visible label, so the radio labels are part of the contract; when no label
        // matches, nothing is clicked and the format stays as it was.
        if (radio->text() == text) QTest::mouseClick(radio, Qt::LeftButton);
    }
}

QString radio_of(texts::Format format) {
    // Any format other than markdown maps to the テキスト label; the picture format is chosen by its
    // own label 画像 instead.
    return format == texts::Format::markdown ? QStringLiteral("Markdown")
                                             : QStringLiteral("テキスト");
}

// Ticks exactly `questions` as a user would: すべて外す, then Space on each row.
void tick_only(ShareScreen& screen, const std::vector<int>& questions) {
    // The screen opens with every question ticked, so everything is cleared first; otherwise the
    // rows below would be toggled off rather than on.
    QTest::mouseClick(button(&screen, "choose_none"), Qt::LeftButton);
    QTreeWidget* list = question_list(&screen);
    for (int question : questions) {
        // Question 90 selects row 89. Space toggles, so a question listed twice would be ticked
        // and then unticked again.
        list->setCurrentItem(list->topLevelItem(question - 1), 0);
        QTest::keyClick(list, Qt::Key_Space);
    }
}

int picture_count(const ShareScreen& screen) {
    // The screen shows one QLabel named picture for each drawn picture, so this count is compared
    // with draw_answers' result.
    return int(screen.findChildren<QLabel*>(QStringLiteral("picture")).size());
}

QString utf8(const std::string& bytes) {
    // share_text returns bytes and fromStdString decodes them as UTF-8, so the comparisons below
    // are of decoded text rather than raw bytes.
    return QString::fromStdString(bytes);
}

// Answers the save dialogs with fixed paths and keeps what they were offered.
class Dialogs final {
public:
    // Both choosers capture this, so the Dialogs object has to outlive every save the screen runs;
    // the destructor puts empty choosers back so later tests do not reach a destroyed object.
    explicit Dialogs(QString answer) : answer_(std::move(answer)) {
        screens::share_dialogs::set_file_chooser(
            [this](QWidget*, const QString& suggested, const QString& filter) {
                // A file chooser call records two entries, the suggested path and then the filter,
                // so offered().value(0) is the suggested path.
                offered_ << suggested << filter;
                return answer_;
            });
        screens::share_dialogs::set_folder_chooser([this](QWidget*, const QString& start) {
            // A folder chooser call records only its start folder, which is why the picture test
            // can expect offered() to be exactly one path.
            offered_ << start;
            return answer_;
        });
    }
    ~Dialogs() {
        screens::share_dialogs::set_file_chooser({});
        screens::share_dialogs::set_folder_chooser({});
    }
    // Copying is deleted because the installed lambdas point at this object; a copy's offered list
    // would never fill.
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    const QStringList& offered() const { return offered_; }

private:
    QString answer_;
    QStringList offered_;
};

}  // namespace

class ShareTest final : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Qt Test runs init before every test function and every data row, so record changes such
        // as the long answers in the picture tests never carry over; page_ is only a path and no
        // file is written there.
        folder_ = std::make_unique<ScratchFolder>();
        record_ = pass_record();
        page_ = *folder_ / "jikoshoukai.html";
    }
    // Releasing folder_ here drops each test's scratch folder before the next init makes a new
    // one.
    void cleanup() { folder_.reset(); }

    // 共有… follows OK in the tab order and opens the share screen over the
    // completion screen, which stays.
    void share_button_opens_the_screen() {
        // Boxes is created before the screen so that any message box raised while sharing is
        // caught and can be checked as absent at the end.
        Boxes boxes;
        screens::last done(page_, *record_);
        done.show();
        // Focus starts on OK, so one Tab must land on 共有…; the comparison two lines below checks
        // that order.
        QTest::keyClick(done.focusWidget(), Qt::Key_Tab);
        auto* share_button =
            done.findChild<QPushButton*>(widgets::control_name(screens::last_ids::share));
        QVERIFY(share_button);
        QCOMPARE(share_button->text(), QStringLiteral("共有…"));
        QCOMPARE(done.focusWidget(), share_button);

        QString first_line;
        ModalScript script;
        // The step is matched to the share dialog's name; it keeps the preview's first line and
        // closes with Escape, so the completion screen is what remains.
        script.then("share", [&](QDialog* screen) {
            const auto* text = screen->findChild<QPlainTextEdit*>(QStringLiteral("text_preview"));
            first_line = text ? text->toPlainText().section(QLatin1Char('\n'), 0, 0) : QString();
            QTest::keyClick(screen, Qt::Key_Escape);
        });
        // The button is pressed inside script.run so the share screen's modal loop runs while the
        // script handles it.
        script.run([&] { QTest::keyClick(share_button, Qt::Key_Space); });
        QVERIFY2(script.done(), qPrintable(script.failure()));
        QCOMPARE(first_line, QStringLiteral("大学生に100の質問"));
        QVERIFY(done.isVisible());
        QVERIFY(boxes.shown().empty());
        // Back on the completion screen, Enter ends it rather than sharing again.
        QCOMPARE(done.focusWidget(),
                 done.findChild<QPushButton*>(widgets::control_name(widgets::ok)));
        ModalScript again;  // a share screen now would be unexpected
        // A fresh script with no steps: any dialog opened by Return would show up in seen().
        again.run([&] { QTest::keyClick(done.focusWidget(), Qt::Key_Return); });
        QVERIFY2(again.seen().isEmpty(), qPrintable(again.seen().join(QLatin1Char(' '))));
        QVERIFY(!done.isVisible());
        QCOMPARE(done.result(), int(QDialog::Accepted));
    }

    // Space ticks the current row wherever its current cell is, as a click
    // on the question's text leaves it: すべて外す, a click, Space.
    void space_ticks_the_row_from_any_cell_data() {
        QTest::addColumn<int>("column");
        // One row per column, so the tick cannot depend on which cell of the row holds the current
        // index.
        QTest::newRow("number") << int(widgets::question_list::number_column);
        QTest::newRow("mark") << int(widgets::question_list::mark_column);
        QTest::newRow("question") << int(widgets::question_list::question_column);
    }
    void space_ticks_the_row_from_any_cell() {
        QFETCH(int, column);
        ShareScreen screen(*record_, page_);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Clearing every tick first makes save disabled, giving a visible state that the single
        // tick below must change back; QTRY waits because the button may update after the click
        // returns.
        QTest::mouseClick(button(&screen, "choose_none"), Qt::LeftButton);
        QTRY_VERIFY(!button(&screen, "save")->isEnabled());
        QTreeWidget* list = question_list(&screen);
        // Row 1 is question 2, and visualRect gives the cell of the chosen column so the click
        // lands inside it.
        const QRect cell = list->visualRect(list->model()->index(1, column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(list->currentItem(), list->topLevelItem(1));
        QTest::keyClick(list, Qt::Key_Space);
        // The click only moved the current row; exactly {2} after one Space shows the click itself
        // did not toggle a tick.
        QCOMPARE(screen.chosen(), std::vector<int>{2});
        QTRY_VERIFY(button(&screen, "save")->isEnabled());
        // The tally label is expected to begin with the number of ticked questions followed by a
        // space.
        QTRY_VERIFY(screen.findChild<QLabel*>(QStringLiteral("tally"))
                        ->text()
                        .startsWith(QStringLiteral("1 ")));
        QTest::keyClick(list, Qt::Key_Space);  // and Space again takes it off
        QVERIFY(screen.chosen().empty());
    }

    // コピー puts exactly share_text's text on the clipboard, for all the
    // questions or only the ticked ones, and the preview shows the same.
    void copy_puts_the_text_on_the_clipboard_data() {
        QTest::addColumn<texts::Format>("format");
        QTest::addColumn<std::vector<int>>("ticked");
        // Two formats times two tick sets; an empty vector means every question is left ticked,
        // while {2, 4, 90} mixes answered and unanswered questions.
        for (const auto format : {texts::Format::text, texts::Format::markdown}) {
            const QByteArray name = radio_of(format).toUtf8();
            QTest::addRow("%s, all", name.constData()) << format << std::vector<int>{};
            QTest::addRow("%s, some", name.constData()) << format << std::vector<int>{2, 4, 90};
        }
    }
    void copy_puts_the_text_on_the_clipboard() {
        QFETCH(texts::Format, format);
        QFETCH(std::vector<int>, ticked);
        // The clipboard is seeded with other text, so a copy that does nothing fails the
        // comparison instead of matching a leftover.
        QGuiApplication::clipboard()->setText(QStringLiteral("前のもの"));
        ShareScreen screen(*record_, page_);
        screen.show();
        choose_format(screen, radio_of(format));
        if (!ticked.empty()) tick_only(screen, ticked);
        const QString expected = utf8(texts::share_text(*record_, format, ticked));
        // For a partial tick set, the expected text must differ from the full text, or the test
        // could not tell a filtered copy from an unfiltered one.
        QVERIFY(ticked.empty() || expected != utf8(texts::share_text(*record_, format)));
        const auto* preview = screen.findChild<QPlainTextEdit*>(QStringLiteral("text_preview"));
        // QTRY waits for the preview to catch up with the ticks and format choice made just above.
        QTRY_COMPARE(preview->toPlainText(), expected);
        QVERIFY(preview->isReadOnly() && preview->isVisible());

        QTest::mouseClick(button(&screen, "copy"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    // The list's buttons tick all, none or the answered questions; with none
    // ticked nothing can be copied or saved (an empty choice would mean all).
    void the_list_buttons_choose_questions() {
        ShareScreen screen(*record_, page_);
        screen.show();
        std::vector<int> all(kQuestionCount);
        // all holds 1 to kQuestionCount in order, the choice the screen opens with.
        for (int i = 0; i < kQuestionCount; ++i) all[std::size_t(i)] = i + 1;
        QCOMPARE(screen.chosen(), all);

        QTest::mouseClick(button(&screen, "choose_none"), Qt::LeftButton);
        // After すべて外す the preview must be empty and both actions disabled, because an empty choice
        // passed to share_text would stand for all questions.
        QVERIFY(screen.chosen().empty());
        QTRY_VERIFY(!button(&screen, "copy")->isEnabled());
        QVERIFY(!button(&screen, "save")->isEnabled());
        QVERIFY(screen.findChild<QPlainTextEdit*>(QStringLiteral("text_preview"))
                    ->toPlainText()
                    .isEmpty());

        QTest::mouseClick(button(&screen, "choose_answered"), Qt::LeftButton);
        // choose_answered gives 1 to 6, matching the six answers pass_record wrote.
        QCOMPARE(screen.chosen(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        QTRY_VERIFY(button(&screen, "copy")->isEnabled());
        QTest::mouseClick(button(&screen, "choose_all"), Qt::LeftButton);
        QCOMPARE(screen.chosen(), all);
    }

    // 保存… writes the text file with share_text's bytes, proposed beside the
    // page under its name.
    void save_writes_the_text_file_data() {
        QTest::addColumn<texts::Format>("format");
        QTest::addColumn<QString>("name");
        // The extension follows the format while the stem comes from page_: jikoshoukai.html gives
        // jikoshoukai.txt or jikoshoukai.md.
        QTest::newRow("text") << texts::Format::text << QStringLiteral("jikoshoukai.txt");
        QTest::newRow("markdown") << texts::Format::markdown << QStringLiteral("jikoshoukai.md");
    }
    void save_writes_the_text_file() {
        QFETCH(texts::Format, format);
        QFETCH(QString, name);
        // The chooser answers with a path in a subfolder, unlike the suggested path beside the
        // page, so the written file proves the chooser's answer is used rather than the
        // suggestion.
        const fs::path target = *folder_ / "投稿用" / name.toStdString();
        fs::create_directories(target.parent_path());
        Boxes boxes;
        Dialogs dialogs(qpath(target));
        ShareScreen screen(*record_, page_);
        screen.show();
        screen.activateWindow();  // a shortcut reaches only the active window
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        choose_format(screen, radio_of(format));
        // Ticked in the order 3 then 1, yet the file must equal share_text for {1, 3}, so output
        // follows question order, not tick order.
        tick_only(screen, {3, 1});
        // The window is checked again as active after the clicks and key presses of tick_only,
        // because the shortcut below needs it.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QTest::keyClick(screen.focusWidget(), Qt::Key_S, Qt::ControlModifier);
        // A shortcut presses the button as a click shows it, a moment later.
        QTRY_VERIFY(!dialogs.offered().isEmpty());

        // The first entry offered is the suggested path: the page's folder joined with the
        // format's file name.
        QCOMPARE(dialogs.offered().value(0), qpath(*folder_ / name.toStdString()));
        QCOMPARE(read_file(target), texts::share_text(*record_, format, {1, 3}));
        QVERIFY2(boxes.shown().empty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    }

    // 画像 draws the pictures only once chosen; 保存… saves them as
    // NAME-01.png … into the chosen folder, as many as draw_answers gives,
    // with their progress on the screen, and each decodes to the very pixels
    // drawn.
    void save_writes_the_pictures() {
        Boxes boxes;
        const fs::path target = *folder_ / "画像";
        fs::create_directories(target);
        Dialogs dialogs(qpath(target));
        // Answers 7 to 30 are filled with 400 characters each, so the 30 ticked questions draw
        // into several pictures; the check that more than two are drawn guards that assumption.
        for (int i = kAnswered + 1; i <= 30; ++i) record_->answers[i].assign(std::string(400, 'a'));
        ShareScreen screen(*record_, page_);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // No picture labels exist until the 画像 format is chosen, so drawing starts only then.
        QCOMPARE(picture_count(screen), 0);
        QVERIFY(!screen.findChild<QWidget*>(QStringLiteral("picture_preview"))->isVisible());

        std::vector<int> chosen;
        for (int i = 1; i <= 30; ++i) chosen.push_back(i);
        tick_only(screen, chosen);
        choose_format(screen, QStringLiteral("画像"));
        // The expected pictures are drawn here from the same record and question list,
        // independently of the screen.
        const std::vector<QImage> drawn = pictures::draw_answers(*record_, chosen);
        QVERIFY(drawn.size() > 2);
        QTRY_COMPARE(picture_count(screen), int(drawn.size()));
        // Pictures have no copy action, so copy stays disabled in this format.
        QVERIFY(!button(&screen, "copy")->isEnabled());

        // Space on 保存… presses it at once (Ctrl+S a moment later, as a click shows).
        button(&screen, "save")->setFocus();
        QTest::keyClick(button(&screen, "save"), Qt::Key_Space);
        // The folder chooser is offered the page's folder, and it is called exactly once.
        QCOMPARE(dialogs.offered(), QStringList{qpath(folder_->path())});
        // saving() is already true right after the key press, so the save continues across later
        // event loop turns; QTRY then waits for it to finish.
        QVERIFY(screen.saving());
        auto* progress = screen.findChild<QProgressBar*>(QStringLiteral("progress"));
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->maximum(), int(drawn.size()));
        QVERIFY(!progress->accessibleName().isEmpty());
        // During the save, focus moves to stop and save is disabled, so a second press cannot
        // start another save.
        QCOMPARE(screen.focusWidget(), button(&screen, "stop"));
        QVERIFY(!button(&screen, "save")->isEnabled());
        QTRY_VERIFY(!screen.saving());
        QVERIFY(!progress->isVisible());
        // The status names the count and the chosen folder.
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("status"))->text(),
                 QStringLiteral("%1 枚の画像を保存しました: ").arg(drawn.size()) + qpath(target));
        std::set<std::string> expected;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            // Index 0 gives jikoshoukai-01.png, numbered from 1 and padded to two digits.
            const std::string name = QStringLiteral("jikoshoukai-%1.png")
                                         .arg(int(i) + 1, 2, 10, QLatin1Char('0'))
                                         .toStdString();
            expected.insert(name);
            const QImage saved(qpath(target / name));
            // Both sides are converted to ARGB32, so a different in-memory format after loading
            // the PNG cannot fail the test; only the pixels are compared.
            QCOMPARE(saved.convertToFormat(QImage::Format_ARGB32),
                     drawn[i].convertToFormat(QImage::Format_ARGB32));
        }
        // The folder must hold exactly the expected names, with no leftover or extra files.
        QCOMPARE(names_in(target), expected);
        QVERIFY2(boxes.shown().empty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
        // When the save ends, focus returns from stop to save.
        QCOMPARE(screen.focusWidget(), button(&screen, "save"));
    }

    // Escape while the pictures are saved stops them: the screen stays and
    // says how many were saved, and those are whole pictures; nothing else
    // is left in the folder.
    void escape_stops_saving_the_pictures() {
        const fs::path target = *folder_ / "画像";
        fs::create_directories(target);
        Dialogs dialogs(qpath(target));
        // Every question gets 900 characters, making enough pictures that the save is still
        // running when Escape arrives.
        for (int i = 1; i <= kQuestionCount; ++i) record_->answers[i].assign(std::string(900, 'a'));
        ShareScreen screen(*record_, page_);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        choose_format(screen, QStringLiteral("画像"));
        QTRY_VERIFY(picture_count(screen) > 0);
        // The count is taken once the pictures are drawn; the status message below has to repeat
        // it.
        const int count = picture_count(screen);
        button(&screen, "save")->setFocus();
        QTest::keyClick(button(&screen, "save"), Qt::Key_Space);
        QVERIFY(screen.saving());
        // Focus is on stop at this point, and Escape ends the save without closing the screen.
        QTest::keyClick(screen.focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!screen.saving());
        QVERIFY(screen.isVisible());
        const std::set<std::string> names = names_in(target);
        // Fewer files than pictures shows the save really stopped early rather than finishing.
        QVERIFY(int(names.size()) < count);
        QCOMPARE(
            screen.findChild<QLabel*>(QStringLiteral("status"))->text(),
            QStringLiteral("%1 枚のうち %2 枚を保存して中止しました").arg(count).arg(names.size()));
        for (const std::string& name : names) {
            QVERIFY2(name.starts_with("jikoshoukai-") && name.ends_with(".png"), name.c_str());
            // Every file left behind must load as an image, so a stopped save leaves no
            // half-written picture.
            QVERIFY2(!QImage(qpath(target / name)).isNull(), name.c_str());
        }
        // A second Escape, with no save running, closes the screen.
        QTest::keyClick(screen.focusWidget(), Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
    }

    // An earlier, longer set of pictures of the same name: asked about once;
    // はい saves the new set and removes the earlier set's extra numbers,
    // いいえ leaves every file as it was. Other names stay either way.
    void saving_over_an_earlier_set_data() {
        QTest::addColumn<bool>("agree");
        QTest::newRow("はい") << true;
        QTest::newRow("いいえ") << false;
    }
    void saving_over_an_earlier_set() {
        QFETCH(bool, agree);
        Boxes boxes;
        // Boxes answers the next box with yes or no according to the row.
        boxes.answer_next(agree ? Answer::yes : Answer::no);
        const fs::path target = *folder_ / "画像";
        fs::create_directories(target);
        // jikoshoukai-001.png has three digits and jikoshoukai-1.png none, so neither belongs to
        // the two-digit set numbered 01 to 12 added below; other-01.png has another stem.
        std::set<std::string> before{"jikoshoukai-001.png", "other-01.png", "jikoshoukai-1.png"};
        for (int i = 1; i <= 12; ++i) {
            before.insert(
                QStringLiteral("jikoshoukai-%1.png").arg(i, 2, 10, QLatin1Char('0')).toStdString());
        }
        for (const std::string& name : before) write_file(target / name, "earlier");
        Dialogs dialogs(qpath(target));
        ShareScreen screen(*record_, page_);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        tick_only(screen, {1});
        choose_format(screen, QStringLiteral("画像"));
        // With only question 1 ticked, one picture is drawn, so the new set is jikoshoukai-01.png
        // alone and 02 to 12 are the earlier set's extra numbers.
        QTRY_COMPARE(picture_count(screen), 1);
        QTest::mouseClick(button(&screen, "save"), Qt::LeftButton);
        QTRY_VERIFY(!screen.saving());
        // Exactly one box, even though 01 is replaced and 02 to 12 are removed: one question
        // covers the whole set.
        QCOMPARE(boxes.shown().size(), std::size_t{1});
        if (!agree) {
            QCOMPARE(names_in(target), before);
            // On いいえ even 01, which the new set would have replaced, keeps its earlier content.
            QCOMPARE(read_file(target / "jikoshoukai-01.png"), std::string("earlier"));
            return;
        }
        // The new set, and what was never part of a numbered set of this name.
        QCOMPARE(names_in(target), (std::set<std::string>{"jikoshoukai-01.png", "other-01.png",
                                                          "jikoshoukai-1.png"}));
        QVERIFY(!QImage(qpath(target / "jikoshoukai-01.png")).isNull());
    }

    void picture_names_count_up_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("name");
        // The width is at least two digits; a count of 100 widens it to three, so 5 of 100 is
        // p-005.png.
        QTest::newRow("one of one") << 1 << 1 << QStringLiteral("p-01.png");
        QTest::newRow("ninth of twelve") << 9 << 12 << QStringLiteral("p-09.png");
        QTest::newRow("fifth of a hundred") << 5 << 100 << QStringLiteral("p-005.png");
    }
    void picture_names_count_up() {
        QFETCH(int, number);
        QFETCH(int, count);
        QFETCH(QString, name);
        QCOMPARE(ShareScreen::picture_name(QStringLiteral("p"), number, count), name);
    }

    // A save that fails says why in a warning, and leaves nothing behind.
    void a_failed_save_says_so_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("first_line");
        QTest::addColumn<QString>("reason");
        const QString file_failure = QStringLiteral("ファイルを保存できませんでした");
        const QString picture_failure = QStringLiteral("画像を保存できませんでした");
        const QString under_file = QStringLiteral("途中にフォルダではないものがあります");
        const QString missing = QStringLiteral("見つかりません");
        // plain is written as a file in the test body, so plain/out.txt has a non-folder on its
        // path, while missing is never created.
        QTest::newRow("text under a file") << "テキスト"
                                           << "plain/out.txt" << file_failure << under_file;
        QTest::newRow("markdown in a missing folder")
            << "Markdown"
            << "missing/out.md" << file_failure << missing;
        QTest::newRow("pictures under a file") << "画像"
                                               << "plain/pictures" << picture_failure << under_file;
        QTest::newRow("pictures in a missing folder")
            << "画像"
            << "missing/pictures" << picture_failure << missing;
    }
    void a_failed_save_says_so() {
        QFETCH(QString, format);
        QFETCH(QString, where);
        QFETCH(QString, first_line);
        QFETCH(QString, reason);
        // This file is the only entry the folder may hold afterwards; the check near the end shows
        // a failed save writes nothing.
        write_file(*folder_ / "plain", "a file, not a folder");
        const fs::path target = *folder_ / where.toStdString();
        Boxes boxes;
        Dialogs dialogs(qpath(target));
        ShareScreen screen(*record_, page_);
        screen.show();
        tick_only(screen, {1, 2});
        choose_format(screen, format);
        QTest::mouseClick(button(&screen, "save"), Qt::LeftButton);

        QTRY_COMPARE(boxes.shown().size(), std::size_t{1});
        QVERIFY(!screen.saving());
        const Message& box = boxes.shown().front();
        // The warning belongs to the share screen, and its first line depends on the kind of save:
        // file or pictures.
        QCOMPARE(box.owner, &screen);
        QVERIFY(box.icon == Icon::warning);
        QCOMPARE(box.text.section(QLatin1Char('\n'), 0, 0), first_line);
        QVERIFY2(box.text.contains(reason), qPrintable(box.text));
        // The warning names the failing target's parent folder, plain or missing in these rows.
        QVERIFY2(box.text.contains(QString::fromStdString(target.parent_path().filename())),
                 qPrintable(box.text));
        QCOMPARE(names_in(folder_->path()), (std::set<std::string>{"plain"}));
        QVERIFY(screen.isVisible());
    }

    // Saving over files of the same name asks first, No the default; No
    // keeps the old file, Yes replaces it.
    void replacing_asks_first_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("yes");
        // Four rows: text and pictures, each answered with no and with yes.
        for (const char* format : {"テキスト", "画像"}) {
            for (bool yes : {false, true}) {
                QTest::addRow("%s, %s", format, yes ? "yes" : "no")
                    << QString::fromUtf8(format) << yes;
            }
        }
    }
    void replacing_asks_first() {
        QFETCH(QString, format);
        QFETCH(bool, yes);
        const bool pictures = format == QStringLiteral("画像");
        // For pictures the existing file takes the first picture's name in the page's folder; for
        // text it is the exact path the file chooser returns.
        const fs::path old_file = *folder_ / (pictures ? "jikoshoukai-01.png" : "old.txt");
        write_file(old_file, "old");
        Boxes boxes;
        boxes.answer_next(yes ? Answer::yes : Answer::no);
        Dialogs dialogs(pictures ? qpath(folder_->path()) : qpath(old_file));
        ShareScreen screen(*record_, page_);
        screen.show();
        tick_only(screen, {1});
        choose_format(screen, format);
        QTest::mouseClick(button(&screen, "save"), Qt::LeftButton);
        QTRY_VERIFY(!screen.saving());

        QCOMPARE(boxes.shown().size(), std::size_t{1});
        // The question offers yes and no with no as the default, and its text names the file at
        // stake.
        QVERIFY(boxes.shown().front().buttons == Buttons::yes_no_default_no);
        QVERIFY2(boxes.shown().front().text.contains(qpath(old_file)),
                 qPrintable(boxes.shown().front().text));
        // The old content survives exactly when the answer is no.
        QCOMPARE(read_file(old_file) == "old", !yes);
        if (yes && !pictures) {
            // On yes for text, the file now holds share_text's text for question 1.
            QCOMPARE(read_file(old_file), texts::share_text(*record_, texts::Format::text, {1}));
        }
    }

    // The keyboard reaches every control, each named for screen readers;
    // Space ticks a row and Escape ends the screen.
    void keyboard_and_names() {
        ShareScreen screen(*record_, page_);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // The screen opens with focus on the テキスト radio button.
        QCOMPARE(screen.focusWidget()->property("text").toString(), QStringLiteral("テキスト"));
        // Tab goes as the screen reads, the choice of format one stop.
        QStringList stops;
        // Eight named controls and then a widget with no object name; the focus back on テキスト right
        // after shows the ninth Tab returned to the format choice, so the radio group counts as
        // one stop.
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(screen.focusWidget(), Qt::Key_Tab);
            stops << screen.focusWidget()->objectName();
        }
        QCOMPARE(stops, (QStringList{"questions", "choose_all", "choose_none", "choose_answered",
                                     "text_preview", "copy", "save", "close", ""}));
        QCOMPARE(screen.focusWidget()->property("text").toString(), QStringLiteral("テキスト"));
        for (QWidget* control : screen.findChildren<QWidget*>()) {
            // Only visible controls that take Tab focus must carry a non-empty accessible name.
            if (!control->isVisible() || !(control->focusPolicy() & Qt::TabFocus)) continue;
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(read && !read->text(QAccessible::Name).isEmpty(),
                     qPrintable(control->objectName()));
        }

        QTreeWidget* list = question_list(&screen);
        list->setFocus();
        // Row 49 is question 50; Space unticks it, leaving one fewer than kQuestionCount chosen.
        list->setCurrentItem(list->topLevelItem(49), 0);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(screen.chosen().size(), std::size_t(kQuestionCount - 1));
        // Enter in the list copies, and leaves the ticks alone.
        QGuiApplication::clipboard()->clear();
        // Return in the list copies text-format output for the current ticks without toggling the
        // current row.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(screen.chosen().size(), std::size_t(kQuestionCount - 1));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 utf8(texts::share_text(*record_, texts::Format::text, screen.chosen())));
        QTest::keyClick(&screen, Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
    }

private:
    // Replaced by init before every test function; its path is the base for every target and for
    // page_.
    std::unique_ptr<ScratchFolder> folder_;
    // Tests may change answers before building a screen, since init rebuilds the record for the
    // next test.
    std::unique_ptr<WizardRecord> record_;
    // Never created as a file; the screen uses it for its folder and its stem jikoshoukai.
    fs::path page_;
};

QTEST_MAIN(ShareTest)
#include "share_test.moc"
