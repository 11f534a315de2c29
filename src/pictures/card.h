#pragma once

// The page's card: the picture a feed shows beside a shared link, 1200x630
// (writer::kCardWidth x kCardHeight), in the design's colours and its
// family's look, with the page's title, its owner and how many questions are
// answered. Drawn with Qt's painting alone; a QGuiApplication must exist.

#include <QImage>

#include "record/wizard_record.h"

namespace mirevo::pictures {

// The card of the modern page `record` writes. A record without a design is
// drawn in the first design.
QImage draw_card(const WizardRecord& record);

}  // namespace mirevo::pictures
