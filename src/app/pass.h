#pragma once

// One pass of the wizard: set selection, provider notice, questions and
// answers, design, file name, completion. The screens run one after another
// (each earlier one already gone when the next shows), all over the main
// screen, which is blocked meanwhile and usable again when the pass ends.
// Any cancel ends the pass; a set file that cannot be read sends the user
// back to a fresh set selection. The pass is kept as a draft while the user
// answers, and a pass can go on from the draft an earlier run left. A pass
// can also edit a page written before, starting at its first question.

#include <chrono>
#include <filesystem>

#include "record/wizard_record.h"

class QWidget;

namespace mirevo::screens {
class start;
}  // namespace mirevo::screens

namespace mirevo {

void run_pass(WizardRecord& record, QWidget* main_screen);

// A pass over a written page: the page at `page` is opened and its answers
// shown from question 1, with its own questions (no set file is read); the
// page's design and edition are chosen, and it is written back where it came
// from unless the user names another file.
void run_edit_pass(WizardRecord& record, const std::filesystem::path& page, QWidget* main_screen);

// How long a pass waits for the drafts to be found before it shows their list
// while they are still looked for (a frame's time; 0: never waits). Tests set
// it to see either way.
void set_draft_patience(std::chrono::milliseconds patience);

// Runs the passes that `main_screen` asks for over `record`.
void drive_passes(screens::start& main_screen, WizardRecord& record);

}  // namespace mirevo
