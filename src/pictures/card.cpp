/*
 * Draws a page's share card into a kCardWidth by kCardHeight image. It picks the record's design,
 * or the first design when the record names none that is found, and takes that design's light
 * palette and its family's look. It fills the page colour, draws the title panel in one of three
 * looks, and centres the title, at most three lines, in it. Below the panel it centres the owner's
 * name, the bio and the count of answered questions. wrap measures and, where needed, shortens
 * each text with "…", and draw_centred lays the result out again at a fixed pitch.
 */
#include "pictures/card.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>

#include "pictures/picture_look.h"
#include "text/encoding.h"
#include "writer/modern/modern_page.h"
#include "writer/modern/palette.h"

namespace mirevo::pictures {

namespace {

// Inset of the title panel from the card's top and sides, so the panel is 144 px narrower than the
// card.
constexpr int kMargin = 72;
// Fields are pixel size, bold and pitch; pitch is the distance from one line's top to the next in
// draw_centred.
constexpr TextStyle kTitleStyle{64, true, 88};
constexpr TextStyle kNameStyle{40, true, 56};
constexpr TextStyle kSmallStyle{32, false, 44};

// The size is passed, so a view that is not null-terminated converts correctly.
QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The title as the page names it, without its markup.
QString title_text(const WizardRecord& record) {
    // Anything from "<" to the next ">" is removed from the set name; when the owner's name is not
    // blank it comes first, joined by "の": name "Aki" and title "<b>100Q</b>" give "Akiの100Q".
    QString title = from_utf8(encoding::to_utf8(record.set_name));
    title.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    const QString name = from_utf8(record.profile.name).simplified();
    return name.isEmpty() ? title : name + QStringLiteral("の") + title;
}

// Slot 0 is skipped; a question counts only when its answer holds a character other than space,
// tab, CR or LF, and each bool adds 0 or 1.
int answered(const WizardRecord& record) {
    int count = 0;
    for (int i = 1; i <= kQuestionCount; ++i) {
        count += record.answers[i].view().find_first_not_of(" \t\r\n") != std::string_view::npos;
    }
    return count;
}

// `text` wrapped to `width` in at most `max_lines` lines, the last ending in
// "…" when the text goes on.
struct Wrapped {
    QString text;
    int lines = 0;
};

// Lays out at most `max_lines` lines and notes where the last one ends; when that point is short
// of the text's end, the text is cut and wrapped again.
Wrapped wrap(const QString& text, const TextStyle& style, int width, int max_lines) {
    QTextLayout layout(text, font_for(style));
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int end = 0;
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid() && lines < max_lines;
         line = layout.createLine(), ++lines) {
        line.setLineWidth(width);
        end = line.textStart() + line.textLength();
    }
    layout.endLayout();
    // The whole text fitted, so it is returned unchanged with its line count.
    if (end >= text.size()) return {text, lines};
    // Shortened until it fits with its "…".
    for (int keep = end - 1; keep > 0; --keep) {
        const QString shorter = text.left(keep) + QStringLiteral("…");
        // One extra line is allowed, so that a shortened text which still overflows reports more
        // than `max_lines` lines instead of being cut again inside the recursion; each try drops
        // one more character.
        const Wrapped again = wrap(shorter, style, width, max_lines + 1);
        if (again.lines <= max_lines) return again;
    }
    // Reached only when no prefix of even one character fits together with the "…".
    return {QStringLiteral("…"), 1};
}

// `text` centred in lines of `style` from `top`; returns the y below it.
int draw_centred(QPainter& painter, const Wrapped& text, const TextStyle& style, int left,
                 int width, int top) {
    QTextLayout layout(text.text, font_for(style));
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, lines++ * style.pitch + (style.pitch - line.height()) / 2));
    }
    layout.endLayout();
    // Line positions are relative to (left, top).
    layout.draw(&painter, QPointF(left, top));
    return top + lines * style.pitch;
}

// Two parallel 3 px lines, the second `gap` further right when the rule is vertical and further
// down otherwise.
void double_rule(QPainter& painter, QColor colour, QPoint from, QPoint to, int gap) {
    painter.setPen(QPen(colour, 3));
    const QPoint step = from.x() == to.x() ? QPoint(gap, 0) : QPoint(0, gap);
    painter.drawLine(from, to);
    painter.drawLine(from + step, to + step);
}

}  // namespace

