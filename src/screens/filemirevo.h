#pragma once

// The file name screen: asks for the page's name and writes the page, in the
// record's edition. An existing file of that name is replaced only once the
// user has said so: an earlier page may be the only copy of someone's answers.

#include <QString>
#include <filesystem>
#include <optional>

#include "record/wizard_record.h"
#include "widgets/dialog_template.h"
#include "writer/atomic_file.h"

class QLineEdit;

namespace mirevo::screens {

// The controls the screen and its tests address, by template number; "確定" is
// `ok`, and `cancel` is hidden.
namespace filemirevo_ids {
enum Control : int {
    name_edit = 1003,
};
}  // namespace filemirevo_ids

class filemirevo final : public widgets::TemplateDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(filemirevo)

public:
    // `editing` is the written page being edited again, or empty for a new
    // page, which goes into the current folder under an empty name box.
    //
    // Given a page, the name box starts with the page's file name less its
    // extension ("自己紹介.htm" offers "自己紹介"), held in full even when wider
    // than the box, and the page goes into the page's own folder. Confirming
    // that name writes back over the page itself, whatever its extension, and
    // never asks; any other name is NAME.html in that folder.
    explicit filemirevo(WizardRecord& record, QWidget* parent = nullptr,
                        const std::filesystem::path& editing = {});

    // The page written by "確定"; empty until then.
    std::filesystem::path written_path() const { return written_path_; }

    // "確定": writes the page and ends the screen. A file of that name other
    // than the edited page is replaced only after "はい" to the question; "いいえ"
    // writes nothing and goes back to the name. When the file cannot be
    // created or writing fails part way, says why and stays open with the
    // typed name, so no answer is lost.
    void accept() override;
    // Escape and the close box: ends the screen only when the user confirms.
    void reject() override;

private:
    std::filesystem::path target_path() const;
    bool is_edited_page(const std::filesystem::path& target) const;
    // The outcome, or nothing when the user keeps the file that is there.
    std::optional<writer::WriteResult> write_page(const std::filesystem::path& target);
    std::optional<writer::WriteResult> write_page_file(const std::filesystem::path& target);
    void write_card(const std::filesystem::path& page) const;
    void back_to_name();

    WizardRecord& record_;
    QLineEdit* name_edit_;
    std::filesystem::path editing_;  // absolute; empty for a new page
    QString own_name_;               // editing_'s name as the box shows it
    std::filesystem::path written_path_;
};

}  // namespace mirevo::screens
