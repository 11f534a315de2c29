#include "pictures/paragraph.h"

#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace mirevo::pictures {

QFont font_for(const TextStyle& style) {
    QFont font;
    // The Japanese font the package brings first; the others read the same
    // where a system lacks it.
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Source Han Sans JP"),
                      QStringLiteral("IPAexGothic"), QStringLiteral("sans-serif")});
    font.setPixelSize(style.pixels);
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    return font;
}

Paragraph::Paragraph(const QString& text, const TextStyle& style, int width,
                     Qt::Alignment alignment)
    : layout_(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font_for(style)) {
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    double tallest = 0;
    layout_.beginLayout();
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
        line.setLineWidth(width);
        tallest = std::max(tallest, line.height());
    }
    layout_.endLayout();
    // One pitch for every line, so that a run of lines measures the same on
    // any picture; a line in a taller fallback font (an emoji) widens it.
    pitch_ = std::max(style.pitch, static_cast<int>(std::ceil(tallest)));
    for (int i = 0; i < layout_.lineCount(); ++i) {
        QTextLine line = layout_.lineAt(i);
        line.setPosition(QPointF(0, i * pitch_ + (pitch_ - line.height()) / 2));
    }
}

int Paragraph::widest() const {
    double widest = 0;
    for (int i = 0; i < layout_.lineCount(); ++i) {
        widest = std::max(widest, layout_.lineAt(i).naturalTextWidth());
    }
    return static_cast<int>(std::ceil(widest));
}

void Paragraph::draw(QPainter& painter, QPoint top_left, LineRange range) const {
    const QPointF origin(top_left.x(), top_left.y() - range.first * pitch_);
    for (int i = range.first; i < range.first + range.count; ++i) {
        layout_.lineAt(i).draw(&painter, origin);
    }
}

}  // namespace mirevo::pictures
