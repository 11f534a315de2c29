#include "widgets/dialog_template.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QtMath>
#include <algorithm>

#include "widgets/hreftext.h"

namespace mirevo::widgets {

namespace {

// Pixels per dialog unit of a font. The average character width is taken the
// way dialog layouts have always measured it, over the Latin letters, because
// the average a CJK font reports is close to a full-width character.
struct DialogUnits {
    double x;  // pixels per horizontal unit
    double y;  // pixels per vertical unit

    explicit DialogUnits(const QFont& font) {
        const QFontMetricsF metrics(font);
        static const QString letters =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        x = metrics.horizontalAdvance(letters) / letters.size() / 4.0;
        y = metrics.height() / 8.0;
    }

    // Sizes round up, so a box one line high holds a whole line.
    QRect rect(int left, int top, int width, int height) const {
        return QRect(qRound(left * x), qRound(top * y), qCeil(width * x), qCeil(height * y));
    }
};

Qt::Alignment alignment_of(unsigned style) {
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (style & centred) horizontal = Qt::AlignHCenter;
    if (style & right_aligned) horizontal = Qt::AlignRight;
    return horizontal | ((style & v_centred) ? Qt::AlignVCenter : Qt::AlignTop);
}

// A group box whose frame is drawn here. Fusion draws it from an image, and
// reading that image loads every image-format plugin, which costs the main
// screen a noticeable part of its start-up time and memory.
class GroupBox final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        const QRect title =
            style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        // The frame starts below its title, as the style's own frame does.
        QRect frame =
            style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
        frame.setTop(std::max(frame.top(), title.bottom() + 4));
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor face = palette().color(QPalette::Window);
        painter.setPen(face.darker(125));
        painter.setBrush(face.darker(103));
        painter.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        style()->drawItemText(&painter, title,
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                              isEnabled(), this->title(), QPalette::WindowText);
    }
};

QPushButton* make_button(const QString& text, bool is_default, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setDefault(is_default);
    return button;
}

QLabel* make_label(const QString& text, unsigned style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // A screen may put a text from a file here; it is never taken as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment_of(style));
    label->setWordWrap(true);
    return label;
}

QComboBox* make_drop_list(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(false);
    box->setCurrentIndex(-1);
    return box;
}

QPlainTextEdit* make_read_only_text(const QString& text, QWidget* parent) {
    auto* edit = new QPlainTextEdit(text, parent);
    edit->setReadOnly(true);
    edit->setFrameShape(QFrame::NoFrame);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setTabChangesFocus(true);
    // Drawn like the dialog's own texts rather than as a white input field.
    edit->viewport()->setAutoFillBackground(false);
    edit->setBackgroundVisible(false);
    return edit;
}

QPlainTextEdit* make_answer_edit(const QString& text, QWidget* parent) {
    auto* edit = new QPlainTextEdit(text, parent);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the edit, so the screen stays usable from the keyboard.
    edit->setTabChangesFocus(true);
    return edit;
}

// How far `label` may grow downwards: to the first control below it that it
// would run into, to the bottom of a box around it, or to the dialog's edge.
int room_below(const QWidget* label, const QList<QWidget*>& controls) {
    int limit = label->parentWidget()->height();
    const QRect area = label->geometry();
    for (const QWidget* other : controls) {
        if (other == label || other->isHidden()) continue;
        const QRect box = other->geometry();
        const bool side_by_side = box.right() < area.left() || box.left() > area.right();
        if (side_by_side) continue;
        if (box.top() >= area.top()) {
            limit = std::min(limit, box.top());
        } else if (box.contains(area.topLeft())) {
            limit = std::min(limit, box.bottom());
        }
    }
    return limit - area.top();
}

