#pragma once

// Where the draft of a pass is kept between runs: $XDG_STATE_HOME/mirevo/draft
// (~/.local/state/mirevo/draft by default). Saving replaces the file
// atomically and flushes it to disk, so a crash or a power cut leaves either
// the earlier draft or the new one, whole. Nothing is written outside the
// state folder.

#include <QString>
#include <memory>

#include "record/wizard_record.h"

namespace mirevo::drafts {

// The draft file's path.
QString path();

bool exists();

struct Loaded {
    std::unique_ptr<WizardRecord> record;  // set when the draft could be read
    QString problem;                       // why not, when it could not
};

// Reads the draft; without one, both fields are empty.
Loaded load();

// Saves the set title, question, answers and design of `record`. On failure
// returns the reason.
QString save(const WizardRecord& record);

void remove();

// Moves an unreadable draft out of the way, keeping it for whoever wants to
// look into it; returns its new path, or an empty text if it could not be moved.
QString set_aside();

}  // namespace mirevo::drafts
