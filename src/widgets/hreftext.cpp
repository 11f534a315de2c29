#include "widgets/hreftext.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "text/encoding.h"
#include "widgets/opener.h"

namespace mirevo::widgets {

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor& colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The link colour as drawn on `window`: unchanged on a light window, lightened
// towards white on a dark one until it reads well.
QColor readable_on(QColor colour, const QColor& window) {
    constexpr double kWanted = 4.5;
    if (window.lightness() >= 128) return colour;
    const QColor white(Qt::white);
    for (int step = 1; step <= 10 && contrast(colour, window) < kWanted; ++step) {
        const double mix = step / 10.0;
        colour = QColor::fromRgbF(colour.redF() + (white.redF() - colour.redF()) * mix,
                                  colour.greenF() + (white.greenF() - colour.greenF()) * mix,
                                  colour.blueF() + (white.blueF() - colour.blueF()) * mix);
    }
    return colour;
}

// Assistive technology sees the label as a link that can be pressed, or as
// plain text when it leads nowhere.
class LinkAccessible final : public QAccessibleWidget {
public:
    explicit LinkAccessible(hreftext* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QAccessible::Role role() const override {
        return static_cast<const hreftext*>(widget())->leads_somewhere() ? QAccessible::Link
                                                                         : QAccessible::StaticText;
    }

    QString text(QAccessible::Text kind) const override {
        const auto* label = static_cast<const hreftext*>(widget());
        switch (kind) {
            case QAccessible::Name:
                return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
            case QAccessible::Description:
                return label->tip();
            default:
                return QAccessibleWidget::text(kind);
        }
    }

    QStringList actionNames() const override {
        if (!static_cast<const hreftext*>(widget())->leads_somewhere()) return {};
        return {pressAction()};
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) static_cast<hreftext*>(widget())->open();
    }
};

QAccessibleInterface* link_accessible_factory(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String(hreftext::staticMetaObject.className()) && object &&
        object->isWidgetType()) {
        return new LinkAccessible(static_cast<hreftext*>(object));
    }
    return nullptr;
}

void install_accessible_factory_once() {
    static const bool installed = [] {
        QAccessible::installFactory(link_accessible_factory);
        return true;
    }();
    (void)installed;
}

}  // namespace

hreftext::hreftext(const QString& text, QWidget* parent) : QLabel(text, parent) {
    install_accessible_factory_once();
    // Its text may be a path or a title from a file: never taken as markup.
    setTextFormat(Qt::PlainText);
    setAccessibleName(text);
    update_look();
}

void hreftext::SetURL(const QByteArray& url) {
    url_ = url;
    update_look();
}

void hreftext::SetURL(const QUrl& url) {
    url_ = url.toEncoded();
    update_look();
}

void hreftext::SetToolTip(const QString& tip) {
    tip_ = tip;
    // A tip has no plain-text setting: one that Qt would take for markup is
    // escaped, its spaces and line breaks kept.
    setToolTip(Qt::mightBeRichText(tip) ? QStringLiteral("<p style='white-space:pre'>") +
                                              tip.toHtmlEscaped() + QStringLiteral("</p>")
                                        : tip);
}

void hreftext::allow_files_in(const QString& folder) {
    files_folder_ = folder;
    update_look();
}

QByteArray hreftext::address() const {
    if (!url_.isEmpty()) return url_;
    const std::string own_text = encoding::to_sjis(text().toStdString());
    return QByteArray(own_text.data(), qsizetype(own_text.size()));
}

void hreftext::reach_by_keyboard() {
    setFocusPolicy(Qt::StrongFocus);
}

void hreftext::keyPressEvent(QKeyEvent* event) {
    const bool press = event->modifiers() == Qt::NoModifier &&
                       (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                        event->key() == Qt::Key_Space);
    if (press && focusPolicy() != Qt::NoFocus) {
        open();
        return;
    }
    QLabel::keyPressEvent(event);
}

void hreftext::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.backgroundColor = palette().color(backgroundRole());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

void hreftext::open() {
    if (url_.isEmpty()) url_ = address();
    opener::open_safely(url_, files_folder_);
}

void hreftext::update_look() {
    leads_somewhere_ = opener::checked_url(address(), files_folder_).isValid();
    QFont shown = font();
    shown.setUnderline(leads_somewhere_);
    setFont(shown);
    setCursor(leads_somewhere_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    set_hovered(hovered_ && leads_somewhere_);
}

void hreftext::enterEvent(QEnterEvent* event) {
    set_hovered(leads_somewhere_);
    QLabel::enterEvent(event);
}

void hreftext::leaveEvent(QEvent* event) {
    set_hovered(false);
    QLabel::leaveEvent(event);
}

void hreftext::mousePressEvent(QMouseEvent* event) {
    // Taking the press makes the release come here, wherever it happens.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void hreftext::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // Letting go outside the label is how a press is taken back.
    if (rect().contains(event->position().toPoint())) open();
}

void hreftext::changeEvent(QEvent* event) {
    // A new parent or a new desktop palette changes the colours to draw with.
    if (event->type() == QEvent::ParentChange ||
        (event->type() == QEvent::ApplicationPaletteChange)) {
        set_hovered(hovered_);
    }
    QLabel::changeEvent(event);
}

void hreftext::set_hovered(bool hovered) {
    hovered_ = hovered;
    const QPalette around = parentWidget() ? parentWidget()->palette() : QApplication::palette();
    const QColor colour = !leads_somewhere_
                              ? around.color(QPalette::WindowText)
                              : readable_on(QColor(hovered ? kHoverColour : kNormalColour),
                                            around.color(QPalette::Window));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
    // Redrawn at once, so the colour follows the pointer without waiting for a paint.
    if (isVisible()) repaint();
}

}  // namespace mirevo::widgets
