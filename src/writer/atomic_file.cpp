#include "writer/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace mirevo::writer {

namespace {

namespace fs = std::filesystem;

WriteOutcome failure(WriteStatus status, const fs::path& target, int error) {
    return {.status = status, .path = target, .reason = std::strerror(error)};
}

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

// A replaced file keeps its permissions, as when it is emptied and rewritten;
// a new one gets those of any newly created file.
mode_t permissions_for(const struct stat* existing) {
    if (existing != nullptr) return existing->st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The temporary file: ".NAME.XXXXXX" beside the target, or a short name when
// that would be longer than a file name may be.
std::string temp_template(const fs::path& target) {
    const std::string name = target.filename().native();
    const std::string stem = name.size() + 8 <= NAME_MAX ? "." + name : std::string(".mirevo-page");
    return (target.parent_path() / (stem + ".XXXXXX")).native();
}

class TempFile final {
public:
    explicit TempFile(std::string path_template) : path_(std::move(path_template)) {
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_ && fd_ != kNotCreated) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool created() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    // Each returns 0 or the errno of the failure.
    int set_permissions(mode_t mode) { return ::fchmod(fd_, mode) == 0 ? 0 : errno; }
    int write_all(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return 0;
    }
    int sync_and_close() {
        const int synced = ::fsync(fd_) == 0 ? 0 : errno;
        const int closed = ::close(fd_) == 0 ? 0 : errno;
        fd_ = kClosed;
        return synced != 0 ? synced : closed;
    }
    int rename_to(const fs::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
        kept_ = true;
        return 0;
    }

private:
    static constexpr int kNotCreated = -1;
    static constexpr int kClosed = -2;
    std::string path_;
    int fd_ = kNotCreated;
    bool kept_ = false;
};

// A target that is a symbolic link is replaced where the link points, as
// opening it for writing would, and the link stays.
fs::path resolved_target(const fs::path& target) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
    const fs::path resolved = fs::weakly_canonical(target, error);
    return error ? target : resolved;
}

}  // namespace

WriteOutcome write_file_atomically(const fs::path& given_target, std::string_view bytes) {
    const fs::path target = resolved_target(given_target);
    WriteOutcome outcome{.status = WriteStatus::written, .path = given_target, .reason = {}};

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return failure(WriteStatus::cannot_create, given_target, errno);
    if (exists && S_ISDIR(existing.st_mode)) {
        return failure(WriteStatus::cannot_create, given_target, EISDIR);
    }
    // Renaming needs only the folder's permission; a page that may not be
    // written must not be replaced behind its owner's back.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return failure(WriteStatus::cannot_create, given_target, errno);
    }

    TempFile temp(temp_template(target));
    if (!temp.created()) return failure(WriteStatus::cannot_create, given_target, errno);

    if (int error = temp.set_permissions(permissions_for(exists ? &existing : nullptr))) {
        return failure(WriteStatus::write_failed, given_target, error);
    }
    if (int error = temp.write_all(bytes)) {
        return failure(WriteStatus::write_failed, given_target, error);
    }
    if (int error = temp.sync_and_close()) {
        return failure(WriteStatus::write_failed, given_target, error);
    }
    if (int error = temp.rename_to(target)) {
        return failure(refuses_name(error) ? WriteStatus::cannot_create : WriteStatus::write_failed,
                       given_target, error);
    }
    return outcome;
}

}  // namespace mirevo::writer
