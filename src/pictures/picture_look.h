#pragma once

// How each design family is drawn on the pictures: its look as numbers is the
// core's (share/picture_plan.h), its colours the modern page's palette, its
// texts in the pictures' Japanese font.

#include <QColor>
#include <QFont>

#include "share/picture_plan.h"
#include "writer/modern/colour.h"

namespace mirevo::pictures {

using share::BoxLook;
using share::Edge;
using share::FamilyLook;
using share::Ink;
using share::look_of;
using share::Stroke;
using share::style_of;
using share::TextRole;
using share::TextStyle;
using share::TitleLook;

inline QColor qcolour(writer::Colour colour) {
    return {colour.r, colour.g, colour.b};
}

// The font of a kind of text on the pictures.
QFont font_for(const TextStyle& style);

}  // namespace mirevo::pictures
