#pragma once

// Where the design previews are: the user's own page in each design, written
// into a private folder; else the sample pages in the folder tem_mat beside
// the program, then mirevo/tem_mat in the desktop's data folders and the
// installed data folder. Their addresses are proper file:// URLs.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string_view>

#include "record/wizard_record.h"

namespace mirevo::widgets::previews {

// The folders searched for the preview pages, in order.
QStringList candidate_folders();

// The first of `folders` that exists; the first one when none does, so the
// addresses still say where the previews were expected.
QString find_folder(const QStringList& folders);

// The encoded file:// address of preview `file` in `folder`.
QByteArray address(const QString& folder, std::string_view file);

// A folder readable by the user only, mirevo-previews-XXXXXX under
// $XDG_RUNTIME_DIR when set, else in the temporary folder, where the user's own
// pages are previewed. Made on first use and held while the program runs: a
// lock inside it tells other instances it is in use. Removed at a normal exit;
// empty when it cannot be made.
QString own_folder();

// Removes the own folder with the pages in it now, and forgets it: a later
// own_folder() makes a new one. For an end on a signal, from the event loop.
void remove_own_folder();

// Removes the preview folders that programs of this user left behind when
// they were killed, in the folder where own_folder() makes its own: those no
// running program holds, and those without a lock that are more than a minute
// old. Follows no symbolic link; leaves other users' folders and this
// program's own alone.
void remove_abandoned_folders();

// Writes `record`'s page in design `design_index` and in the record's
// edition into `folder`, under the design's preview file name, replacing an
// earlier one whole. The page's path, or empty when it could not be written.
QString write_own_page(const QString& folder, const WizardRecord& record, int design_index);

}  // namespace mirevo::widgets::previews
