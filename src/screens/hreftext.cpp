/*
 * Makes a QLabel act as a web link: the constructor underlines it, gives it a hand cursor and an
 * accessible name, and installs an accessibility factory once per process so that assistive
 * technology sees each hreftext as a pressable Link. Enter and leave events set the hover state,
 * which recolours the text through the palette. A left press is taken so that its release comes
 * back here, and a release inside the label calls open(). open() passes the held address and the
 * allowed folder to opener::open_safely, which is also what the accessible press action reaches.
 */
#include "screens/hreftext.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QUrl>

#include "screens/opener.h"
#include "text/encoding.h"

namespace mirevo::screens {

namespace {

// Assistive technology sees the label as a link that can be pressed.
class LinkAccessible final : public QAccessibleWidget {
public:
    explicit LinkAccessible(hreftext* label) : QAccessibleWidget(label, QAccessible::Link) {}

    // The name prefers the accessible name, which the constructor sets to the first text, over the
    // text shown now; the description is the tooltip.
    QString text(QAccessible::Text kind) const override {
        const auto* label = static_cast<const hreftext*>(widget());
        switch (kind) {
            case QAccessible::Name:
                return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
            case QAccessible::Description:
                return label->toolTip();
            default:
                return QAccessibleWidget::text(kind);
        }
    }

    // The only action is press, which opens the link just as a click does.
    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override {
        if (action == pressAction()) static_cast<hreftext*>(widget())->open();
    }
};

// Returning null for any other class leaves those widgets to Qt's own accessible interfaces.
QAccessibleInterface* link_accessible_factory(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String(hreftext::staticMetaObject.className()) && object &&
        object->isWidgetType()) {
        return new LinkAccessible(static_cast<hreftext*>(object));
    }
    return nullptr;
}

void install_accessible_factory_once() {
    // A function-local static runs its initialiser once, so creating many links installs the
    // factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(link_accessible_factory);
        return true;
    }();
    (void)installed;
}

}  // namespace

hreftext::hreftext(const QString& text, QWidget* parent) : QLabel(text, parent) {
    install_accessible_factory_once();
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
    // Sets the resting colour; the label is not yet visible, so nothing is repainted.
    set_hovered(false);
}

void hreftext::SetURL(const QByteArray& url) {
    url_ = url;
}

void hreftext::SetURL(const QUrl& url) {
    // toEncoded gives the percent-encoded bytes, which are held like any other address.
    url_ = url.toEncoded();
}

void hreftext::SetToolTip(const QString& tip) {
    setToolTip(tip);
}

void hreftext::allow_files_in(const QString& folder) {
    files_folder_ = folder;
}

void hreftext::open() {
    // With no address set, the label's own text, converted by encoding::to_sjis, becomes the
    // address and is kept for later clicks.
    if (url_.isEmpty()) {
        const std::string own_text = encoding::to_sjis(text().toStdString());
        url_ = QByteArray(own_text.data(), qsizetype(own_text.size()));
    }
    opener::open_safely(url_, files_folder_);
}

void hreftext::enterEvent(QEnterEvent* event) {
    set_hovered(true);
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

void hreftext::set_hovered(bool hovered) {
    hovered_ = hovered;
    QPalette colours = palette();
    // WindowText is the palette role the label draws its text with.
    colours.setColor(QPalette::WindowText, QColor(hovered ? kHoverColour : kNormalColour));
    setPalette(colours);
    // Redrawn at once, so the colour follows the pointer without waiting for a paint.
    if (isVisible()) repaint();
}

}  // namespace mirevo::screens
