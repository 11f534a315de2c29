#pragma once

// Replacing a file so that a failure loses nothing: the bytes go to a
// temporary file in the target's folder, which is renamed over the target only
// once it is complete and on disk.

#include <filesystem>
#include <string>
#include <string_view>

namespace mirevo::writer {

enum class WriteStatus {
    written,
    cannot_create,  // the file could not be created; nothing was touched
    write_failed,   // writing failed part way; nothing partial is left, an earlier file stays
};

struct WriteOutcome {
    WriteStatus status = WriteStatus::written;
    std::filesystem::path path;  // the target's path as given
    std::string reason;          // the system's reason, UTF-8, when not written
};

// Writes `bytes` as the file `target`. A target that is a folder, or an
// existing file that may not be written, is refused as cannot_create. On any
// failure the temporary file is removed and an earlier file is left as it was.
WriteOutcome write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace mirevo::writer
