#pragma once

// The design selection screen: a list of the twelve page designs, a preview
// link for each, and a credit link to the site the templates come from.

#include <QByteArray>

#include "record/wizard_record.h"
#include "screens/dialog_template.h"

class QComboBox;

namespace mirevo::screens {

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

private:
    void prepare_links();

    WizardRecord& record_;
    QComboBox* design_list_;
};

}  // namespace mirevo::screens
