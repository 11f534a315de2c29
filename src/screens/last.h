#pragma once

// The completion screen: the page is written, and this is where it is.

#include <filesystem>

#include "screens/dialog_template.h"

namespace mirevo::screens {

class last final : public TemplateDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(last)

public:
    explicit last(const std::filesystem::path& page, QWidget* parent = nullptr);
};

}  // namespace mirevo::screens
