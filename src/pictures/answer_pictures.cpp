#include "pictures/answer_pictures.h"

#include <QFontMetrics>
#include <QPainter>
#include <array>
#include <deque>
#include <optional>

#include "pictures/paragraph.h"
#include "pictures/picture_look.h"
#include "pictures/picture_plan.h"
#include "pictures/picture_texts.h"
#include "writer/designs.h"
#include "writer/modern/palette.h"

namespace mirevo::pictures {

namespace {

// The title's banner border, and the padding inside its row or banner.
constexpr int kBannerBorder = 3;
constexpr int kTitlePadX = 40;
constexpr int kTitlePadY = 14;

const QString kStar = QStringLiteral("★");

const writer::Design& design_of(const WizardRecord& record) {
    const writer::Design* design = writer::find_design(record.design.view());
    return design ? *design : writer::designs()[0];
}

int title_width(TitleLook look) {
    return look == TitleLook::plain ? kContentWidth
                                    : kContentWidth - 2 * (kTitlePadX + kBannerBorder);
}

int mark_width(const FamilyLook& look) {
    if (!look.star) return 0;
    return QFontMetrics(font_for(style_of(TextRole::question)))
        .horizontalAdvance(kStar + QLatin1Char(' '));
}

}  // namespace

struct AnswerPictures::Layout {
    Layout(const WizardRecord& record, const std::vector<int>& questions);

    int title_height() const;
    int credit_height() const;

    void paint(int index, QPainter& painter) const;
    void paint_frame(QPainter& painter, const Sheet& sheet) const;
    void paint_title(QPainter& painter) const;
    void paint_piece(QPainter& painter, const Piece& piece, bool last) const;
    struct Box {
        const BoxLook& look;
        writer::Pair colours;
        writer::Pair cell;  // the table's number or "A" cell beside the box
        QString cell_text;
        const Paragraph& text;
        Edge under;  // a rule inside the box's foot
        bool star;
    };
    void paint_box(QPainter& painter, const Box& box, LineRange lines, int top, int height) const;
    void paint_edge(QPainter& painter, const Edge& edge, QRect strip, bool upright) const;
    void paint_credit(QPainter& painter, int top) const;
    void paint_number(QPainter& painter, int index, int height) const;

    const FamilyLook& look;
    const Measure measure;
    const writer::Palette colours;
    const int mark;  // width of the star and its space before a question
    std::optional<Paragraph> title;
    std::optional<Paragraph> provider;
    std::optional<Paragraph> address;
    std::deque<Item> items;
    std::array<const Item*, kQuestionCount + 1> item_of{};
    std::vector<Sheet> sheets;
};

AnswerPictures::Layout::Layout(const WizardRecord& record, const std::vector<int>& questions)
    : look(look_of(design_of(record).family)),
      measure{look},
      colours(writer::light_palette(design_of(record))),
      mark(mark_width(look)) {
    const SetText text = set_text(record, questions, look.cell_width > 0);
    if (!text.title.isEmpty()) {
        title.emplace(text.title, style_of(TextRole::title), title_width(look.title),
                      look.title == TitleLook::row ? Qt::AlignLeft : Qt::AlignHCenter);
    }
    if (!text.provider.isEmpty()) {
        provider.emplace(QStringLiteral("提供 : ") + text.provider, style_of(TextRole::credit),
                         kContentWidth, Qt::AlignRight);
    }
    if (!text.address.isEmpty()) {
        address.emplace(text.address, style_of(TextRole::small), kContentWidth, Qt::AlignRight);
    }
    for (const ItemText& item : text.items) {
        item_of[item.question] =
            &items.emplace_back(item, measure.question_width(mark), measure.answer_width());
    }
    sheets = plan_sheets(measure, items, title_height(), credit_height());
}

int AnswerPictures::Layout::title_height() const {
    if (!title) return 0;
    switch (look.title) {
        case TitleLook::row:
            return title->height() + 2 * kTitlePadY;
        case TitleLook::banner:
            return title->height() + 2 * (kTitlePadY + kBannerBorder);
        case TitleLook::plain:
            return title->height();
    }
    return 0;
}

int AnswerPictures::Layout::credit_height() const {
    return (provider ? provider->height() : 0) + (address ? address->height() : 0);
}

void AnswerPictures::Layout::paint(int index, QPainter& painter) const {
    const Sheet& sheet = sheets.at(index);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.fillRect(QRect(0, 0, kWidth, sheet.height), qcolour(colours.page.back));
    paint_frame(painter, sheet);
    if (sheet.title) paint_title(painter);
    for (std::size_t i = 0; i < sheet.pieces.size(); ++i) {
        paint_piece(painter, sheet.pieces[i], i + 1 == sheet.pieces.size());
    }
    if (sheet.credit) paint_credit(painter, sheet.credit_top);
    paint_number(painter, index, sheet.height);
    painter.restore();
}

// The table's sheet: the accent behind its cells shows in the gaps between them.
void AnswerPictures::Layout::paint_frame(QPainter& painter, const Sheet& sheet) const {
    if (look.hairline == 0 || (!sheet.title && sheet.pieces.empty())) return;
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
        const int width = title->widest() + 2 * (kTitlePadX + kBannerBorder);
        box = QRect((kWidth - width) / 2, top, width, height);
        painter.fillRect(box, qcolour(colours.accent));
        box.adjust(kBannerBorder, kBannerBorder, -kBannerBorder, -kBannerBorder);
    }
    if (look.title != TitleLook::plain) painter.fillRect(box, qcolour(colours.title.back));
    painter.setPen(qcolour(colours.title.text));
    const bool plain = look.title == TitleLook::plain;
    const int inset = plain ? 0 : kTitlePadX + kBannerBorder;
    title->draw(painter, QPoint(kSide + inset, top + (height - title->height()) / 2),
                {0, title->lines()});
}

