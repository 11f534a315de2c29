#pragma once

// A temporary file that becomes another file by a rename once it is complete
// and on disk, and that never stays behind: the object removes it unless it
// was renamed, and while it exists its path is known to the cleanup that runs
// when the program ends on a signal. Several may exist at once (a draft saved
// by a worker while the page is written).

#include <sys/types.h>

#include <string>
#include <string_view>

#include "text/result.h"

namespace mirevo::files {

// Which step failed; the failure's errno says why.
enum class TempReason {
    cannot_create,  // the temporary file could not be made
    cannot_fill,    // its owner, mode, bytes or flush to disk
    cannot_rename,  // taking the target's name (EEXIST: publish_as_new found it taken)
};

using TempStatus = Status<TempReason>;

class TempFile final {
public:
    // Creates a new file from `path_template`, whose name ends in "XXXXXX",
    // for the owner alone (0600). Never opens an existing file or follows a
    // link. See creation().
    explicit TempFile(std::string path_template);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Whether the file was made.
    const TempStatus& creation() const { return creation_; }
    const std::string& path() const { return path_; }

    TempStatus set_owner(uid_t owner, gid_t group);
    TempStatus set_permissions(mode_t mode);
    TempStatus write_all(std::string_view bytes);
    TempStatus sync_and_close();
    TempStatus rename_to(const std::string& target);
    // As rename_to, but only when no file has the name `target`: else EEXIST,
    // and of two programs publishing the same name at once exactly one wins.
    TempStatus publish_as_new(const std::string& target);

private:
    void forget();

    std::string path_;
    int fd_ = -1;
    TempStatus creation_;
    int slot_ = -1;  // its place among the files the signal cleanup removes
    bool renamed_ = false;
};

// Makes SIGINT, SIGTERM and SIGHUP remove every temporary file being written
// before they end the program with their default action, at once, from the
// signal handler. Only signals with their default action are taken: an
// ignored one stays ignored. For programs that have no event loop to end in.
void install_cleanup_on_signals();

// Removes every temporary file being written now. For a program that ends on
// a signal from its event loop, once its last saves are done.
void remove_pending_temp_files();

// Tests only: `hook` (nullptr for none) is called with the temporary file's
// path each time one has been created and made known to the signal cleanup,
// before any byte goes into it.
void set_temp_file_hook(void (*hook)(const char* temp_path));

}  // namespace mirevo::files
