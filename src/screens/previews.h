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

namespace mirevo::screens::previews {

// The folders searched for the preview pages, in order.
QStringList candidate_folders();

// The first of `folders` that exists; the first one when none does, so the
// addresses still say where the previews were expected.
QString find_folder(const QStringList& folders);

// The encoded file:// address of preview `file` in `folder`.
QByteArray address(const QString& folder, std::string_view file);

// A folder readable by the user only, under $XDG_RUNTIME_DIR when set, else
// in the temporary folder, where the user's own pages are previewed. Made on
// first use and removed when the program ends; empty when it cannot be made.
QString own_folder();

// Writes `record`'s page in design `design_index` into `folder`, under the
// design's preview file name. The page's path, or empty when it could not be
// written.
QString write_own_page(const QString& folder, const WizardRecord& record, int design_index);

}  // namespace mirevo::screens::previews
