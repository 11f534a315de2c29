#pragma once

// How the screens name the two editions of the page: the design screen's
// choice and the completion screen's line say the same.

#include <QString>

#include "record/wizard_record.h"

namespace mirevo::widgets {

inline constexpr const char* kModernEditionLabel = "今のWeb向け（UTF-8・スマホ対応）";
inline constexpr const char* kClassicEditionLabel = "当時のまま（Shift_JIS）";

inline QString edition_label(Edition edition) {
    return QString::fromUtf8(edition == Edition::modern ? kModernEditionLabel
                                                        : kClassicEditionLabel);
}

}  // namespace mirevo::widgets
