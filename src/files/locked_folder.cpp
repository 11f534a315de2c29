#include "files/locked_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

namespace mirevo::files {

namespace {

constexpr const char* kLockName = ".lock";
// A folder without a lock younger than this may be one another instance is
// making right now.
constexpr std::time_t kLocklessGrace = 60;

// Opens `name` in `parent` as a folder, never through a symbolic link.
Descriptor open_folder(int parent, const char* name) {
    return Descriptor(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

Descriptor open_base(const std::string& base) {
    return Descriptor(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

std::vector<std::string> names_in(int folder) {
    std::vector<std::string> names;
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return names;
    DIR* listing = ::fdopendir(copy);
    if (listing == nullptr) {
        ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(listing);
    return names;
}

void remove_folder(int parent, const char* name);

// Everything in `folder` goes; links go themselves, never what they lead to.
// The names are read first: entries removed while a listing is read may be
// skipped by it.
void empty_folder(int folder) {
    for (const std::string& name : names_in(folder)) {
        struct stat status {};
        if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(status.st_mode)) {
            remove_folder(folder, name.c_str());
        } else {
            ::unlinkat(folder, name.c_str(), 0);
        }
    }
}

void remove_folder(int parent, const char* name) {
    const Descriptor folder = open_folder(parent, name);
    if (!folder) return;
    empty_folder(folder.get());
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// Whether `folder`, of this user, was left behind. A running program holds its
// lock; the one taken here is held until the folder is gone.
bool abandoned(int folder, Descriptor& lock) {
    struct stat status {};
    if (::fstat(folder, &status) != 0 || status.st_uid != ::geteuid()) return false;
    const int fd = ::openat(folder, kLockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // No lock: made by an earlier version, or being made by another instance now.
        return errno == ENOENT && std::time(nullptr) - status.st_mtime >= kLocklessGrace;
    }
    lock = Descriptor(fd);
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

}  // namespace

bool LockedFolder::make(const std::string& base, std::string_view prefix) {
    release();
    std::string pattern = base + '/' + std::string(prefix) + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return false;  // made for the user alone
    const std::string made = pattern.substr(base.size() + 1);
    const Descriptor parent = open_base(base);
    const Descriptor folder = open_folder(parent.get(), made.c_str());
    // The lock is taken under another name and then renamed, so that no other
    // instance ever finds it free in a folder that is in use.
    Descriptor taken(::openat(folder.get(), ".lock-new",
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!taken || ::flock(taken.get(), LOCK_EX | LOCK_NB) != 0 ||
        ::renameat(folder.get(), ".lock-new", folder.get(), kLockName) != 0) {
        // A folder it cannot hold could be taken from under it: none then.
        remove_folder(parent.get(), made.c_str());
        return false;
    }
    base_ = base;
    name_ = made;
    lock_ = std::move(taken);
    return true;
}

std::string LockedFolder::path() const {
    return lock_ ? base_ + '/' + name_ : std::string();
}

bool LockedFolder::is(const std::string& base, std::string_view name) const {
    return lock_ && base_ == base && name_ == name;
}

void LockedFolder::release() {
    if (!lock_) return;
    const Descriptor parent = open_base(base_);
    if (parent) remove_folder(parent.get(), name_.c_str());
    lock_ = Descriptor();  // held until gone, so that no other instance steps in
    base_.clear();
    name_.clear();
}

void remove_abandoned_folders(const std::string& base, std::string_view prefix,
                              const LockedFolder& kept) {
    const Descriptor parent = open_base(base);
    if (!parent) return;
    for (const std::string& name : names_in(parent.get())) {
        if (!name.starts_with(prefix) || kept.is(base, name)) continue;
        const Descriptor folder = open_folder(parent.get(), name.c_str());
        if (!folder) continue;  // not a folder, or a link to one
        Descriptor lock;
        if (!abandoned(folder.get(), lock)) continue;
        empty_folder(folder.get());
        ::unlinkat(parent.get(), name.c_str(), AT_REMOVEDIR);
    }
}

}  // namespace mirevo::files
