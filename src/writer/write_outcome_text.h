#pragma once

// What a failed write means, in the words the command-line writer prints, so
// that every command that writes a file says it alike.

#include <filesystem>
#include <string>

#include "text/result.h"
#include "writer/atomic_file.h"

namespace mirevo::writer {

// Why the write failed: the system's words for its errno, else our own.
std::string reason_text(const Failure<WriteReason>& failure);

// The English line saying why `failure` left the file `path` (as given)
// unwritten, naming the path and the reason ("cannot create PATH: File exists"
// for a name that was taken).
std::string failure_line(const std::filesystem::path& path, const Failure<WriteReason>& failure);

}  // namespace mirevo::writer
