#pragma once

// Where the page is written: the file a typed name stands for. The bytes come
// from render_edition (modern/page_edition.h) and go to disk through atomic_file.h.

#include <filesystem>
#include <string_view>

namespace mirevo::writer {

// The page file for a typed name (UTF-8): the name + ".html", resolved
// against the current folder. The name is not trimmed or validated.
std::filesystem::path page_path(std::string_view typed_name);

// The same in `folder`: a name with folders in it goes below `folder`, and an
// absolute one ignores it, as a name typed in that folder would.
std::filesystem::path page_path_in(const std::filesystem::path& folder,
                                   std::string_view typed_name);

}  // namespace mirevo::writer
