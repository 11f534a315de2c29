#pragma once

// One pass of the wizard: set selection, provider notice, questions and
// answers, design, file name, completion. The screens run one after another
// (each earlier one already gone when the next shows), all over the main
// screen, which is blocked meanwhile and usable again when the pass ends.
// Any cancel ends the pass; a set file that cannot be read sends the user
// back to a fresh set selection. The pass is kept as a draft while the user
// answers, and a pass can go on from the draft an earlier run left.

#include "record/wizard_record.h"

class QWidget;

namespace mirevo {

void run_pass(WizardRecord& record, QWidget* main_screen);

}  // namespace mirevo
