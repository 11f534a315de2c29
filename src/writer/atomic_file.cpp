#include "writer/atomic_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace mirevo::writer {

namespace {

namespace fs = std::filesystem;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary file being written, for the signal handler. A path the kernel
// accepts is shorter than PATH_MAX, so the buffer holds any temporary file.
char g_temp_path[PATH_MAX];
std::atomic<bool> g_slot_taken{false};  // a write in progress owns g_temp_path
std::atomic<bool> g_temp_armed{false};  // g_temp_path names a file to remove
static_assert(std::atomic<bool>::is_always_lock_free, "used in a signal handler");

std::atomic<void (*)(const char*)> g_temp_hook{nullptr};

// Only async-signal-safe calls: unlink, sigaction, raise.
void remove_temp_and_reraise(int signal_number) {
    if (g_temp_armed.load()) ::unlink(g_temp_path);
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(signal_number, &default_action, nullptr);
    // The signal is blocked while its handler runs: it ends the program with
    // its default action as soon as the handler returns.
    ::raise(signal_number);
}

WriteOutcome failure(WriteStatus status, const fs::path& target, std::string reason,
                     int error = 0) {
    return {.status = status, .path = target, .reason = std::move(reason), .error = error};
}

WriteOutcome failure(WriteStatus status, const fs::path& target, int error) {
    return failure(status, target, std::strerror(error), error);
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

class TempFile final {
public:
    explicit TempFile(std::string path_template) : path_(std::move(path_template)) {
        const bool slot = !g_slot_taken.exchange(true);
        // Blocked, a signal cannot fall between creating the file and arming
        // its removal; it arrives once both are done.
        sigset_t ending, previous;
        sigemptyset(&ending);
        for (int signal_number : kEndingSignals) sigaddset(&ending, signal_number);
        ::pthread_sigmask(SIG_BLOCK, &ending, &previous);
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        error_ = fd_ < 0 ? errno : 0;
        if (slot && fd_ >= 0 && path_.size() < sizeof g_temp_path) {
            std::memcpy(g_temp_path, path_.c_str(), path_.size() + 1);
            g_temp_armed.store(true);
            registered_ = true;
        } else if (slot) {
            g_slot_taken.store(false);
        }
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_ && fd_ != kNotCreated) ::unlink(path_.c_str());
        disarm();
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // The errno of a failed creation, else 0.
    int creation_error() const { return error_; }
    const std::string& path() const { return path_; }

    // Each returns 0 or the errno of the failure.
    int set_owner(uid_t owner, gid_t group) {
        // Only the superuser may give a file away; others keep what they may.
        return ::fchown(fd_, owner, group) == 0 || errno == EPERM ? 0 : errno;
    }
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
        disarm();
        return 0;
    }

private:
    // A signal between the unlink or rename and this finds no file: harmless.
    void disarm() {
        if (!registered_) return;
        g_temp_armed.store(false);
        g_slot_taken.store(false);
        registered_ = false;
    }

    static constexpr int kNotCreated = -1;
    static constexpr int kClosed = -2;
    std::string path_;
    int fd_ = kNotCreated;
    int error_ = 0;
    bool kept_ = false;
    bool registered_ = false;
};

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

}  // namespace

WriteOutcome write_file_atomically(const fs::path& given_target, std::string_view bytes) {
    fs::path target;
    if (int error = follow_links(given_target, target)) {
        return failure(WriteStatus::cannot_create, given_target, error);
    }

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return failure(WriteStatus::cannot_create, given_target, errno);
    if (exists && S_ISDIR(existing.st_mode)) {
        return failure(WriteStatus::cannot_create, given_target, EISDIR);
    }
    // Never opened: a FIFO would block, and renaming over a device or socket
    // would take its place.
    if (exists && !S_ISREG(existing.st_mode)) {
        const std::string what = target == given_target ? "it" : target.string();
        return failure(WriteStatus::cannot_create, given_target,
                       what + " is " + kind_of(existing.st_mode) + ", not a regular file");
    }
    // Renaming needs only the folder's permission; a page that may not be
    // written must not be replaced behind its owner's back.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return failure(WriteStatus::cannot_create, given_target, errno);
    }

    TempFile temp(temp_template(target));
    if (int error = temp.creation_error()) {
        return failure(WriteStatus::cannot_create, given_target, error);
    }
    if (auto hook = g_temp_hook.load()) hook(temp.path().c_str());

    // The owner first: changing it may clear set-id bits that the mode then restores.
    if (exists) {
        if (int error = temp.set_owner(existing.st_uid, existing.st_gid)) {
            return failure(WriteStatus::write_failed, given_target, error);
        }
    }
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
    return {.status = WriteStatus::written, .path = given_target, .reason = {}, .error = 0};
}

void install_cleanup_on_signals() {
    for (int signal_number : kEndingSignals) {
        struct sigaction current {};
        if (::sigaction(signal_number, nullptr, &current) != 0) continue;
        // A signal ignored from the start (nohup, a background job) stays
        // ignored, and one with a handler of its own keeps it.
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction cleanup {};
        cleanup.sa_handler = remove_temp_and_reraise;
        sigemptyset(&cleanup.sa_mask);
        for (int other : kEndingSignals) sigaddset(&cleanup.sa_mask, other);
        ::sigaction(signal_number, &cleanup, nullptr);
    }
}

void set_temp_file_hook(void (*hook)(const char* temp_path)) {
    g_temp_hook.store(hook);
}

}  // namespace mirevo::writer
