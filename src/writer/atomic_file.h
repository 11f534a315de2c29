#pragma once

// Replacing or creating a file so that a failure loses nothing: the bytes go
// to a temporary file in the target's folder, which is renamed to the target
// only once it is complete and on disk.

#include <filesystem>
#include <string>
#include <string_view>

#include "text/result.h"

namespace mirevo::writer {

enum class WriteReason {
    cannot_create,  // the file could not be created; nothing was touched
    write_failed,   // writing failed part way; nothing partial is left, an earlier file stays
    exists,         // create_file_atomically found the name taken; nothing was touched
};

// The target's path as given once the file is written. A failure holds the
// errno, or 0 with the reason in our own words (UTF-8) as its detail.
using WriteResult = Result<std::filesystem::path, WriteReason>;

// Writes `bytes` as the file `target`. Symbolic links are followed and stay:
// the file they end at is replaced, or created when it does not exist, when it
// has the extension `target` has (a page's link to a page), and the link is
// not another user's in a folder anyone may write to; else the link is refused
// as cannot_create with the reason in words (errno 0). Only a
// regular file is replaced; a folder, FIFO, socket or device, or an existing
// file that may not be written, is refused as cannot_create without being
// opened. A replaced file keeps its mode, and its owner and group as far as the
// process may set them. On any failure the temporary file is removed and an
// earlier file is left as it was.
//
// The temporary file (files::TempFile, removed by the signal cleanup too) is
// named ".NAME.mirevo-partial-XXXXXX" beside the target
// (".mirevo-partial-XXXXXX" when NAME is too long for that), so that one left
// by a killed program says what it is; the next write into that folder removes
// such files of ours that are older than a minute.
WriteResult write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

// Writes `bytes` as the new file `target`, as write_file_atomically does, but
// only while nothing has that name: a file, a folder, or a symbolic link,
// dangling or not, which is not followed. Then it fails as `exists` (with
// EEXIST) and nothing is touched, also when another
// process takes the name while the bytes are written: of two creating the same
// file at once, exactly one writes it. The file gets the mode of any newly
// created file. Needs a file system that can rename without replacing or make
// a hard link; on one that can do neither it is cannot_create.
WriteResult create_file_atomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace mirevo::writer
