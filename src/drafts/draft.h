#pragma once

// The draft of a pass: what the user has chosen and typed so far, kept on disk
// so that a crash, a logout or a power cut loses nothing. A value of its own,
// apart from the wizard record: it holds only what a pass needs to go on.

#include <array>
#include <cstdint>
#include <string>

#include "record/wizard_record.h"

namespace mirevo::drafts {

struct Draft {
    std::string set_name;                                 // the set's title, Shift-JIS
    int question = 1;                                     // the question on screen, 1 to 100
    std::array<std::string, kQuestionCount + 1> answers;  // slots 1..100, Shift-JIS
    // Slots 1..100: the answer as typed, UTF-8, where the record keeps it
    // (WizardRecord::typed_answers; since 4).
    std::array<std::string, kQuestionCount + 1> typed;
    std::string design;   // a design name, or empty
    std::string edition;  // the page's edition, empty for the classic page
    std::string page;     // the page being edited (a path), empty for a new page
    // Tells whether the set file changed since the draft: a hash of its
    // provider and questions as read, 0 when not known.
    std::uint64_t questions_fingerprint = 0;
    PageProfile profile;  // the modern page's own name, as typed (since 3)

    bool operator==(const Draft&) const = default;
};

// The draft of the pass in `record`.
Draft draft_of(const WizardRecord& record);

// Puts the draft's title, question, answers, design, edition, page and profile into
// `record`, the way a pass goes on from it.
void put_into(const Draft& draft, WizardRecord& record);

// The fingerprint of the set as `record` holds it (provider and questions).
std::uint64_t questions_fingerprint(const WizardRecord& record);

}  // namespace mirevo::drafts
