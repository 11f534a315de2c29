#pragma once

// The notice and question screens read the set file before they show; both
// report a file they could not read the same way.

#include "questions/set_file.h"

class QWidget;

namespace mirevo::widgets {

// Shows the warning for a failed reading and returns true; returns false,
// showing nothing, when `result` is ok.
bool report_read_failure(QWidget* screen, const questions::ReadResult& result);

}  // namespace mirevo::widgets
