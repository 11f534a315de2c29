#pragma once

// The record's texts as the pictures show them: plain text (the answers' tags
// dropped to their text, entities as characters) with "\n" between lines.

#include <QString>
#include <vector>

#include "record/wizard_record.h"

namespace mirevo::pictures {

struct ItemText {
    int question = 0;  // 1 to 100
    QString question_text;
    QString answer;
};

struct SetText {
    QString title;     // on one line; empty when the set has none
    QString provider;  // the provider's name, or its address when it has no name
    QString
        address;  // the provider's web address under its name; empty if none or shown as the name
    std::vector<ItemText> items;
};

// The texts of `questions` (1 to 100 in the order given, each once, others passed over;
// empty: all) of `record`. `drop_lead` leaves out the "001." that opens each
// question, for a design that numbers the questions itself.
SetText set_text(const WizardRecord& record, const std::vector<int>& questions, bool drop_lead);

}  // namespace mirevo::pictures
