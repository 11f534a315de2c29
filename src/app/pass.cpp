#include "app/pass.h"

#include <QDateTime>
#include <QDir>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <filesystem>
#include <optional>

#include "app/draft_keeper.h"
#include "app/page_opening.h"
#include "drafts/draft_store.h"
#include "questions/catalogue.h"
#include "record/answer_form.h"
#include "record/edition_setting.h"
#include "screens/answer.h"
#include "screens/desin.h"
#include "screens/filemirevo.h"
#include "screens/last.h"
#include "screens/resume_list.h"
#include "screens/select.h"
#include "screens/start.h"
#include "screens/war.h"
#include "text/encoding.h"
#include "widgets/message_box.h"
#include "widgets/system_reason.h"

namespace mirevo {

namespace {

enum class Step { next, again, end };

// The set's title, or for a draft of an edit pass the page it edits.
QString title_of(const drafts::Draft& draft) {
    if (!draft.page.empty()) return QStringLiteral("%1 の編集").arg(shown_page_name(draft.page));
    return QString::fromStdString(encoding::to_utf8(draft.set_name));
}

// Why a draft cannot be taken up, or empty when it can.
QString problem_of(const drafts::Found& found) {
    using drafts::Problem;
    switch (found.problem) {
        case Problem::none:
            // Only a title of the catalogue names a set file: never a path. A
            // draft of an edit pass takes its questions from its page.
            return !found.draft.page.empty() || questions::is_title(found.draft.set_name)
                       ? QString()
                       : QStringLiteral("質問セットの名前が正しくありません。");
        case Problem::cannot_read:
            return widgets::system_reason(found.error);
        case Problem::not_regular:
        case Problem::not_a_draft:
            return QStringLiteral("このプログラムの続きのファイルではありません。");
        case Problem::newer_version:
            return QStringLiteral("新しい版のプログラムで保存されています。");
        case Problem::damaged:
            return QStringLiteral("ファイルが途中で切れているか、壊れています。");
    }
    return {};
}

// Reports a draft that cannot be taken up. One from a newer version stays
// where it is, for that version; any other is moved aside, never deleted.
void report_unusable(const drafts::Store& store, const drafts::Found& found, QWidget* owner) {
    if (found.problem == drafts::Problem::newer_version) {
        widgets::msgbox::warn(owner,
                              QStringLiteral("新しい版のプログラムで保存された続きがあります。"
                                             "この版では開けないので、そのまま残しておきます。\n%1")
                                  .arg(shown_path(store.folder() / found.name)));
        return;
    }
    const std::filesystem::path aside = store.set_aside(found.name);
    widgets::msgbox::warn(
        owner, QStringLiteral("前回の続きを読み込めませんでした。") + problem_of(found) +
                   (aside.empty()
                        ? QString()
                        : QStringLiteral("\nファイルは %1 に移しました。").arg(shown_path(aside))));
}

// What the user does with the drafts offered: go on with one, start a new
// pass, or go back to the main screen.
struct DraftChoice {
    enum Kind { resume, new_pass, cancel } kind = new_pass;
    std::size_t index = 0;
};

std::vector<screens::resume_list::Row> rows_of(const std::vector<drafts::Found>& usable) {
    std::vector<screens::resume_list::Row> rows;
    for (const drafts::Found& found : usable) {
        rows.push_back({title_of(found.draft), found.draft.question,
                        QDateTime::fromSecsSinceEpoch(found.saved)});
    }
    return rows;
}

// Removes a listed draft, saying why when it cannot.
bool remove_listed(const drafts::Store& store, const drafts::Found& found, QWidget* owner) {
    std::optional<drafts::Held> held = store.take(found.name);
    const drafts::DraftStatus removed =
        held ? held->remove() : fail(drafts::DraftReason::cannot_remove);
    if (!removed) {
        widgets::msgbox::warn(owner,
                              QStringLiteral("この続きを削除できませんでした。") +
                                  (held ? widgets::system_reason(removed.error().sys_errno)
                                        : QStringLiteral("別のウィンドウで使われています。")));
        return false;
    }
    return true;
}

DraftChoice choice_of(const screens::resume_list& list, int result) {
    if (result == QDialog::Accepted && list.chosen() >= 0)
        return {DraftChoice::resume, std::size_t(list.chosen())};
    return {result == QDialog::Rejected ? DraftChoice::cancel : DraftChoice::new_pass};
}

// Which of `usable` to go on with: the one box for a single draft, the list
// for several; none starts a new pass.
DraftChoice choose_draft(const drafts::Store& store, const std::vector<drafts::Found>& usable,
                         QWidget* owner) {
    if (usable.empty()) return {DraftChoice::new_pass};
    if (usable.size() == 1) {
        const drafts::Draft& draft = usable.front().draft;
        const QString question =
            QStringLiteral(
                "前回の続きがあります（%1、質問%2まで）。続きから再開しますか？\n"
                "「いいえ」を選ぶと新しく作成を始めます。"
                "この続きは消えずに残り、次に「作成」を押したときにまた選べます。")
                .arg(title_of(draft))
                .arg(draft.question);
        if (!widgets::msgbox::ask(owner, question, QString())) return {DraftChoice::new_pass};
        return {DraftChoice::resume, 0};
    }
    screens::resume_list list(
        rows_of(usable),
        [&](int row) { return remove_listed(store, usable[std::size_t(row)], owner); }, owner);
    return choice_of(list, list.exec());
}

// The drafts that can be taken up among those found; the others are reported.
std::vector<drafts::Found> usable_of(const drafts::Store& store, std::vector<drafts::Found> found,
                                     QWidget* owner) {
    std::vector<drafts::Found> usable;
    for (drafts::Found& each : found) {
        if (problem_of(each).isEmpty()) {
            usable.push_back(std::move(each));
        } else {
            report_unusable(store, each, owner);
        }
    }
    return usable;
}

// A drafts folder this small is read at once: well within a frame.
constexpr std::size_t kFilesReadAtOnce = 256;
// How long 作成 waits for the drafts of a larger folder before it shows their
// list while they are still looked for: less than a frame, so that the screen
// never seems stuck.
std::chrono::milliseconds g_draft_patience{5};

// A folder with more files is read off the screen's thread (it may hold
// thousands that are not drafts). Usually the drafts are there within a
// frame, and the pass goes on as if it had waited; else the list shows at
// once, saying that it is looking, and fills once they are found. `usable`
// gets the drafts that can be taken up.
DraftChoice look_for_drafts(const drafts::Store& store, std::vector<drafts::Found>& usable,
                            QWidget* owner) {
    if (store.holds_fewer_than(kFilesReadAtOnce)) {
        usable = usable_of(store, store.free_drafts(), owner);
        return choose_draft(store, usable, owner);
    }
    QThreadPool pool;  // waits for the search, should the user leave before it ends
    QFuture<std::vector<drafts::Found>> search =
        QtConcurrent::run(&pool, [&store] { return store.free_drafts(); });
    if (g_draft_patience.count() > 0 && pool.waitForDone(int(g_draft_patience.count()))) {
        usable = usable_of(store, search.result(), owner);
        return choose_draft(store, usable, owner);
    }
    screens::resume_list list(
        [&](int row) { return remove_listed(store, usable[std::size_t(row)], owner); }, owner);
    QFutureWatcher<std::vector<drafts::Found>> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &list, [&] {
        usable = usable_of(store, search.result(), &list);
        list.fill(rows_of(usable));
    });
    watcher.setFuture(search);
    return choice_of(list, list.exec());
}

// The draft a pass goes on from, if any; or the user went back to the main screen.
struct Offered {
    bool cancelled = false;
    std::optional<drafts::Draft> draft;
};

// Offers to go on from a draft that no running program holds. The chosen
// one is then the pass's own draft, and returned; declining keeps them all,
// and so does cancelling, which ends the pass before it starts.

Offered offer_drafts(DraftKeeper& keeper, QWidget* owner) {
    const drafts::Store store;
    std::vector<drafts::Found> usable;
    const DraftChoice chosen = look_for_drafts(store, usable, owner);
    if (chosen.kind != DraftChoice::resume) return {chosen.kind == DraftChoice::cancel, {}};
    std::optional<drafts::Held> held = store.take(usable[chosen.index].name);
    if (!held) {
        widgets::msgbox::inform(owner, QStringLiteral("この続きは別のウィンドウで再開されました。"
                                                      "新しく作成を始めます。"));
        return {};
    }
    drafts::Found taken = held->load();  // as it is now that it is ours
    if (!problem_of(taken).isEmpty()) {
        held.reset();
        report_unusable(store, taken, owner);
        return {};
    }
    keeper.adopt(std::move(*held));
    return {false, std::move(taken.draft)};
}

// A screen that loads something before it shows: a failed load (already
// reported by the screen) starts the set selection again.
template <class Screen>
Step run_loading(WizardRecord& record, QWidget* owner) {
    Screen screen(record, owner);
    if (!screen.load()) return Step::again;
    return screen.exec() == QDialog::Accepted ? Step::next : Step::end;
}

template <class Screen>
bool run_plain(WizardRecord& record, QWidget* owner) {
    Screen screen(record, owner);
    return screen.exec() == QDialog::Accepted;
}

// Says so when the set file is not the one the draft's answers were given to.
void check_same_questions(const WizardRecord& record, const drafts::Draft& draft, QWidget* owner) {
    if (draft.questions_fingerprint == 0 ||
        draft.questions_fingerprint == drafts::questions_fingerprint(record)) {
        return;
    }
    widgets::msgbox::inform(
        owner, QStringLiteral("質問セット「%1」のファイルが、続きを保存した後で変わっています。"
                              "質問と答えが合っているか確かめてください。")
                   .arg(title_of(draft)));
}

// Where the questions of a pass come from: the set file, or (editing a
// written page) the record, which holds the page's own.
enum class Questions { from_set, in_record };

// The questions, with the draft saved as the user goes; going on from a
// draft, they start at its question.
Step run_answers(WizardRecord& record, QWidget* owner, DraftKeeper& keeper,
                 const drafts::Draft* resumed, Questions questions) {
    screens::answer screen(record, owner);
    const bool shown =
        questions == Questions::in_record ? screen.use_record_questions() : screen.load();
    if (!shown) {
        if (resumed) keeper.let_go();  // its set is gone: the draft waits for a later try
        return Step::again;
    }
    if (resumed) {
        screen.go_to(resumed->question);
        if (questions == Questions::from_set) check_same_questions(record, *resumed, owner);
    }
    keeper.follow([&screen] { return screen.on_screen(); });
    QObject::connect(&screen, &screens::answer::draft_changed,
                     [&keeper](const WizardRecord& draft) { keeper.save(draft); });
    const bool answered = screen.exec() == QDialog::Accepted;
    keeper.follow([&record] { return std::make_unique<WizardRecord>(record); });
    if (answered) return Step::next;
    keeper.discard();  // the user confirmed that the answers go
    return Step::end;
}

// "検索エンジンに載せない" is not kept in drafts: a pass takes it from the
// setting, and only for the modern edition.
void take_noindex(WizardRecord& record, const edition_setting::Choice& remembered) {
    record.noindex = record.edition == Edition::modern && remembered.noindex;
}

// A pass that starts at the set selection starts with no answers and no
// design, in the edition the user chose last time, for a new page.
void start_afresh(WizardRecord& record, const edition_setting::Choice& remembered) {
    clear_answers(record);
    record.design.clear();
    record.page.clear();
    record.classic_utf8 = false;
    record.edition = remembered.edition;
    take_noindex(record, remembered);
}

// Select, notice, questions: where a missing set file can send the user back.
// Going on from a draft starts at its question, with the set file read afresh;
// a pass with its questions in the record (editing a page) starts at them.
bool choose_and_answer(WizardRecord& record, QWidget* owner, DraftKeeper& keeper,
                       const edition_setting::Choice& remembered,
                       std::optional<drafts::Draft> resumed, Questions questions) {
    for (;;) {
        Step step = Step::next;
        if (!resumed && questions == Questions::from_set) {
            start_afresh(record, remembered);
            if (!run_plain<screens::select>(record, owner)) return false;
            step = run_loading<screens::war>(record, owner);
        }
        if (step == Step::next)
            step = run_answers(record, owner, keeper, resumed ? &*resumed : nullptr, questions);
        resumed.reset();
        questions = Questions::from_set;
        if (step != Step::again) return step == Step::next;
    }
}

// A draft of an edit pass takes its questions from its page, read again; the
// answers, design and edition stay the draft's. When the page cannot be read
// any more, the questions come from the set file, as for any draft.
Questions questions_for_draft(WizardRecord& record, QWidget* owner) {
    if (record.page.empty()) return Questions::from_set;
    const std::optional<WizardRecord> page =
        open_written_page(record.page, owner, HandChange::accept);
    if (!page) return Questions::from_set;
    record.provider_name = page->provider_name;
    record.provider_url = page->provider_url;
    record.questions = page->questions;
    record.classic_utf8 = page->classic_utf8;
    record.noindex = record.edition == Edition::modern && page->noindex;
    record.skip_empty = record.edition == Edition::modern && page->skip_empty;
    record.profile = page->profile;
    return Questions::in_record;
}

// Design, file name and completion: the end of every pass.
void design_and_write(WizardRecord& record, DraftKeeper& keeper, QWidget* main_screen) {
    if (!run_plain<screens::desin>(record, main_screen)) {
        keeper.discard();  // ends only once the user has confirmed
        return;
    }
    keeper.save(record);
    // Remembered for the next pass; one that cannot be written is no reason to stop.
    edition_setting::write({record.edition, record.noindex});
    std::filesystem::path page;
    {
        screens::filemirevo file_name(record, main_screen, record.page);
        const bool written = file_name.exec() == QDialog::Accepted;
        keeper.discard();  // the page holds the pass now, or the user threw it away
        if (!written) return;
        page = file_name.written_path();
    }
    screens::last done(page, record, main_screen);
    done.exec();
}

}  // namespace

