#pragma once

// The design selection screen: a list of the twelve page designs, a preview
// link for each, and a credit link to the site the templates come from.

#include <QByteArray>

#include "record/wizard_record.h"
#include "screens/dialog_template.h"

class QComboBox;

namespace mirevo::screens {

// The controls the screen and its tests address, by template number; "決定" is
// `ok`, and `cancel` is hidden.
namespace desin_ids {
enum Control : int {
    design_list = 1000,
    first_preview = 1013,  // previews 1013 to 1024, in list order
    credit = 1025,         // the link to the site the templates come from
    heading = 1026,        // numbered only so that its font can be set
};
}  // namespace desin_ids

class desin final : public TemplateDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(desin)

public:
    explicit desin(WizardRecord& record, QWidget* parent = nullptr);

    // The web address of the site credited for the templates, a build
    // setting; empty when the build sets none.
    static QByteArray credit_address();

    // "決定": stores the chosen design and ends the screen; with nothing
    // chosen it says so and stays.
    void accept() override;
    // Escape and the close box: ends the screen only when the user confirms.
    void reject() override;

    // True once the preview links lead to their pages, written after the
    // screen has shown.
    bool previews_ready() const { return previews_ready_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void prepare_links();
    void write_previews();

    WizardRecord& record_;
    QComboBox* design_list_;
    bool previews_asked_ = false;
    bool previews_ready_ = false;
};

}  // namespace mirevo::screens