QImage draw_card(const WizardRecord& record) {
    const writer::Design* found = writer::find_design(record.design.view());
    // An unknown or empty design name falls back to the first design.
    const writer::Design& design = found ? *found : writer::designs()[0];
    const writer::Palette palette = writer::light_palette(design);
    const FamilyLook& look = look_of(design.family);

    // The page colour is filled first because the looks paint only parts of the card.
    QImage card(writer::kCardWidth, writer::kCardHeight, QImage::Format_RGB32);
    card.fill(qcolour(palette.page.back));
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The family's look around a panel that holds the title.
    const QRect panel(kMargin, kMargin, card.width() - 2 * kMargin, 330);
    // The plain look sets its panel on the question colours, so it switches to the question ink
    // below.
    QColor title_ink = qcolour(palette.title.text);
    switch (look.title) {
        case TitleLook::row:  // the table: the title row on the rule colour
            // An accent rect inset 24, overlaid by page colour inset 26, leaves a 2 px border; the
            // title band then widens the panel by 46 on three sides, reaching x 26, the border's
            // inner edge.
            painter.fillRect(card.rect().adjusted(24, 24, -24, -24), qcolour(palette.accent));
            painter.fillRect(card.rect().adjusted(26, 26, -26, -26), qcolour(palette.page.back));
            painter.fillRect(panel.adjusted(-46, -46, 46, 0), qcolour(palette.title.back));
            break;
        case TitleLook::plain:  // framed: the question bar with its double rules
            painter.fillRect(panel, qcolour(palette.question.back));
            // Left rules run at 12 and 6 px outside the panel and right rules at 6 and 12 px
            // outside, so the two sides mirror each other.
            double_rule(painter, qcolour(palette.accent), panel.topLeft() - QPoint(12, 0),
                        panel.bottomLeft() - QPoint(12, 0), 6);
            double_rule(painter, qcolour(palette.accent), panel.topRight() + QPoint(6, 0),
                        panel.bottomRight() + QPoint(6, 0), 6);
            title_ink = qcolour(palette.question.text);
            break;
        case TitleLook::banner:  // star and rule: the bordered banner of the key colour
            painter.fillRect(panel, qcolour(palette.title.back));
            painter.setPen(QPen(qcolour(palette.accent), 4));
            painter.drawRect(panel);
            // Star families put a ★ in the panel's top-left corner; the others put a vertical
            // double rule 20 px inside the left edge, 20 px short of the top and bottom.
            if (look.star) {
                painter.setPen(qcolour(palette.mark));
                painter.setFont(font_for(kNameStyle));
                painter.drawText(panel.adjusted(24, 12, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                                 QStringLiteral("★"));
            } else {
                double_rule(painter, qcolour(palette.accent), panel.topLeft() + QPoint(20, 20),
                            panel.bottomLeft() + QPoint(20, -20), 6);
            }
            break;
    }
    painter.setPen(title_ink);
    // The title keeps 56 px of padding on each side of the panel.
    const int title_width = panel.width() - 2 * 56;
    const Wrapped title = wrap(title_text(record), kTitleStyle, title_width, 3);
    // Starts half the title's height above the panel's centre: two lines at pitch 88 begin 88 px
    // above it.
    draw_centred(painter, title, kTitleStyle, panel.left() + 56, title_width,
                 panel.center().y() - title.lines * kTitleStyle.pitch / 2);

    // Under it: the owner and their line, and how far the answers go.
    painter.setPen(qcolour(palette.page.text));
    // QRect::bottom() is top + height − 1, so this is 72 + 329 + 32 = 433.
    int top = panel.bottom() + 32;
    const QString name = from_utf8(record.profile.name).simplified();
    // A blank name or bio takes no line; each is cut to one line with "…".
    if (!name.isEmpty()) {
        top = draw_centred(painter, wrap(name, kNameStyle, panel.width(), 1), kNameStyle,
                           panel.left(), panel.width(), top);
    }
    const QString bio = from_utf8(record.profile.bio).simplified();
    if (!bio.isEmpty()) {
        top = draw_centred(painter, wrap(bio, kSmallStyle, panel.width(), 1), kSmallStyle,
                           panel.left(), panel.width(), top);
    }
    // Always drawn, 4 px below the lines above it; nothing follows, so the returned y is not used.
    const QString count = QStringLiteral("%1問に回答").arg(answered(record));
    draw_centred(painter, wrap(count, kSmallStyle, panel.width(), 1), kSmallStyle, panel.left(),
                 panel.width(), top + 4);
    return card;
}

}  // namespace mirevo::pictures