void run_pass(WizardRecord& record, QWidget* main_screen) {
    DraftKeeper keeper(main_screen);
    Offered offered = offer_drafts(keeper, main_screen);
    if (offered.cancelled) return;
    std::optional<drafts::Draft> resumed = std::move(offered.draft);
    const edition_setting::Choice remembered = edition_setting::read();
    Questions questions = Questions::from_set;
    if (resumed) {
        drafts::put_into(*resumed, record);  // in the draft's edition
        take_noindex(record, remembered);
        questions = questions_for_draft(record, main_screen);
    }
    if (!choose_and_answer(record, main_screen, keeper, remembered, std::move(resumed), questions))
        return;
    design_and_write(record, keeper, main_screen);
}

void run_edit_pass(WizardRecord& record, const std::filesystem::path& page, QWidget* main_screen) {
    std::optional<WizardRecord> opened = open_written_page(page, main_screen);
    if (!opened) return;
    record = std::move(*opened);
    DraftKeeper keeper(main_screen);
    if (!choose_and_answer(record, main_screen, keeper, edition_setting::read(), std::nullopt,
                           Questions::in_record))
        return;
    design_and_write(record, keeper, main_screen);
}

void set_draft_patience(std::chrono::milliseconds patience) {
    g_draft_patience = patience;
}

void drive_passes(screens::start& main_screen, WizardRecord& record) {
    QObject::connect(&main_screen, &screens::start::pass_wanted, &main_screen,
                     [&main_screen, &record] { run_pass(record, &main_screen); });
    QObject::connect(&main_screen, &screens::start::page_wanted, &main_screen,
                     [&main_screen, &record](const std::filesystem::path& page) {
                         run_edit_pass(record, page, &main_screen);
                     });
}

}  // namespace mirevo
