#pragma once

// A text laid out once in lines of one pitch, to be drawn a range of lines at
// a time, so that a long answer can run on from one picture to the next.

#include <QFont>
#include <QPoint>
#include <QString>
#include <QTextLayout>

#include "pictures/answer_pictures.h"
#include "pictures/picture_look.h"

class QPainter;

namespace mirevo::pictures {

QFont font_for(const TextStyle& style);

class Paragraph final {
public:
    // `text` with "\n" between its lines, wrapped to `width`; a word or an
    // address longer than a line is broken anywhere rather than cut off.
    Paragraph(const QString& text, const TextStyle& style, int width,
              Qt::Alignment alignment = Qt::AlignLeft);
    Paragraph(const Paragraph&) = delete;
    Paragraph& operator=(const Paragraph&) = delete;

    int lines() const { return layout_.lineCount(); }
    int pitch() const { return pitch_; }
    int height(LineRange range) const { return range.count * pitch_; }
    int height() const { return height({0, lines()}); }
    int widest() const;

    // Lines `range`, the first with its top at `top_left`.
    void draw(QPainter& painter, QPoint top_left, LineRange range) const;

private:
    QTextLayout layout_;
    int pitch_ = 0;
};

}  // namespace mirevo::pictures