void AnswerPictures::Layout::paint_piece(QPainter& painter, const Piece& piece, bool last) const {
    const Item& item = *item_of.at(piece.question);
    int top = piece.top;
    if (piece.question_lines.count > 0) {
        const int height = measure.question_height(item.measured(), piece.question_lines);
        paint_box(painter,
                  {look.question, colours.question, colours.number, QString::number(item.number),
                   item.question, look.question.bottom, look.star},
                  piece.question_lines, top, height);
        top += height + look.hairline;
    }
    if (piece.answer_lines.count == 0) return;
    const int height = measure.answer_height(item.measured(), piece.answer_lines);
    paint_box(painter,
              {look.answer, colours.answer, colours.label, QStringLiteral("A"), item.answer, Edge{},
               false},
              piece.answer_lines, top, height);
    if (last) {
        const Edge& closing = look.answer.bottom;
        paint_edge(painter, closing,
                   QRect(measure.box_left(), top + height, measure.box_width(), closing.width),
                   false);
    }
}

void AnswerPictures::Layout::paint_box(QPainter& painter, const Box& box, LineRange lines, int top,
                                       int height) const {
    const int pitch = box.text.pitch();
    const int first_line = top + box.look.pad_y;
    painter.setFont(font_for(style_of(TextRole::question)));
    if (look.cell_width > 0) {
        const QRect cell(kSide + look.hairline, top, look.cell_width, height);
        painter.fillRect(cell, qcolour(box.cell.back));
        painter.setPen(qcolour(box.cell.text));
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
    paint_edge(painter, right, QRect(outer.right() + 1 - right.width, top, right.width, height),
               true);
    paint_edge(
        painter, box.under,
        QRect(outer.left(), outer.bottom() + 1 - box.under.width, outer.width(), box.under.width),
        false);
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
    box.text.draw(painter, QPoint(x, first_line), lines);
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
            painter.setBrush(Qt::NoBrush);
            return;
        }
    }
}

void AnswerPictures::Layout::paint_credit(QPainter& painter, int top) const {
    painter.setPen(qcolour(colours.page.text));
    provider->draw(painter, QPoint(kSide, top), {0, provider->lines()});
    if (!address) return;
    painter.setPen(qcolour(colours.link));
    address->draw(painter, QPoint(kSide, top + provider->height()), {0, address->lines()});
}

void AnswerPictures::Layout::paint_number(QPainter& painter, int index, int height) const {
    const TextStyle& style = style_of(TextRole::small);
    painter.setFont(font_for(style));
    painter.setPen(qcolour(colours.page.text));
    const QString number = QString::number(index + 1) + QLatin1Char('/') +
                           QString::number(static_cast<int>(sheets.size()));
    painter.drawText(QRect(0, height - kFootBottom - style.pitch, kWidth, style.pitch),
                     Qt::AlignCenter, number);
}

AnswerPictures::AnswerPictures(const WizardRecord& record, const std::vector<int>& questions)
    : layout_(std::make_unique<Layout>(record, questions)) {}

AnswerPictures::~AnswerPictures() = default;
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

QImage AnswerPictures::draw(int index) const {
    QImage image(size(index), QImage::Format_RGB32);
    QPainter painter(&image);
    paint(index, painter);
    return image;
}

std::vector<QImage> draw_answers(const WizardRecord& record, const std::vector<int>& questions) {
    const AnswerPictures pictures(record, questions);
    std::vector<QImage> images;
    images.reserve(pictures.count());
    for (int i = 0; i < pictures.count(); ++i) images.push_back(pictures.draw(i));
    return images;
}

}  // namespace mirevo::pictures
