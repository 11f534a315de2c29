#pragma once

// A filled-in wizard record from which the twelve preview pages are written,
// so that each preview shows its design with real-looking content.

#include "record/wizard_record.h"

namespace mirevo::cli {

// The sample set, questions and answers; `design` is left empty.
WizardRecord preview_sample();

}  // namespace mirevo::cli
