#include "app/pass.h"

#include <filesystem>

#include "screens/answer.h"
#include "screens/desin.h"
#include "screens/filemirevo.h"
#include "screens/last.h"
#include "screens/select.h"
#include "screens/war.h"

namespace mirevo {

namespace {

enum class Step { next, again, end };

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

// Select, notice, questions: where a missing set file can send the user back.
bool choose_and_answer(WizardRecord& record, QWidget* owner) {
    for (;;) {
        if (!run_plain<screens::select>(record, owner)) return false;
        Step step = run_loading<screens::war>(record, owner);
        if (step == Step::next) step = run_loading<screens::answer>(record, owner);
        if (step != Step::again) return step == Step::next;
    }
}

}  // namespace

void run_pass(WizardRecord& record, QWidget* main_screen) {
    if (!choose_and_answer(record, main_screen)) return;
    if (!run_plain<screens::desin>(record, main_screen)) return;
    std::filesystem::path page;
    {
        screens::filemirevo file_name(record, main_screen);
        if (file_name.exec() != QDialog::Accepted) return;
        page = file_name.written_path();
    }
    screens::last done(page, main_screen);
    done.exec();
}

}  // namespace mirevo
