#include "app/pass.h"

#include <QApplication>
#include <filesystem>

#include "app/draft_store.h"
#include "screens/answer.h"
#include "screens/desin.h"
#include "screens/filemirevo.h"
#include "screens/last.h"
#include "screens/message_box.h"
#include "screens/select.h"
#include "screens/war.h"
#include "text/encoding.h"

namespace mirevo {

namespace {

enum class Step { next, again, end };

// Keeps the draft of the running pass on disk. A draft that cannot be saved
// is reported once per pass: the pass goes on, only without its safety net.
class DraftKeeper final {
public:
    explicit DraftKeeper(QWidget* main_screen) : main_screen_(main_screen) {}

    void save(const WizardRecord& record) {
        const QString problem = drafts::save(record);
        if (problem.isEmpty() || warned_) return;
        warned_ = true;
        QWidget* shown = QApplication::activeModalWidget();
        screens::msgbox::warn(
            shown ? shown : main_screen_,
            QStringLiteral("途中経過を保存できませんでした。このまま続けられますが、"
                           "プログラムが異常終了すると入力した内容は失われます。\n") +
                problem);
    }

    // The pass is over: its page is written, or the user threw it away.
    void discard() { drafts::remove(); }

private:
    QWidget* main_screen_;
    bool warned_ = false;
};

// Offers to go on from the draft of an earlier pass. True when the user does:
// the record then holds the draft's title, question, answers and design.
bool offer_draft(WizardRecord& record, QWidget* owner) {
    if (!drafts::exists()) return false;
    const drafts::Loaded loaded = drafts::load();
    if (!loaded.record) {
        if (loaded.problem.isEmpty()) return false;  // gone in the meantime
        const QString aside = drafts::set_aside();
        screens::msgbox::warn(
            owner,
            QStringLiteral("前回の続きを読み込めませんでした。") + loaded.problem +
                (aside.isEmpty() ? QString()
                                 : QStringLiteral("\nファイルは %1 に移しました。").arg(aside)));
        return false;
    }
    const WizardRecord& draft = *loaded.record;
    const QString title = QString::fromStdString(encoding::to_utf8(draft.set_name));
    const QString question =
        QStringLiteral("前回の続きがあります（%1、質問%2まで）。続きから再開しますか？")
            .arg(title)
            .arg(draft.q_no);
    if (!screens::msgbox::ask(owner, question, QString())) return false;
    record.set_name = draft.set_name;
    record.q_no = draft.q_no;
    for (int slot = 1; slot <= kQuestionCount; ++slot) record.answers[slot] = draft.answers[slot];
    record.design = draft.design;
    return true;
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

// The questions, with the draft saved as the user goes; going on from a
// draft, they start at its question (`resume_at`, 0 for a fresh pass).
Step run_answers(WizardRecord& record, QWidget* owner, DraftKeeper& keeper, int resume_at) {
    screens::answer screen(record, owner);
    if (!screen.load()) return Step::again;
    if (resume_at > 0) screen.go_to(resume_at);
    QObject::connect(&screen, &screens::answer::draft_changed,
                     [&keeper](const WizardRecord& draft) { keeper.save(draft); });
    if (screen.exec() == QDialog::Accepted) return Step::next;
    keeper.discard();  // the user confirmed that the answers go
    return Step::end;
}

// Select, notice, questions: where a missing set file can send the user back.
// Going on from a draft starts at its question, with the set file read afresh.
bool choose_and_answer(WizardRecord& record, QWidget* owner, DraftKeeper& keeper, bool resume) {
    for (;;) {
        Step step = Step::next;
        const int resume_at = resume ? record.q_no : 0;
        if (!resume) {
            if (!run_plain<screens::select>(record, owner)) return false;
            step = run_loading<screens::war>(record, owner);
        }
        resume = false;
        if (step == Step::next) step = run_answers(record, owner, keeper, resume_at);
        if (step != Step::again) return step == Step::next;
    }
}

}  // namespace

void run_pass(WizardRecord& record, QWidget* main_screen) {
    DraftKeeper keeper(main_screen);
    const bool resume = offer_draft(record, main_screen);
    if (!choose_and_answer(record, main_screen, keeper, resume)) return;
    if (!run_plain<screens::desin>(record, main_screen)) {
        keeper.discard();  // ends only once the user has confirmed
        return;
    }
    keeper.save(record);
    std::filesystem::path page;
    {
        screens::filemirevo file_name(record, main_screen);
        const bool written = file_name.exec() == QDialog::Accepted;
        keeper.discard();  // the page holds the pass now, or the user threw it away
        if (!written) return;
        page = file_name.written_path();
    }
    screens::last done(page, main_screen);
    done.exec();
}

}  // namespace mirevo
