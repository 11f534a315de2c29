/*
 * Draws the answer pictures with Qt's painter from one layout that the share core computes.
 * lay_out measures text through FontAdvance using font_for, the same fonts draw_lines later paints
 * with, so the core's line wrapping matches the drawing. AnswerPictures holds a Layout behind a
 * pointer, and Layout::paint draws one sheet in a fixed order: page, frame, title, pieces, credit,
 * then page number. The order matters because each later fill covers the earlier ones. Layout's
 * look, measure and sheets are references into its own texts member.
 */
#include "pictures/answer_pictures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <array>
#include <cmath>

#include "pictures/picture_look.h"
#include "share/picture_layout.h"
#include "writer/designs.h"
#include "writer/modern/palette.h"

namespace mirevo::pictures {

using share::Align;
using share::kBannerBorder;
using share::kContentWidth;
using share::kFootBottom;
using share::kSide;
using share::kTitlePadX;
using share::kTitlePadY;
using share::kTop;
using share::Measure;
using share::PictureItem;
using share::PictureText;

// Both measuring and drawing call this, so a change here changes wrapping and painting together.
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

namespace {

// Drawn in the mark column before the first line of a question when the family's look asks for it.
const QString kStar = QStringLiteral("★");

QString qtext(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The pictures' texts measured in their fonts, for the core's line wrapping.
class FontAdvance final {
public:
    // Fills one slot per TextRole value, 0 to 4. Each slot is an optional because QFontMetricsF
    // has no default constructor. A role outside that range makes at() throw.
    FontAdvance() {
        for (std::size_t i = 0; i < metrics_.size(); ++i) {
            metrics_[i].emplace(font_for(style_of(static_cast<TextRole>(i))));
        }
    }
    double operator()(TextRole role, std::string_view text) const {
        return metrics_.at(static_cast<std::size_t>(role))->horizontalAdvance(qtext(text));
    }

private:
    std::array<std::optional<QFontMetricsF>, 5> metrics_;
};

// The advance object is built once per layout, so every measurement reuses the five font metrics
// rather than building new ones for each string.
share::PictureLayout lay_out(const WizardRecord& record, const std::vector<int>& questions) {
    const FontAdvance advance;
    return share::lay_out_pictures(record, questions, [&](TextRole role, std::string_view text) {
        return advance(role, text);
    });
}

// Lines `range` of `text` in `role`'s font, the first with its top at `top`,
// each set within [left, left + width) as `align` says.
void draw_lines(QPainter& painter, const PictureText& text, TextRole role, LineRange range,
                int left, int top, int width, Align align = Align::left) {
    const QFont font = font_for(style_of(role));
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    // Splits the pitch left over around the font's height evenly above and below. With pitch 40,
    // ascent 28 and descent 8, inside is 2, so the first baseline sits at top + 30.
    const double inside = (text.pitch - metrics.ascent() - metrics.descent()) / 2;
    for (int i = range.first; i < range.first + range.count; ++i) {
        // free is the room the line leaves: left alignment uses none of it, centre uses half,
        // right uses all. A 400-pixel line in a width of 600 centres at left + 100.
        const double free = width - text.lines.at(i).width;
        const double x = left + (align == Align::left     ? 0
                                 : align == Align::centre ? free / 2
                                                          : free);
        const double baseline = top + (i - range.first) * text.pitch + inside + metrics.ascent();
        painter.drawText(QPointF(x, baseline), qtext(text.line(i)));
    }
}

}  // namespace

struct AnswerPictures::Layout {
    Layout(const WizardRecord& record, const std::vector<int>& questions);

    int title_height() const { return texts.title_height(); }

    void paint(int index, QPainter& painter) const;
    void paint_frame(QPainter& painter, const Sheet& sheet) const;
    void paint_title(QPainter& painter) const;
    void paint_piece(QPainter& painter, const Piece& piece, bool last) const;
    struct Box {
        const BoxLook& look;
        writer::Pair colours;
        writer::Pair cell;  // the table's number or "A" cell beside the box
        QString cell_text;
        const PictureText& text;
        TextRole role;
        Edge under;  // a rule inside the box's foot
        bool star;
    };
    void paint_box(QPainter& painter, const Box& box, LineRange lines, int top, int height) const;
    void paint_edge(QPainter& painter, const Edge& edge, QRect strip, bool upright) const;
    void paint_credit(QPainter& painter, int top) const;
    void paint_number(QPainter& painter, int index, int height) const;

