#include "writer/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "files/temp_file.h"

namespace mirevo::writer {

namespace {

namespace fs = std::filesystem;

// Errors of the final rename that mean the name itself cannot be had, as
// opposed to a failure while the data was on its way.
bool refuses_name(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EISDIR:
        case ENOTDIR:
        case ENAMETOOLONG:
        case EROFS:
        case EBUSY:
        case EINVAL:
        case ELOOP:
            return true;
        default:
            return false;
    }
}

const char* kind_of(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "a special file";
}

// A replaced file keeps its permissions, as when it is emptied and rewritten;
// a new one gets those of any newly created file.
mode_t permissions_for(const struct stat* existing) {
    if (existing != nullptr) return existing->st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The temporary file's name template beside the target; see the header.
std::string temp_template(const fs::path& target) {
    constexpr std::string_view kMark = ".mirevo-partial-XXXXXX";
    const std::string name = target.filename().native();
    const std::string stem = 1 + name.size() + kMark.size() <= NAME_MAX ? "." + name : "";
    return (target.parent_path() / (stem + std::string(kMark))).native();
}

// Whether `name` is one of our temporary files: ".NAME.mirevo-partial-XXXXXX"
// or ".mirevo-partial-XXXXXX", the six characters those mkstemp writes.
bool is_partial_file_name(std::string_view name) {
    constexpr std::string_view kMark = ".mirevo-partial-";
    constexpr std::size_t kRandom = 6;
    if (!name.starts_with('.') || name.size() < kMark.size() + kRandom) return false;
    const std::string_view tail = name.substr(name.size() - kRandom - kMark.size());
    if (!tail.starts_with(kMark)) return false;
    return std::all_of(tail.end() - kRandom, tail.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes what a killed writer left in `folder`: our own temporary files,
// ours by name and owner, regular and older than a minute, so that one being
// written now is never taken. Nothing else is touched; a failure changes
// nothing for the write.
void remove_stale_partial_files(const fs::path& folder) {
    constexpr time_t kStaleSeconds = 60;
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
    if (error) return;
    const time_t now = ::time(nullptr);
    for (const fs::directory_entry& entry : entries) {
        if (!is_partial_file_name(entry.path().filename().native())) continue;
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid() || now - info.st_mtime < kStaleSeconds) {
            continue;
        }
        ::unlink(entry.path().c_str());
    }
}

// Where a chain of symbolic links ends: the first path that is no link, or
// does not exist (a dangling link's target, which is then created). A relative
// link is read from the link's folder. Returns the errno of a failure, else 0.
int follow_links(const fs::path& target, fs::path& end) {
    constexpr int kMostLinks = 40;  // as the kernel allows before ELOOP
    end = target;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat info {};
        if (::lstat(end.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return 0;
        std::error_code error;
        const fs::path link = fs::read_symlink(end, error);
        if (error) return error.value();
        end = link.is_absolute() ? link : end.parent_path() / link;
    }
    return ELOOP;
}

// Why the link `link`, which ends at `end`, is not written through; nothing
// when it may be. A link is written through only to a file of the kind being
// written (the same extension: a page to a page), so that a link planted
// under a page's name cannot make the writer replace a settings file or a
// script. In a folder that anyone may write to (sticky, as /tmp), a link is
// followed only when it is ours or the folder owner's, as the kernel follows
// links there.
std::optional<std::string> link_refusal(const fs::path& link, const fs::path& end) {
    if (end.extension() != link.extension()) {
        return "it is a link to " + end.string() + ", which is not a " +
               (link.extension().empty() ? std::string("file without an extension")
                                         : link.extension().string() + " file") +
               ": it is not written through";
    }
    const fs::path folder = link.has_parent_path() ? link.parent_path() : fs::path(".");
    struct stat folder_info {};
    struct stat link_info {};
    if (::stat(folder.c_str(), &folder_info) == 0 && ::lstat(link.c_str(), &link_info) == 0 &&
        (folder_info.st_mode & S_ISVTX) && (folder_info.st_mode & S_IWOTH) &&
        link_info.st_uid != ::geteuid() && link_info.st_uid != folder_info.st_uid) {
        return "it is another user's link in a shared folder: it is not followed";
    }
    return std::nullopt;
}

// Gives the temporary file its mode and bytes and puts it on disk.
files::TempStatus fill(files::TempFile& temp, mode_t mode, std::string_view bytes) {
    if (auto set = temp.set_permissions(mode); !set) return set;
    if (auto written = temp.write_all(bytes); !written) return written;
    return temp.sync_and_close();
}

}  // namespace

WriteResult write_file_atomically(const fs::path& given_target, std::string_view bytes) {
    fs::path target;
    if (int error = follow_links(given_target, target)) {
        return fail(WriteReason::cannot_create, error);
    }
    if (target != given_target) {
        if (std::optional<std::string> refusal = link_refusal(given_target, target)) {
            return fail(WriteReason::cannot_create, 0, std::move(*refusal));
        }
    }

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return fail(WriteReason::cannot_create, errno);
    if (exists && S_ISDIR(existing.st_mode)) {
        return fail(WriteReason::cannot_create, EISDIR);
    }
    // Never opened: a FIFO would block, and renaming over a device or socket
    // would take its place.
    if (exists && !S_ISREG(existing.st_mode)) {
        const std::string what = target == given_target ? "it" : target.string();
        return fail(WriteReason::cannot_create, 0,
                    what + " is " + kind_of(existing.st_mode) + ", not a regular file");
    }
    // Renaming needs only the folder's permission; a page that may not be
    // written must not be replaced behind its owner's back.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return fail(WriteReason::cannot_create, errno);
    }

    remove_stale_partial_files(target.parent_path());
    files::TempFile temp(temp_template(target));
    if (!temp.creation())
        return fail(WriteReason::cannot_create, temp.creation().error().sys_errno);

    // The owner first: changing it may clear set-id bits that the mode then restores.
    if (exists) {
        if (auto owned = temp.set_owner(existing.st_uid, existing.st_gid); !owned) {
            return fail(WriteReason::write_failed, owned.error().sys_errno);
        }
    }
    if (auto filled = fill(temp, permissions_for(exists ? &existing : nullptr), bytes); !filled) {
        return fail(WriteReason::write_failed, filled.error().sys_errno);
    }
    if (auto renamed = temp.rename_to(target.native()); !renamed) {
        const int error = renamed.error().sys_errno;
        return fail(refuses_name(error) ? WriteReason::cannot_create : WriteReason::write_failed,
                    error);
    }
    return given_target;
}

WriteResult create_file_atomically(const fs::path& target, std::string_view bytes) {
    // Only a shortcut: publishing alone decides, as the name may be taken
    // while the bytes are written.
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0) {
        return fail(WriteReason::exists, EEXIST);
    }
    if (errno != ENOENT) return fail(WriteReason::cannot_create, errno);

    files::TempFile temp(temp_template(target));
    if (!temp.creation())
        return fail(WriteReason::cannot_create, temp.creation().error().sys_errno);
    if (auto filled = fill(temp, permissions_for(nullptr), bytes); !filled) {
        return fail(WriteReason::write_failed, filled.error().sys_errno);
    }
    if (auto published = temp.publish_as_new(target.native()); !published) {
        const int error = published.error().sys_errno;
        const WriteReason reason = error == EEXIST       ? WriteReason::exists
                                   : refuses_name(error) ? WriteReason::cannot_create
                                                         : WriteReason::write_failed;
        return fail(reason, error);
    }
    return target;
}

}  // namespace mirevo::writer
