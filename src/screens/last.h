#pragma once

// The completion screen: the page is written, in which edition, and where it is.

#include <filesystem>

#include "record/wizard_record.h"
#include "screens/dialog_template.h"

namespace mirevo::screens {

// The controls the screen and its tests address, by template number; "OK" is
// `ok`, and the screen has no `cancel`.
namespace last_ids {
enum Control : int {
    page_link = 1003,     // our addition: the page's full path
    edition_note = 1004,  // our addition: the edition the page was written in
};
}  // namespace last_ids

class last final : public TemplateDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(last)

public:
    // `page` was written in `edition`.
    last(const std::filesystem::path& page, Edition edition, QWidget* parent = nullptr);
};

}  // namespace mirevo::screens
