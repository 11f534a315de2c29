#pragma once

// Replacing a file so that a failure loses nothing: the bytes go to a
// temporary file in the target's folder, which is renamed over the target only
// once it is complete and on disk.

#include <filesystem>
#include <string_view>

#include "writer/page_writer.h"

namespace mirevo::writer {

// Writes `bytes` as the file `target`. A target that is a folder, or an
// existing file that may not be written, is refused as cannot_create. On any
// failure the temporary file is removed and an earlier file is left as it was.
WriteOutcome write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace mirevo::writer