    // Declared before look, measure and sheets, so it is built before those references bind into
    // it. Moving it below them would bind them to an object not yet constructed.
    const share::PictureLayout texts;  // the core's lines and plan
    const FamilyLook& look;
    const Measure& measure;
    const writer::Palette colours;
    const int mark;  // width of the star and its space before a question
    const std::vector<Sheet>& sheets;
};

AnswerPictures::Layout::Layout(const WizardRecord& record, const std::vector<int>& questions)
    : texts(lay_out(record, questions)),
      look(texts.look),
      measure(texts.measure),
      colours(writer::light_palette(share::picture_design(record))),
      mark(texts.mark),
      sheets(texts.sheets) {}

void AnswerPictures::Layout::paint(int index, QPainter& painter) const {
    const Sheet& sheet = sheets.at(index);
    // Saving and restoring keeps the render hints, pens and fonts set here from leaking into the
    // caller's painter. Scaling the caller set for a preview still applies.
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Covers the whole sheet, so draw() never shows the image's uninitialised pixels.
    painter.fillRect(QRect(0, 0, kWidth, sheet.height), qcolour(colours.page.back));
    paint_frame(painter, sheet);
    if (sheet.title) paint_title(painter);
    for (std::size_t i = 0; i < sheet.pieces.size(); ++i) {
        // Only the sheet's last piece gets the closing rule under its answer.
        paint_piece(painter, sheet.pieces[i], i + 1 == sheet.pieces.size());
    }
    if (sheet.credit) paint_credit(painter, sheet.credit_top);
    paint_number(painter, index, sheet.height);
    painter.restore();
}

// The table's sheet: the accent behind its cells shows in the gaps between them.
void AnswerPictures::Layout::paint_frame(QPainter& painter, const Sheet& sheet) const {
    // Without a hairline there are no gaps to show, and a sheet holding only the credit has no
    // table.
    if (look.hairline == 0 || (!sheet.title && sheet.pieces.empty())) return;
    // The frame ends at the bottom of the last piece, or at the title's bottom on a title-only
    // sheet. It runs one hairline further, which leaves an accent line below the last cell.
    const int end = sheet.pieces.empty() ? kTop + measure.frame_top() + title_height()
                                         : sheet.pieces.back().top + sheet.pieces.back().height;
    painter.fillRect(QRect(kSide, kTop, kContentWidth, end + look.hairline - kTop),
                     qcolour(colours.accent));
}

void AnswerPictures::Layout::paint_title(QPainter& painter) const {
    const int top = kTop + measure.frame_top();
    const int height = title_height();
    QRect box(kSide + look.hairline, top, kContentWidth - 2 * look.hairline, height);
    if (look.title == TitleLook::banner) {
        // Fits the banner to the widest title line, rounded up, plus padding and border on both
        // sides. For example, 300.2 with pad 20 and border 4 gives 301 + 48 = 349, then centres it
        // on the picture.
        const int width =
            static_cast<int>(std::ceil(texts.title.widest())) + 2 * (kTitlePadX + kBannerBorder);
        box = QRect((kWidth - width) / 2, top, width, height);
        painter.fillRect(box, qcolour(colours.accent));
        // Shrinking by the border leaves the accent fill showing as a ring around the title's
        // background.
        box.adjust(kBannerBorder, kBannerBorder, -kBannerBorder, -kBannerBorder);
    }
    if (look.title != TitleLook::plain) painter.fillRect(box, qcolour(colours.title.back));
    painter.setPen(qcolour(colours.title.text));
    const bool plain = look.title == TitleLook::plain;
    const int inset = plain ? 0 : kTitlePadX + kBannerBorder;
    // Centres the title's block of lines vertically within the title height.
    draw_lines(painter, texts.title, TextRole::title, {0, texts.title.line_count()}, kSide + inset,
               top + (height - texts.title.height()) / 2, texts.title_width(), texts.title_align);
}

void AnswerPictures::Layout::paint_piece(QPainter& painter, const Piece& piece, bool last) const {
    const PictureItem& item = texts.item(piece.question);
    int top = piece.top;
    // A piece carries no question lines when its question's lines ended on an earlier sheet and
    // only answer lines run on here.
    if (piece.question_lines.count > 0) {
        const int height = measure.question_height(item.measured(), piece.question_lines);
        paint_box(painter,
                  {look.question, colours.question, colours.number, QString::number(item.number),
                   item.question, TextRole::question, look.question.bottom, look.star},
                  piece.question_lines, top, height);
        // The hairline gap lets the frame's accent show between the question and answer boxes.
        top += height + look.hairline;
    }
    // A piece can end within its question, with the answer starting on the next sheet.
    if (piece.answer_lines.count == 0) return;
    const int height = measure.answer_height(item.measured(), piece.answer_lines);
    paint_box(painter,
              {look.answer, colours.answer, colours.label, QStringLiteral("A"), item.answer,
               TextRole::answer, Edge{}, false},
              piece.answer_lines, top, height);
    // The closing rule is drawn below the answer box, outside the height the box measured.
    if (last) {
        const Edge& closing = look.answer.bottom;
        paint_edge(painter, closing,
                   QRect(measure.box_left(), top + height, measure.box_width(), closing.width),
                   false);
    }
}

void AnswerPictures::Layout::paint_box(QPainter& painter, const Box& box, LineRange lines, int top,
                                       int height) const {
    const int pitch = box.text.pitch;
    const int first_line = top + box.look.pad_y;
    // Cell labels are always drawn in the question font, for answer boxes too.
    painter.setFont(font_for(style_of(TextRole::question)));
    if (look.cell_width > 0) {
        const QRect cell(kSide + look.hairline, top, look.cell_width, height);
        painter.fillRect(cell, qcolour(box.cell.back));
        painter.setPen(qcolour(box.cell.text));
        // Labels appear only beside a box's first line, so a box continued from the previous sheet
        // shows an empty cell.
        if (lines.first == 0) {
            painter.drawText(QRect(cell.x(), first_line, cell.width(), pitch), Qt::AlignCenter,
                             box.cell_text);
        }
    }
    const QRect outer(measure.box_left(), top, measure.box_width(), height);
    painter.fillRect(outer, qcolour(box.colours.back));
    const Edge& left = box.look.left;
    const Edge& right = box.look.right;
    paint_edge(painter, left, QRect(outer.left(), top, left.width, height), true);
    // QRect::right() is left + width − 1, so adding 1 and subtracting the edge's width puts the
    // strip flush with the box's right side.
    paint_edge(painter, right, QRect(outer.right() + 1 - right.width, top, right.width, height),
               true);
    paint_edge(
        painter, box.under,
        QRect(outer.left(), outer.bottom() + 1 - box.under.width, outer.width(), box.under.width),
        false);
    // The star's width is skipped on every line, including continuations without the star, so all
    // the question's lines stay aligned.
    int x = outer.left() + left.width + box.look.pad_x;
    if (box.star) {
        if (lines.first == 0) {
            painter.setPen(qcolour(colours.mark));
            painter.drawText(QRect(x, first_line, mark, pitch), Qt::AlignLeft | Qt::AlignVCenter,
                             kStar);
        }
        x += mark;
    }
    painter.setPen(qcolour(box.colours.text));
    draw_lines(painter, box.text, box.role, lines, x, first_line, measure.box_width());
}

// A double rule shows the page between its lines; dots run centred along the strip.
void AnswerPictures::Layout::paint_edge(QPainter& painter, const Edge& edge, QRect strip,
                                        bool upright) const {
    const QColor ink = qcolour(edge.ink == Ink::accent ? colours.accent : colours.rule);
    switch (edge.stroke) {
        case Stroke::none:
            return;
        case Stroke::solid:
            painter.fillRect(strip, ink);
            return;
        case Stroke::doubled: {
            painter.fillRect(strip, qcolour(colours.page.back));
            // Each line is a third of the width, and the second starts width − line in. For width
            // 9, the lines cover 0–2 and 6–8 with page showing at 3–5. For width 10, the gap
            // widens to 4.
            const int line = edge.width / 3;
            const int step = edge.width - line;
            const QRect first = upright ? QRect(strip.left(), strip.top(), line, strip.height())
                                        : QRect(strip.left(), strip.top(), strip.width(), line);
            painter.fillRect(first, ink);
            painter.fillRect(first.translated(upright ? step : 0, upright ? 0 : step), ink);
            return;
        }
        case Stroke::dotted: {
            const int dot = edge.width;
            const int length = upright ? strip.height() : strip.width();
            // Dots are one dot apart, so n dots span (2n − 1) dots and the count is the floor of
            // (length + dot) / (2·dot). With length 102 and dot 4, that gives 13 dots spanning
            // 100, starting at 1.0.
            const int count = (length + dot) / (2 * dot);
            const double start = (length - (2 * count - 1) * dot) / 2.0;
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            for (int i = 0; i < count; ++i) {
                const double along = start + 2 * i * dot;
                const QPointF at = upright ? QPointF(strip.left(), strip.top() + along)
                                           : QPointF(strip.left() + along, strip.top());
                painter.drawEllipse(QRectF(at, QSizeF(dot, dot)));
            }
            // Resets the brush so later shapes drawn on this painter are not filled with the dot
            // colour.
            painter.setBrush(Qt::NoBrush);
            return;
        }
    }
}

void AnswerPictures::Layout::paint_credit(QPainter& painter, int top) const {
    painter.setPen(qcolour(colours.page.text));
    const PictureText& provider = texts.provider;
    // The provider's lines sit right-aligned, and the address follows directly below them in the
    // link colour.
    draw_lines(painter, provider, TextRole::credit, {0, provider.line_count()}, kSide, top,
               kContentWidth, Align::right);
    painter.setPen(qcolour(colours.link));
    draw_lines(painter, texts.address, TextRole::small, {0, texts.address.line_count()}, kSide,
               top + provider.height(), kContentWidth, Align::right);
}

void AnswerPictures::Layout::paint_number(QPainter& painter, int index, int height) const {
    const TextStyle& style = style_of(TextRole::small);
    painter.setFont(font_for(style));
    painter.setPen(qcolour(colours.page.text));
    // Numbered from 1, as "3/12". The line sits kFootBottom above the sheet's bottom, centred
    // across the full width.
    const QString number = QString::number(index + 1) + QLatin1Char('/') +
                           QString::number(static_cast<int>(sheets.size()));
    painter.drawText(QRect(0, height - kFootBottom - style.pitch, kWidth, style.pitch),
                     Qt::AlignCenter, number);
}

AnswerPictures::AnswerPictures(const WizardRecord& record, const std::vector<int>& questions)
    : layout_(std::make_unique<Layout>(record, questions)) {}

AnswerPictures::~AnswerPictures() = default;
// A move passes only the pointer, so the references inside Layout, which point into its own texts,
// stay valid.
AnswerPictures::AnswerPictures(AnswerPictures&&) noexcept = default;
AnswerPictures& AnswerPictures::operator=(AnswerPictures&&) noexcept = default;

int AnswerPictures::count() const {
    return static_cast<int>(layout_->sheets.size());
}

const std::vector<Sheet>& AnswerPictures::sheets() const {
    return layout_->sheets;
}

QSize AnswerPictures::size(int index) const {
    return {kWidth, layout_->sheets.at(index).height};
}

void AnswerPictures::paint(int index, QPainter& painter) const {
    layout_->paint(index, painter);
}

// The image's size comes from the sheet, and paint fills all of it, so the format's lack of alpha
// never shows.
QImage AnswerPictures::draw(int index) const {
    QImage image(size(index), QImage::Format_RGB32);
    QPainter painter(&image);
    paint(index, painter);
    return image;
}

// Holds every image at once; a caller showing many pictures can draw them one at a time through
// AnswerPictures instead.
std::vector<QImage> draw_answers(const WizardRecord& record, const std::vector<int>& questions) {
    const AnswerPictures pictures(record, questions);
    std::vector<QImage> images;
    images.reserve(pictures.count());
    for (int i = 0; i < pictures.count(); ++i) images.push_back(pictures.draw(i));
    return images;
}

}  // namespace mirevo::pictures
