#pragma once

// The completion screen: the page is written, in which edition, and where it
// is; "共有…" opens the share screen for the answers just written.

#include <filesystem>
#include <memory>

#include "record/wizard_record.h"
#include "widgets/dialog_template.h"

namespace mirevo::screens {

// The controls the screen and its tests address, by template number; "OK" is
// `ok`, and the screen has no `cancel`.
namespace last_ids {
enum Control : int {
    page_link = 1003,     // our addition: the page's full path
    edition_note = 1004,  // our addition: the edition the page was written in
    share = 1005,         // our addition: "共有…"
};
}  // namespace last_ids

class last final : public widgets::TemplateDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(last)

public:
    // `page` was written from `record`, in record.edition.
    last(const std::filesystem::path& page, const WizardRecord& record, QWidget* parent = nullptr);
    ~last() override;

private:
    void open_share();

    std::filesystem::path page_;
    // A copy: the share screen reads it after the pass may have moved on.
    std::unique_ptr<const WizardRecord> record_;
};

}  // namespace mirevo::screens
