#pragma once

// The page's icon: a rounded square of the design's accent colour with a white
// dot, 16 by 16 pixels, as a PNG inside the page itself.

#include <string>

#include "writer/modern/colour.h"

namespace mirevo::writer {

// The icon's PNG file.
std::string icon_png(Colour accent);

// The icon as a data: address (base64), for the page's <link rel="icon">.
std::string icon_data_address(Colour accent);

}  // namespace mirevo::writer
