#pragma once

// The notice and question screens read the set file before they show; both
// report a file they could not read the same way.

#include "questions/set_file.h"

class QWidget;

namespace mirevo::widgets {

// Shows the warning for a reading that failed.
void report_read_failure(QWidget* screen, const questions::SetFailure& failure);

}  // namespace mirevo::widgets
