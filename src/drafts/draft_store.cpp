#include "drafts/draft_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "files/descriptor.h"
#include "files/system_calls.h"
#include "files/temp_file.h"
#include "places/places.h"

namespace mirevo::drafts {

namespace {

namespace fs = std::filesystem;

// Larger than any draft can be (a hundred answers of 999 bytes and a title).
constexpr std::size_t kMostBytes = 200 * 1024;
constexpr std::string_view kLegacyName = "draft";
constexpr std::string_view kNamePrefix = "draft-";
constexpr std::string_view kLockSuffix = ".lock";
// What a finished draft holds when the folder would not let it be removed.
constexpr std::string_view kFinished = "mirevo-draft finished\n";
// How every draft file begins, finished ones too.
constexpr std::string_view kMagic = "mirevo-draft ";

// "draft", or "draft-" and letters, digits and dashes: never a lock, a
// set-aside draft or a temporary file.
bool is_draft_name(std::string_view name) {
    if (name == kLegacyName) return true;
    if (!name.starts_with(kNamePrefix) || name.size() == kNamePrefix.size()) return false;
    return std::all_of(name.begin() + kNamePrefix.size(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-';
    });
}

using Fd = files::Descriptor;

// The folder as the user's alone: made when missing; a link, another kind of
// file or another user's folder is refused. 0, or an errno.
int prepare_folder(const fs::path& folder) {
    std::error_code ignored;
    fs::create_directories(folder.parent_path(), ignored);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return errno;
    if (S_ISLNK(info.st_mode)) return ELOOP;
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
    if (info.st_uid != ::geteuid()) return EACCES;
    if ((info.st_mode & 077) != 0) ::chmod(folder.c_str(), 0700);
    return 0;
}

// True when the folder may be read for drafts: a real folder of the user's.
bool usable_folder(const fs::path& folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid();
}

enum class LockResult { taken, held_elsewhere, failed };

// Takes the lock of `name`: an flock on "<name>.lock", made when missing. A
// lock file removed by its holder while this waited for it is not the lock any
// more: then it tries again with the new one.
LockResult lock(const fs::path& folder, const std::string& name, int& fd, bool create_new = false) {
    const fs::path path = folder / (name + std::string(kLockSuffix));
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int flags =
            O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (create_new ? O_EXCL : 0);
        Fd file(::open(path.c_str(), flags, 0600));
        // A folder that may not be written still lets an existing lock be taken.
        if (file.get() < 0 && !create_new && (errno == EACCES || errno == EROFS)) {
            file.reset(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            // Without a lock file no program can hold the draft either.
            if (file.get() < 0 && errno == ENOENT) {
                fd = -1;
                return LockResult::taken;
            }
        }
        if (file.get() < 0) return LockResult::failed;
        struct stat opened {};
        if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
            return LockResult::failed;
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            return errno == EWOULDBLOCK ? LockResult::held_elsewhere : LockResult::failed;
        }
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && named.st_ino == opened.st_ino &&
            named.st_dev == opened.st_dev) {
            fd = file.release();
            return LockResult::taken;
        }
        if (create_new) return LockResult::failed;
    }
    return LockResult::failed;
}

void unlock(const fs::path& folder, const std::string& name, int& fd, bool remove_lock_file) {
    if (remove_lock_file) ::unlink((folder / (name + std::string(kLockSuffix))).c_str());
    if (fd >= 0) ::close(fd);
    fd = -1;
}

Problem problem_of(const Decoded& decoded) {
    if (decoded) return Problem::none;
    switch (decoded.reason()) {
        case DecodeError::not_a_draft:
            return Problem::not_a_draft;
        case DecodeError::newer_version:
            return Problem::newer_version;
        case DecodeError::damaged:
            return Problem::damaged;
    }
    return Problem::damaged;
}

