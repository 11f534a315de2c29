#pragma once

// The provider notice screen: tells the user that each set has its own terms
// of use and links to the provider's site, whose address is line 2 of the set
// file. It writes nothing into the record.

#include "record/wizard_record.h"
#include "widgets/dialog_template.h"

namespace mirevo::widgets {
class hreftext;
}  // namespace mirevo::widgets

namespace mirevo::screens {

// The controls the screen and its tests address, by template number; "規約を読んだ"
// is `ok` and "キャンセル" `cancel`.
namespace war_ids {
enum Control : int {
    provider_link = 1002,
    no_questions = 1003,  // our addition: said when the set holds no questions
};
}  // namespace war_ids

class war final : public widgets::TemplateDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(war)

public:
    explicit war(WizardRecord& record, QWidget* parent = nullptr);

    // Reads the head of the set file and gives its address to the link. On
    // failure the warning has been shown and the screen must not be run.
    bool load();

private:
    const WizardRecord& record_;
    widgets::hreftext* provider_link_;
};

}  // namespace mirevo::screens
