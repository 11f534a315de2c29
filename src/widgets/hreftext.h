#pragma once

// A label that behaves like a web link: its text underlined, RGB(0,0,224) at
// rest and RGB(224,0,0) while the pointer is over it, a hand cursor, an
// optional tip; a left click opens its address. Text and tip read as
// written, never as markup: both may come from a file.
//
// What a click opens is decided by the safe opener (widgets/opener.h): web
// addresses (http, https) always; local files only inside the folder given to
// allow_files_in(), which the design screen sets to the preview folder. An
// address from a set file is therefore opened only when it is a web address.
//
// A label that would open nothing (no address, or one the opener refuses)
// reads as plain text: no underline, the dialog's text colour, an arrow
// cursor; its tip stays. On a dark palette the link colours are lightened to
// keep a contrast of 4.5:1 with the window.
//
// The label is not in the tab order (it is a static text of its template)
// unless a screen makes it reachable; it is exposed to assistive technology
// as a link whose press action opens it.

#include <QByteArray>
#include <QLabel>
#include <QString>

class QUrl;

namespace mirevo::widgets {

class hreftext final : public QLabel {
    Q_OBJECT

public:
    static constexpr QRgb kNormalColour = qRgb(0, 0, 224);
    static constexpr QRgb kHoverColour = qRgb(224, 0, 0);

    explicit hreftext(const QString& text, QWidget* parent = nullptr);

    // The address a click opens, as raw bytes held unchanged: Shift-JIS from a
    // set file (a line end included), or the program's own ASCII addresses.
    void SetURL(const QByteArray& url);
    // The program's own address, held in its encoded (ASCII) form.
    void SetURL(const QUrl& url);
    void SetToolTip(const QString& tip);
    // The tip as given; toolTip() holds it escaped when Qt would take it for markup.
    QString tip() const { return tip_; }

    // Puts the link in the tab order: with the focus it shows a focus frame,
    // and Enter or Space opens it as a click does.
    void reach_by_keyboard();

    // Local files inside `folder` may be opened too (file:// addresses).
    void allow_files_in(const QString& folder);

    QByteArray url() const { return url_; }
    QString files_folder() const { return files_folder_; }
    bool hovered() const { return hovered_; }
    // Whether a click opens something; otherwise the label reads as plain text.
    bool leads_somewhere() const { return leads_somewhere_; }

    // Does what a click does: an empty address first becomes the label's own
    // text (in Shift-JIS), then the address goes to the safe opener.
    void open();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QByteArray address() const;
    void update_look();
    void set_hovered(bool hovered);
    QByteArray url_;
    QString files_folder_;
    QString tip_;
    bool hovered_ = false;
    bool leads_somewhere_ = false;
};

}  // namespace mirevo::widgets