// Reads draft `name` without following a link or waiting on a FIFO.
Found read_draft(const fs::path& folder, const std::string& name, bool& finished) {
    Found found;
    found.name = name;
    finished = false;
    Fd file(::open((folder / name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0) {
        found.problem = errno == ELOOP ? Problem::not_regular : Problem::cannot_read;
        found.error = errno;
        if (::lstat((folder / name).c_str(), &info) == 0) found.saved = info.st_mtime;
        return found;
    }
    if (::fstat(file.get(), &info) != 0) {
        found.problem = Problem::cannot_read;
        found.error = errno;
        return found;
    }
    found.saved = info.st_mtime;
    if (!S_ISREG(info.st_mode)) {
        found.problem = Problem::not_regular;
        return found;
    }
    std::string bytes(kMostBytes + 1, '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t n = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            found.problem = Problem::cannot_read;
            found.error = errno;
            return found;
        }
        if (n == 0) break;
        filled += std::size_t(n);
    }
    bytes.resize(filled);
    if (bytes == kFinished) {
        finished = true;
        return found;
    }
    if (filled > kMostBytes) {
        found.problem = Problem::not_a_draft;
        return found;
    }
    Decoded decoded = decode(bytes);
    found.problem = problem_of(decoded);
    if (decoded) found.draft = std::move(decoded).value();
    return found;
}

// Writes `bytes` as file `name` in `folder` through a temporary file that is
// flushed and renamed over it; the folder is flushed too, so the rename
// lasts. A link or another file at the name is replaced, never followed.
int replace_file(const fs::path& folder, const std::string& name, std::string_view bytes) {
    if (int error = prepare_folder(folder)) return error;
    files::TempFile temp((folder / ("." + name + ".tmp-XXXXXX")).native());
    if (!temp.creation()) return temp.creation().error().sys_errno;
    if (auto written = temp.write_all(bytes); !written) return written.error().sys_errno;
    if (auto closed = temp.sync_and_close(); !closed) return closed.error().sys_errno;
    if (auto renamed = temp.rename_to((folder / name).native()); !renamed) {
        return renamed.error().sys_errno;
    }
    Fd listing(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing.get() >= 0 && files::calls().fsync(listing.get()) != 0) return errno;
    return 0;
}

// The local time as "YYYYMMDD-HHMMSS", for names that sort by when they were made.
std::string stamp_now() {
    char stamp[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

std::string new_name() {
    static std::mt19937_64 random{std::random_device{}()};
    char tail[17] = {};
    std::snprintf(tail, sizeof tail, "%016llx", static_cast<unsigned long long>(random()));
    return std::string(kNamePrefix) + stamp_now() + "-" + tail;
}

// What one cheap look at a file with a draft's name tells, without a lock.
enum class Kind {
    maybe_draft,  // starts as a draft does, or is no regular file: read it under its lock
    junk,         // a regular file that cannot be a draft: passed over, never locked
    gone,
};

// Opens the file (no link followed, no FIFO waited on) and reads just its head.
Kind look_at(int folder_fd, const std::string& name) {
    Fd file(::openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return errno == ENOENT ? Kind::gone : Kind::maybe_draft;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return Kind::maybe_draft;
    if (info.st_size < off_t(kMagic.size()) || info.st_size > off_t(kMostBytes)) return Kind::junk;
    char head[kMagic.size()];
    const ssize_t n = ::pread(file.get(), head, sizeof head, 0);
    if (n < 0) return Kind::maybe_draft;  // cannot tell: read and reported under the lock
    return std::string_view(head, std::size_t(n)) == kMagic ? Kind::maybe_draft : Kind::junk;
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return names;
    while (const dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
    ::closedir(listing);
    return names;
}

}  // namespace

fs::path default_folder() {
    return places::draft_folder();
}

Held::Held(fs::path folder, std::string name, int lock_fd)
    : folder_(std::move(folder)), name_(std::move(name)), lock_fd_(lock_fd) {}

Held::Held(Held&& other) noexcept
    : folder_(std::move(other.folder_)),
      name_(std::move(other.name_)),
      lock_fd_(std::exchange(other.lock_fd_, -1)) {}

Held& Held::operator=(Held&& other) noexcept {
    if (this != &other) {
        if (lock_fd_ >= 0) ::close(lock_fd_);
        folder_ = std::move(other.folder_);
        name_ = std::move(other.name_);
        lock_fd_ = std::exchange(other.lock_fd_, -1);
    }
    return *this;
}

Held::~Held() {
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

Found Held::load() const {
    bool finished = false;
    Found found = read_draft(folder_, name_, finished);
    if (finished) found.problem = Problem::not_a_draft;
    return found;
}

DraftStatus Held::save(const Draft& draft) const {
    if (const int error = replace_file(folder_, name_, encode(draft))) {
        return fail(DraftReason::cannot_save, error, name_);
    }
    return {};
}

DraftStatus Held::remove() {
    const fs::path path = folder_ / name_;
    int error = 0;
    if (files::calls().unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = errno;
        Fd file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (file.get() >= 0 &&
            ::write(file.get(), kFinished.data(), kFinished.size()) == ssize_t(kFinished.size())) {
            error = 0;
        }
    }
    unlock(folder_, name_, lock_fd_, true);
    if (error != 0) return fail(DraftReason::cannot_remove, error, name_);
    return {};
}

Store::Store(fs::path folder) : folder_(std::move(folder)) {}

// A file with a draft's name is first looked at without a lock; only what may
// be a draft is locked and read, so a folder full of other files costs one
// small read each and gets no lock file beside them.
std::vector<Found> Store::free_drafts() const {
    std::vector<Found> found;
    if (!usable_folder(folder_)) return found;
    const Fd folder_fd(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder_fd.get() < 0) return found;
    const std::vector<std::string> names = names_in(folder_);
    const std::unordered_set<std::string_view> present(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name.ends_with(kLockSuffix)) {
            clear_stale_lock(name.substr(0, name.size() - kLockSuffix.size()));
            continue;
        }
        if (!is_draft_name(name)) continue;
        switch (look_at(folder_fd.get(), name)) {
            case Kind::gone:
                continue;
            case Kind::junk:
                // Earlier versions locked every such file: the lock they left goes.
                if (present.contains(name + std::string(kLockSuffix))) clear_junk_lock(name);
                continue;
            case Kind::maybe_draft:
                break;
        }
        int fd = -1;
        if (lock(folder_, name, fd) == LockResult::held_elsewhere) continue;
        bool finished = false;
        Found draft = read_draft(folder_, name, finished);
        const bool gone = draft.problem == Problem::cannot_read && draft.error == ENOENT;
        if (finished && files::calls().unlink((folder_ / name).c_str()) == 0) {
            unlock(folder_, name, fd, true);
            continue;
        }
        // A file that only has a draft's name keeps no lock file beside it.
        const bool no_draft =
            draft.problem == Problem::not_a_draft || draft.problem == Problem::not_regular;
        unlock(folder_, name, fd, gone || no_draft);
        if (!finished && !gone) found.push_back(std::move(draft));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.saved > b.saved; });
    return found;
}

bool Store::holds_fewer_than(std::size_t entries) const {
    DIR* listing = ::opendir(folder_.c_str());
    if (!listing) return true;
    std::size_t seen = 0;
    while (seen < entries && ::readdir(listing)) ++seen;
    ::closedir(listing);
    return seen < entries;
}

void Store::clear_stale_lock(const std::string& draft) const {
    if (!is_draft_name(draft)) return;
    // The lock of a draft that is gone, left by a program that ended.
    struct stat info {};
    int fd = -1;
    if (::lstat((folder_ / draft).c_str(), &info) != 0 && errno == ENOENT &&
        lock(folder_, draft, fd) == LockResult::taken) {
        const bool still_gone = ::lstat((folder_ / draft).c_str(), &info) != 0;
        unlock(folder_, draft, fd, still_gone);
    }
}

void Store::clear_junk_lock(const std::string& name) const {
    int fd = -1;
    if (lock(folder_, name, fd) == LockResult::taken) unlock(folder_, name, fd, true);
}

std::optional<Held> Store::take(const std::string& name) const {
    if (!is_draft_name(name) || !usable_folder(folder_)) return std::nullopt;
    int fd = -1;
    if (lock(folder_, name, fd) != LockResult::taken) return std::nullopt;
    struct stat info {};
    if (::lstat((folder_ / name).c_str(), &info) != 0) {
        unlock(folder_, name, fd, true);
        return std::nullopt;
    }
    return Held(folder_, name, fd);
}

Result<Held, DraftReason> Store::create() const {
    if (const int error = prepare_folder(folder_)) {
        return fail(DraftReason::cannot_create, error, folder_.string());
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string name = new_name();
        int fd = -1;
        if (lock(folder_, name, fd, true) == LockResult::taken) return Held(folder_, name, fd);
        if (errno != EEXIST) break;
    }
    return fail(DraftReason::cannot_create, errno != 0 ? errno : EEXIST, folder_.string());
}

fs::path Store::set_aside(const std::string& name) const {
    int fd = -1;
    if (!is_draft_name(name) || !usable_folder(folder_) ||
        lock(folder_, name, fd) == LockResult::held_elsewhere) {
        return {};
    }
    const std::string stamp = stamp_now();
    fs::path aside = folder_ / (name + ".unreadable-" + stamp);
    struct stat taken {};
    for (int n = 2; ::lstat(aside.c_str(), &taken) == 0 && n < 1000; ++n) {
        aside = folder_ / (name + ".unreadable-" + stamp + "-" + std::to_string(n));
    }
    // The link or FIFO itself is moved, never what it points to.
    const bool moved = files::calls().rename((folder_ / name).c_str(), aside.c_str()) == 0;
    unlock(folder_, name, fd, moved);
    return moved ? aside : fs::path();
}

}  // namespace mirevo::drafts
