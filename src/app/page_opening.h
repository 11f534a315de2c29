#pragma once

// Opening a written page for an edit pass: the file read, the page read back
// into its record and proven, and the user told why when it cannot be, or
// asked first when the page was changed by hand after it was written.

#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "record/wizard_record.h"

class QWidget;

namespace mirevo {

enum class HandChange { ask, accept };

// The record the page at `path` holds (its questions, answers, design and
// edition), with `page` set to the path and question 1 on screen. Nothing when
// the page cannot be opened (the user has been told why) or when it was
// changed by hand and the user would rather keep that change.
std::optional<WizardRecord> open_written_page(const std::filesystem::path& path, QWidget* owner,
                                              HandChange hand_change = HandChange::ask);

// A path as the boxes show it.
QString shown_path(const std::filesystem::path& path);

// The page's name as the boxes show it.
QString shown_page_name(const std::string& page);

}  // namespace mirevo
