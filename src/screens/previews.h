#pragma once

// Where the design previews are: the folder tem_mat beside the program, then
// mirevo/tem_mat in the desktop's data folders and the installed data folder.
// Their addresses are proper file:// URLs.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string_view>

namespace mirevo::screens::previews {

// The folders searched for the preview pages, in order.
QStringList candidate_folders();

// The first of `folders` that exists; the first one when none does, so the
// addresses still say where the previews were expected.
QString find_folder(const QStringList& folders);

// The encoded file:// address of preview `file` in `folder`.
QByteArray address(const QString& folder, std::string_view file);

}  // namespace mirevo::screens::previews
