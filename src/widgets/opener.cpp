/*
 * checked_url turns held bytes into the URL they may open, or an invalid QUrl; open_safely passes
 * only valid results to the launcher, or to QDesktopServices when none is set.
 */
#include "widgets/opener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "text/encoding.h"

namespace mirevo::widgets::opener {

namespace {

Launcher& launcher() {
    static Launcher installed;
    return installed;
}

bool has_control_character(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        // Catches characters below 0x20, DEL and any other Unicode control character, so a tab or
        // line break inside the address rejects it.
        return c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control;
    });
}

bool is_web_address(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // A scheme without a host, such as "http:foo", is not a web address and goes on to the file
    // check.
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// The file `url` names when it is an existing file inside `folder`, else empty.
QString file_inside(const QUrl& url, const QString& folder) {
    if (folder.isEmpty() || !url.isLocalFile()) return {};
    const QFileInfo file(url.toLocalFile());
    // canonicalFilePath resolves links and ".." and is empty for a path that does not exist, which
    // refuses it.
    const QString real_folder = QFileInfo(folder).canonicalFilePath();
    const QString real_file = file.canonicalFilePath();
    if (real_folder.isEmpty() || real_file.isEmpty() || !QFileInfo(real_file).isFile()) return {};
    // The slash keeps folder "/preview" from admitting "/preview2/x"; a root folder already ends
    // in one.
    const QString prefix = real_folder.endsWith(u'/') ? real_folder : real_folder + u'/';
    return real_file.startsWith(prefix) ? real_file : QString();
}

}  // namespace

QUrl checked_url(const QByteArray& address, const QString& files_folder) {
    const QString text = QString::fromStdString(
                             encoding::to_utf8({address.constData(), std::size_t(address.size())}))
                             .trimmed();
    if (text.isEmpty() || has_control_character(text)) return {};
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid()) return {};
    if (is_web_address(url)) return url;
    const QString file = file_inside(url, files_folder);
    // Rebuilt from the canonical path, so what opens is the resolved file, not the path as
    // written.
    return file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file);
}

void open_safely(const QByteArray& address, const QString& files_folder) {
    const QUrl url = checked_url(address, files_folder);
    if (!url.isValid()) return;
    if (launcher()) {
        launcher()(url);
    } else {
        // A failed open is not reported, as with any link.
        QDesktopServices::openUrl(url);
    }
}

void set_launcher(Launcher installed) {
    launcher() = std::move(installed);
}

}  // namespace mirevo::widgets::opener
