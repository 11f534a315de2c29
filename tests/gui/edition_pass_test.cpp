// Whole passes in either edition: the page written is the chosen edition's,
// the completion screen names it, and the next pass starts at the edition
// chosen last, remembered in the settings folder; a setting that cannot be
// read or written never stops a pass.

#include <sys/stat.h>

#include <QLabel>
#include <QTest>
#include <memory>

#include "pass_steps.h"
#include "record/edition_setting.h"
#include "screens/last.h"
#include "wizard_harness.h"
#include "writer/modern/modern_page.h"
#include "writer/page_render.h"

using namespace mirevo;
using namespace mirevo::test;
namespace desin_ids = screens::desin_ids;
namespace last_ids = screens::last_ids;
namespace fs = std::filesystem;

namespace {

const QByteArray kModernStart = "\xEF\xBB\xBF<!DOCTYPE html>";

// What the design screen showed of the edition when it opened.
struct Opened {
    bool modern = false;
    bool classic = false;
    bool noindex = false;
    bool noindex_enabled = false;
};

struct Finished {
    QString failure;  // of the script, empty when every screen came as expected
    Opened opened;
    QString edition_line;  // on the completion screen
};

}  // namespace

class EditionPassTest final : public QObject {
    Q_OBJECT

private slots:
    void init() { pass_ = std::make_unique<PassSetting>(); }
    void cleanup() { pass_.reset(); }

    // A first run starts at the classic page; the choice made on the design
    // screen is the page written, and where the next pass starts.
    void the_chosen_edition_is_written_and_remembered() {
        Boxes boxes;
        const Finished first = run(choose_design_in(2, Edition::modern, true), "modern");
        QVERIFY2(first.failure.isEmpty(), qPrintable(first.failure));
        QVERIFY(first.opened.classic && !first.opened.modern);
        QVERIFY(!first.opened.noindex && !first.opened.noindex_enabled);
        const QByteArray modern = read_bytes(QStringLiteral("modern.html"));
        QVERIFY2(modern.startsWith(kModernStart), modern.left(40).constData());
        QCOMPARE(pass_->record->edition, Edition::modern);
        QVERIFY(pass_->record->noindex);
        QCOMPARE(modern.toStdString(), writer::render_modern_page(*pass_->record));
        QCOMPARE(first.edition_line,
                 QStringLiteral("今のWeb向け（UTF-8・スマホ対応）で書き出しました"));
        QVERIFY((edition_setting::read() == edition_setting::Choice{Edition::modern, true}));

        const Finished second = run(choose_design_in(2, Edition::classic), "classic");
        QVERIFY2(second.failure.isEmpty(), qPrintable(second.failure));
        QVERIFY(second.opened.modern && !second.opened.classic);
        QVERIFY(second.opened.noindex && second.opened.noindex_enabled);
        const QByteArray classic = read_bytes(QStringLiteral("classic.html"));
        QVERIFY(!classic.startsWith(kModernStart));
        QCOMPARE(pass_->record->edition, Edition::classic);
        QVERIFY(!pass_->record->noindex);
        QCOMPARE(classic.toStdString(), writer::render_page(*pass_->record));
        QCOMPARE(second.edition_line, QStringLiteral("当時のまま（Shift_JIS）で書き出しました"));

        const Finished third = run(choose_design_in(2, Edition::classic), "again");
        QVERIFY2(third.failure.isEmpty(), qPrintable(third.failure));
        QVERIFY(third.opened.classic && !third.opened.noindex_enabled);
        // The same name in either edition: NAME.html, nothing else.
        QCOMPARE(QDir().entryList({QStringLiteral("*.htm*")}, QDir::Files),
                 (QStringList{"again.html", "classic.html", "modern.html"}));
        QVERIFY2(boxes.shown().empty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    }

    // Whatever stands at the setting's name, the pass starts at the classic
    // page, ends with its page written and says nothing about the setting.
    void a_setting_that_cannot_be_used_never_stops_a_pass_data() {
        QTest::addColumn<QString>("what");
        for (const char* what : {"fifo", "folder", "garbage", "no settings folder"}) {
            QTest::newRow(what) << QString::fromLatin1(what);
        }
    }
    void a_setting_that_cannot_be_used_never_stops_a_pass() {
        QFETCH(QString, what);
        const fs::path settings = edition_setting::file();
        if (what == QLatin1String("no settings folder")) {
            fs::create_directories(settings.parent_path().parent_path());
            write_file(settings.parent_path(), "not a folder");
        } else {
            fs::create_directories(settings.parent_path());
        }
        if (what == QLatin1String("fifo")) QCOMPARE(::mkfifo(settings.c_str(), 0600), 0);
        if (what == QLatin1String("folder")) fs::create_directory(settings);
        if (what == QLatin1String("garbage")) write_file(settings, "[page]\nedition=\xff\x83\n");
        Boxes boxes;
        const Finished finished = run(choose_design_in(5, Edition::modern), "page");
        QVERIFY2(finished.failure.isEmpty(), qPrintable(finished.failure));
        QVERIFY(finished.opened.classic);
        QVERIFY(read_bytes(QStringLiteral("page.html")).startsWith(kModernStart));
        QVERIFY2(boxes.shown().empty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
        QVERIFY(pass_->main_screen.isVisible() && pass_->main_screen.isEnabled());
    }

private:
    // One whole pass from "作成": the sample answers, the design screen
    // handled by `choose`, the page named `name`.
    Finished run(ModalScript::Action choose, const QString& name) {
        Finished finished;
        ModalScript script;
        script.then("select", choose_set)
            .then("war", read_the_notice)
            .then("answer", answer_all(sample_answers()))
            .then("desin",
                  [&](QDialog* screen) {
                      const auto* modern = control<QRadioButton>(screen, desin_ids::modern_edition);
                      const auto* classic =
                          control<QRadioButton>(screen, desin_ids::classic_edition);
                      const auto* box = control<QCheckBox>(screen, desin_ids::noindex);
                      finished.opened = {modern->isChecked(), classic->isChecked(),
                                         box->isChecked(), box->isEnabled()};
                      choose(screen);
                  })
            .then("filemirevo", name_the_page(name))
            .then("last", [&](QDialog* screen) {
                finished.edition_line = control<QLabel>(screen, last_ids::edition_note)->text();
                click(screen, widgets::ok);
            });
        script.run([&] { click(&pass_->main_screen, widgets::ok); });  // "作成"
        if (!script.done()) finished.failure = script.failure();
        return finished;
    }

    std::unique_ptr<PassSetting> pass_;
};

QTEST_MAIN(EditionPassTest)
#include "edition_pass_test.moc"