// A static text that wraps to more lines under the installed fonts than its
// box holds takes the free room below it, so that no word is hidden.
void fit_wrapped_labels(QWidget* dialog) {
    const QList<QWidget*> controls = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* widget : controls) {
        auto* label = qobject_cast<QLabel*>(widget);
        if (!label || label->isHidden() || !label->wordWrap()) continue;
        const int needed = label->heightForWidth(label->width());
        if (needed <= label->height()) continue;
        label->resize(label->width(), std::min(needed, room_below(label, controls)));
    }
}

}  // namespace

QString control_name(int id) {
    return QStringLiteral("ctl%1").arg(id);
}

QFont template_font(const char* family, int point_size, bool bold) {
    QFont font;
    font.setFamilies({QString::fromUtf8(family), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("IPAGothic"), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(point_size);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

TemplateDialog::TemplateDialog(const TemplateSpec& spec, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(spec.caption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(template_font(spec.font_family, spec.point_size, spec.bold));

    const DialogUnits units(font());
    setFixedSize(units.rect(0, 0, spec.width, spec.height).size());

    QWidget* first_focus = nullptr;
    std::vector<QWidget*> group_boxes;
    for (const ControlSpec& control_spec : spec.controls) {
        QWidget* widget = make_control(control_spec);
        widget->setGeometry(
            units.rect(control_spec.x, control_spec.y, control_spec.width, control_spec.height));
        if (control_spec.kind == ControlKind::drop_list) {
            // The template's height includes the dropped list; the box itself
            // is one line high.
            widget->resize(widget->width(), widget->sizeHint().height());
        }
        if (control_spec.style & hidden) widget->hide();
        if (control_spec.kind == ControlKind::group_box) group_boxes.push_back(widget);
        if (!first_focus && !(control_spec.style & hidden) &&
            widget->focusPolicy() & Qt::TabFocus) {
            first_focus = widget;
        }
    }
    for (QWidget* box : group_boxes) box->lower();
    fit_wrapped_labels(this);
    // The first control in tab order holds the focus when the screen opens.
    if (first_focus) first_focus->setFocus();
}

QWidget* TemplateDialog::make_control(const ControlSpec& spec) {
    const QString text = QString::fromUtf8(spec.text ? spec.text : "");
    QWidget* widget = nullptr;
    switch (spec.kind) {
        case ControlKind::default_button:
        case ControlKind::button: {
            QPushButton* button = make_button(text, spec.kind == ControlKind::default_button, this);
            if (spec.id == ok) connect(button, &QPushButton::clicked, this, &QDialog::accept);
            if (spec.id == cancel) {
                connect(button, &QPushButton::clicked, this, &QDialog::reject);
            }
            widget = button;
            break;
        }
        case ControlKind::label:
            widget = make_label(text, spec.style, this);
            break;
        case ControlKind::group_box:
            widget = new GroupBox(text, this);
            break;
        case ControlKind::drop_list:
            widget = make_drop_list(this);
            break;
        case ControlKind::sorted_list:
            widget = new QListWidget(this);
            break;
        case ControlKind::line_edit:
            widget = new QLineEdit(text, this);
            break;
        case ControlKind::read_only_text:
            widget = make_read_only_text(text, this);
            break;
        case ControlKind::answer_edit:
            widget = make_answer_edit(text, this);
            break;
        case ControlKind::link:
            widget = new hreftext(text, this);
            static_cast<QLabel*>(widget)->setAlignment(alignment_of(spec.style));
            break;
        case ControlKind::radio_button:
            // Radios that share a parent exclude each other: every radio of a
            // template belongs to its one choice.
            widget = new QRadioButton(text, this);
            break;
        case ControlKind::check_box:
            widget = new QCheckBox(text, this);
            break;
    }
    if (spec.id != 0) widget->setObjectName(control_name(spec.id));
    const QString name = spec.purpose ? QString::fromUtf8(spec.purpose) : text;
    if (!name.isEmpty()) widget->setAccessibleName(name);
    return widget;
}

}  // namespace mirevo::widgets
