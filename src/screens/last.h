#pragma once

// The completion screen: the page is written, and this is where it is.

#include <filesystem>

#include "screens/dialog_template.h"

namespace mirevo::screens {

// The controls the screen and its tests address, by template number; "OK" is
// `ok`, and the screen has no `cancel`.
namespace last_ids {
enum Control : int {
    page_link = 1003,  // our addition: the page's full path
};
}  // namespace last_ids

class last final : public TemplateDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(last)

public:
    explicit last(const std::filesystem::path& page, QWidget* parent = nullptr);
};

}  // namespace mirevo::screens
