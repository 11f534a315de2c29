// The link label: its looks, hover colours, what a click hands over, and the
// safe opener's choice of what may be opened.

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "widgets/hreftext.h"
#include "widgets/opener.h"
#include "wizard_harness.h"

using mirevo::widgets::hreftext;
namespace opener = mirevo::widgets::opener;

namespace {

// Reads the text colour the label holds in its palette, which is how hover and link state are
// checked here; the painted pixels are checked apart in hover_colour_is_painted.
QColor text_colour(const hreftext& label) {
    return label.palette().color(QPalette::WindowText);
}

// Builds an enter event whose local, window and screen points are all (2, 2) and delivers it
// synchronously with sendEvent, so the label's hover state can be checked on the very next line
// without moving the real pointer.
void send_enter(hreftext& label) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&label, &event);
}

// A bare Leave event carries no position; sending it synchronously undoes what send_enter did.
void send_leave(hreftext& label) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&label, &event);
}

// The label holds its address as bytes, so Shift-JIS text is turned into a QByteArray here to
// compare with url() or to feed a Shift-JIS address in.
QByteArray sjis(const QString& text) {
    return QByteArray::fromStdString(mirevo::test::sjis_of(text));
}

}  // namespace

// Each slot builds its own label, and where a click or open() is tested it first creates a
// mirevo::test::Links, whose opened() list records every address handed over while it lives.
class HreftextTest final : public QObject {
    Q_OBJECT

private slots:
    // The label takes the parent's bold 9 point font and only adds an underline, so bold and point
    // size must come through unchanged.
    void looks_like_a_link_at_rest() {
        QWidget dialog;
        QFont dialog_font(QStringLiteral("Noto Sans CJK JP"), 9);
        dialog_font.setBold(true);
        dialog.setFont(dialog_font);
        hreftext label(QStringLiteral("質問提供者様サイトへ"), &dialog);
        label.SetURL(QByteArray("https://provider.example/"));

        // On the default light palette the resting link colour is exactly RGB (0, 0, 224).
        QCOMPARE(text_colour(label), QColor(0, 0, 224));
        QVERIFY(label.font().underline());
        QVERIFY(label.font().bold());  // the dialog's font, underlined
        QCOMPARE(label.font().pointSize(), 9);
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(label.toolTip().isEmpty());
        QCOMPARE(label.text(), QStringLiteral("質問提供者様サイトへ"));
        QCOMPARE(label.focusPolicy(), Qt::NoFocus);

        // The tip starts empty and is set only through SetToolTip.
        label.SetToolTip(QStringLiteral("質問提供サイト様"));
        QCOMPARE(label.toolTip(), QStringLiteral("質問提供サイト様"));
    }

