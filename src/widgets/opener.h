#pragma once

// The safe opener behind every link label. An address may come from a
// downloaded set file, so only two kinds of address are ever handed to the
// desktop:
//   - web addresses: http or https with a host;
//   - local files, only when the label names a folder for them (the preview
//     folder), and only existing files inside that folder (after resolving
//     links and "..").
// Anything else (javascript:, file: outside the folder, mailto:, a bare word,
// an address with control characters inside) does nothing, silently, as a
// failed open does. The address is read as Shift-JIS and surrounding blanks
// and line ends are trimmed for opening; the label keeps its bytes as held.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace mirevo::widgets::opener {

// The URL that `address` may open, or an invalid QUrl when it must not be
// opened. `files_folder` empty: web addresses only.
QUrl checked_url(const QByteArray& address, const QString& files_folder = QString());

// Opens `address` when checked_url allows it; otherwise does nothing.
void open_safely(const QByteArray& address, const QString& files_folder = QString());

// What hands an allowed URL to the desktop: QDesktopServices::openUrl, or a
// recorder in tests. An empty function restores QDesktopServices.
using Launcher = std::function<void(const QUrl& url)>;
void set_launcher(Launcher launcher);

}  // namespace mirevo::widgets::opener
