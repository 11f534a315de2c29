#pragma once

// The file name screen: asks for the page's name and writes the page, in the
// record's edition.

#include <filesystem>

#include "record/wizard_record.h"
#include "screens/dialog_template.h"

class QLineEdit;

namespace mirevo::screens {

// The controls the screen and its tests address, by template number; "確定" is
// `ok`, and `cancel` is hidden.
namespace filemirevo_ids {
enum Control : int {
    name_edit = 1003,
};
}  // namespace filemirevo_ids

class filemirevo final : public TemplateDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(filemirevo)

public:
    explicit filemirevo(WizardRecord& record, QWidget* parent = nullptr);

    // The page written by "確定"; empty until then.
    std::filesystem::path written_path() const { return written_path_; }

    // "確定": writes the page and ends the screen. When the file cannot be
    // created or writing fails part way, says why and stays open with the
    // typed name, so no answer is lost.
    void accept() override;
    // Escape and the close box: ends the screen only when the user confirms.
    void reject() override;

private:
    WizardRecord& record_;
    QLineEdit* name_edit_;
    std::filesystem::path written_path_;
};

}  // namespace mirevo::screens