    // A text or tip from a file that looks like markup reads as written.
    void texts_read_as_written_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("tags") << QStringLiteral("<h1>大</h1><img src=x>");
        QTest::newRow("an entity") << QStringLiteral("1 &lt; 2");
        QTest::newRow("spaces and lines") << QStringLiteral("<b>x</b>  y\n  z");
        QTest::newRow("no markup") << QStringLiteral("質問提供サイト様 <");
    }
    // Each text is checked three ways: as shown, as the tip after tip_as_shown, and as the
    // accessible description; all must equal the raw string, so tags and entities are never
    // interpreted.
    void texts_read_as_written() {
        QFETCH(QString, text);
        hreftext label(text);
        label.SetToolTip(text);
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(label.text(), text);
        QCOMPARE(mirevo::test::tip_as_shown(label.toolTip()), text);
        QCOMPARE(QAccessible::queryAccessibleInterface(&label)->text(QAccessible::Description),
                 text);
    }

    // The window is shown and exposed first so enter and leave reach a live widget; the colour
    // flips on each event with no delay.
    void turns_red_while_hovered_and_back_at_once() {
        hreftext label(QStringLiteral("Ver1"));
        label.SetURL(QByteArray("https://template-site.example/"));
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));

        send_enter(label);
        QVERIFY(label.hovered());
        QCOMPARE(text_colour(label), QColor(224, 0, 0));

        send_leave(label);
        QVERIFY(!label.hovered());
        QCOMPARE(text_colour(label), QColor(0, 0, 224));
    }

    // Solid ■ glyphs give broad areas of the exact text colour. has_colour grabs the label and
    // scans every pixel for an exact match, so after entering, red must be present and not a
    // single blue pixel may remain.
    void hover_colour_is_painted() {
        hreftext label(QStringLiteral("■■■■"));
        label.SetURL(QByteArray("https://template-site.example/"));
        // Sized to its hint so the grab has room for all four glyphs.
        label.resize(label.sizeHint());
        auto has_colour = [&label](QColor colour) {
            const QImage image = label.grab().toImage();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (image.pixelColor(x, y) == colour) return true;
                }
            }
            return false;
        };
        QVERIFY(has_colour(QColor(0, 0, 224)));
        send_enter(label);
        QVERIFY(has_colour(QColor(224, 0, 0)));
        QVERIFY(!has_colour(QColor(0, 0, 224)));
    }

    // A label that would open nothing reads as the dialog's plain text, keeps
    // its tip, and does not turn red.
    void leads_nowhere_reads_as_plain_text_data() {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("link");
        // Only a web address is a link, and a trailing CR LF does not stop it being one; the
        // empty, line-end-only, javascript and file rows all lead nowhere.
        QTest::newRow("web address") << QByteArray("https://provider.example/\r\n") << true;
        QTest::newRow("empty, own text a word") << QByteArray() << false;
        QTest::newRow("line end only") << QByteArray("\r\n") << false;
        QTest::newRow("javascript") << QByteArray("javascript:alert(1)") << false;
        QTest::newRow("file outside any folder") << QByteArray("file:///etc/passwd") << false;
    }
    void leads_nowhere_reads_as_plain_text() {
        QFETCH(QByteArray, address);
        QFETCH(bool, link);
        QWidget dialog;
        hreftext label(QStringLiteral("質問提供者様サイトへ"), &dialog);
        label.SetURL(address);
        label.SetToolTip(QStringLiteral("質問提供サイト様"));
        QCOMPARE(label.leads_somewhere(), link);
        QCOMPARE(label.font().underline(), link);
        QCOMPARE(label.cursor().shape(), link ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // A label that leads nowhere takes the dialog's own WindowText colour, not a link colour.
        QCOMPARE(text_colour(label),
                 link ? QColor(0, 0, 224) : dialog.palette().color(QPalette::WindowText));
        QCOMPARE(label.toolTip(), QStringLiteral("質問提供サイト様"));
        send_enter(label);
        // Entering turns the label red only when it is a link.
        QCOMPARE(text_colour(label) == QColor(224, 0, 0), link);
        QCOMPARE(QAccessible::queryAccessibleInterface(&label)->role(),
                 link ? QAccessible::Link : QAccessible::StaticText);
    }

    // On a dark window both link colours are lightened to a contrast of at
    // least 4.5:1; on a light one they are the classic blue and red.
    void link_colours_read_well_on_a_dark_window() {
        // Contrast is computed by linearising each sRGB channel, weighting them 0.2126, 0.7152 and
        // 0.0722 into a luminance, and taking (lighter + 0.05) / (darker + 0.05). For the 0x2b
        // grey window, each channel is 43/255 ≈ 0.169 and linearises to about 0.024, so the
        // luminance is about 0.024; the classic blue (0, 0, 224) only reaches about 0.054, a ratio
        // near 1.4, so it must be lightened to pass 4.5.
        const auto ratio = [](const QColor& a, const QColor& b) {
            const auto luminance = [](const QColor& c) {
                const auto channel = [](double v) {
                    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
                };
                return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
                       0.0722 * channel(c.blueF());
            };
            const double first = luminance(a);
            const double second = luminance(b);
            return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
        };
        // The dark palette is set on the parent so the label inherits it before SetURL picks its
        // colours.
        QWidget dark_dialog;
        QPalette dark = dark_dialog.palette();
        dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
        dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        dark_dialog.setPalette(dark);
        hreftext label(QStringLiteral("Ver1"), &dark_dialog);
        label.SetURL(QByteArray("https://template-site.example/"));
        QVERIFY(ratio(text_colour(label), dark.color(QPalette::Window)) >= 4.5);
        // Lightening must keep the hue: blue stays above red at rest, and red above blue on hover.
        QVERIFY(text_colour(label).blue() > text_colour(label).red());  // still blue
        send_enter(label);
        QVERIFY(ratio(text_colour(label), dark.color(QPalette::Window)) >= 4.5);
        QVERIFY(text_colour(label).red() > text_colour(label).blue());  // still red
    }

    // The address is set after the label is shown, and it carries a trailing blank and newline
    // that must be trimmed when opened but kept in url().
    void left_click_hands_over_the_address_as_held() {
        mirevo::test::Links links;
        hreftext label(QStringLiteral("質問提供者様サイトへ"));
        label.resize(200, 20);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        label.SetURL(QByteArray("http://provider.example/ \n"));

        // A right click, and a left press let go at (500, 5) outside the 200 by 20 label, must
        // both open nothing.
        QTest::mouseClick(&label, Qt::RightButton);
        QVERIFY(links.opened().isEmpty());
        // Pressed on the label but let go outside it: taken back.
        QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(500, 5));
        QVERIFY(links.opened().isEmpty());

        // Two clicks hand over the same trimmed address twice; nothing suppresses a repeat.
        QTest::mouseClick(&label, Qt::LeftButton);
        QTest::mouseClick(&label, Qt::LeftButton);
        const QUrl trimmed(QStringLiteral("http://provider.example/"));
        QCOMPARE(links.opened(), QList<QUrl>({trimmed, trimmed}));
        QCOMPARE(label.url(), QByteArray("http://provider.example/ \n"));  // held as set
    }

    // With no SetURL call, open() stores the label's own text, in Shift-JIS, as the address. That
    // text is not a web address, so neither open() call hands anything over.
    void empty_address_becomes_the_own_text_which_is_not_opened() {
        mirevo::test::Links links;
        hreftext label(QStringLiteral("質問提供者様サイトへ"));
        label.open();
        QCOMPARE(label.url(), sjis(QStringLiteral("質問提供者様サイトへ")));
        label.open();
        QVERIFY(links.opened().isEmpty());
    }

    // Only http and https addresses with a host and no control characters open. The scheme and
    // host come out lower-cased, and blanks and line ends at the end are dropped.
    void provider_addresses_open_only_on_the_web_data() {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QString>("opened");  // empty: nothing opens
        QTest::newRow("https, line end")
            << QByteArray("https://provider.example/q100/\n") << "https://provider.example/q100/";
        QTest::newRow("http, blanks and CR LF")
            << QByteArray("http://provider.example/  \r\n") << "http://provider.example/";
        QTest::newRow("upper-case scheme")
            << QByteArray("HTTPS://Provider.Example/\n") << "https://provider.example/";
        // The Shift-JIS bytes of the path are decoded, so the opened URL reads ソ表 as Unicode.
        QTest::newRow("Shift-JIS path") << sjis(QStringLiteral("http://provider.example/ソ表/\n"))
                                        << "http://provider.example/ソ表/";
        QTest::newRow("javascript") << QByteArray("javascript:alert(1)\n") << "";
        QTest::newRow("file") << QByteArray("file:///etc/passwd\n") << "";
        QTest::newRow("bare path") << QByteArray("/usr/bin/xterm\n") << "";
        QTest::newRow("mailto") << QByteArray("mailto:someone@provider.example\n") << "";
        QTest::newRow("no host") << QByteArray("https:///etc/passwd") << "";
        QTest::newRow("control inside") << QByteArray("https://provider.example/\x01x") << "";
        QTest::newRow("line end only") << QByteArray("\n") << "";
        QTest::newRow("a word") << sjis(QStringLiteral("質問提供者様サイトへ")) << "";
    }

    void provider_addresses_open_only_on_the_web() {
        QFETCH(QByteArray, address);
        QFETCH(QString, opened);
        mirevo::test::Links launched;
        hreftext label(QStringLiteral("質問提供者様サイトへ"));
        label.SetURL(address);
        label.open();
        if (opened.isEmpty()) {
            // If something was opened by mistake, value(0) puts its address in the failure
            // message; on an empty list it gives an empty URL.
            QVERIFY2(launched.opened().isEmpty(),
                     qPrintable(launched.opened().value(0).toString()));
        } else {
            QCOMPARE(launched.opened().size(), 1);
            QCOMPARE(launched.opened().front().toString(), opened);
        }
        // Whatever is or is not opened, url() returns the bytes exactly as passed to SetURL.
        QCOMPARE(label.url(), address);  // the label keeps the bytes as held
    }

    void preview_files_open_only_inside_their_folder() {
        mirevo::test::ScratchFolder root;
        std::filesystem::create_directories(root / "tem_mat");
        mirevo::test::write_file(root / "tem_mat/1-1.htm", "");
        mirevo::test::write_file(root / "secret.htm", "");
        const QString folder = mirevo::test::qpath(root / "tem_mat");
        const QString inside = QDir(folder).filePath(QStringLiteral("1-1.htm"));
        mirevo::test::Links launched;
        // Each call makes a fresh label that is destroyed when the lambda returns; only what
        // reached launched remains.
        auto open_in_preview_label = [&folder](const QByteArray& address) {
            hreftext label(QStringLiteral("Ver1"));
            label.allow_files_in(folder);
            label.SetURL(address);
            label.open();
        };

        // Of the six addresses, only the existing file inside tem_mat and the web address may
        // open. An escape through "..", a file outside the folder, a missing file inside it and
        // the folder itself must all be refused.
        open_in_preview_label(QUrl::fromLocalFile(inside).toEncoded());
        open_in_preview_label(
            QUrl::fromLocalFile(folder + QStringLiteral("/../secret.htm")).toEncoded());
        open_in_preview_label(
            QUrl::fromLocalFile(mirevo::test::qpath(root / "secret.htm")).toEncoded());
        open_in_preview_label(QUrl::fromLocalFile(folder + QStringLiteral("/9-9.htm")).toEncoded());
        open_in_preview_label(QUrl::fromLocalFile(folder).toEncoded());
        open_in_preview_label("https://template-site.example/");
        QCOMPARE(launched.opened(), QList<QUrl>({QUrl::fromLocalFile(inside),
                                                 QUrl("https://template-site.example/")}));

        // A label without a files folder opens no file at all.
        hreftext web_only(QStringLiteral("質問提供者様サイトへ"));
        // This label never had allow_files_in called, so even the file inside tem_mat is refused
        // and the count stays at the two from above.
        web_only.SetURL(QUrl::fromLocalFile(inside));
        web_only.open();
        QCOMPARE(launched.opened().size(), 2);
    }

    // Assistive technology sees the label as a Link whose name is its text, and its press action
    // opens the address just as a left click does.
    void is_a_link_to_assistive_technology() {
        mirevo::test::Links links;
        hreftext label(QStringLiteral("Ver2"));
        label.SetToolTip(QStringLiteral("Ver2"));
        label.SetURL(QByteArray("https://template-site.example/"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&label);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Link);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Ver2"));
        QVERIFY(accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(links.opened(), QList<QUrl>({QUrl("https://template-site.example/")}));
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(HreftextTest)
#include "hreftext_test.moc"
