#pragma once

// The modern page's style sheet: rules every design shares, its family's
// layout, and its light and dark colours as custom properties.

#include <string>

#include "writer/designs.h"

namespace mirevo::writer {

std::string stylesheet(const Design& design);

}  // namespace mirevo::writer
