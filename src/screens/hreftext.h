#pragma once

// A label that behaves like a web link: its text underlined, RGB(0,0,224) at
// rest and RGB(224,0,0) while the pointer is over it, a hand cursor, an
// optional tip; a click opens its address through the opener seam.

#include <QByteArray>
#include <QLabel>
#include <functional>

namespace mirevo::screens {

class hreftext final : public QLabel {
    Q_OBJECT

public:
    explicit hreftext(const QString& text, QWidget* parent = nullptr);

    // The address a click opens (raw bytes as held: Shift-JIS from a set file,
    // or UTF-8 for the program's own addresses).
    void SetURL(const QByteArray& url);
    void SetToolTip(const QString& tip);

    QByteArray url() const { return url_; }
    bool hovered() const { return hovered_; }

    // What opens addresses: QDesktopServices in the program, a recorder in
    // tests. It receives the address as held and decides whether it is safe.
    using Opener = std::function<void(const QByteArray& address)>;
    static void set_opener(Opener opener);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void set_hovered(bool hovered);
    QByteArray url_;
    bool hovered_ = false;
};

}  // namespace mirevo::screens
