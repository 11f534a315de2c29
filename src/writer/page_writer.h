#pragma once

// The page writer: the rendered page (page_render.h) written as a file.

#include <filesystem>
#include <string>
#include <string_view>

#include "record/wizard_record.h"
#include "writer/atomic_file.h"
#include "writer/page_render.h"

namespace mirevo::writer {

// The page file for a typed name (UTF-8): the name + ".html", resolved
// against the current folder. The name is not trimmed or validated.
std::filesystem::path page_path(std::string_view typed_name);

// The same in `folder`: a name with folders in it goes below `folder`, and an
// absolute one ignores it, as a name typed in that folder would.
std::filesystem::path page_path_in(const std::filesystem::path& folder,
                                   std::string_view typed_name);

// Writes the page for `typed_name` atomically: a temporary file in the target
// folder, renamed over the target only when complete.
WriteOutcome write_page(const WizardRecord& record, std::string_view typed_name);

}  // namespace mirevo::writer
