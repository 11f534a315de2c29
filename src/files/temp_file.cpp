#include "files/temp_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>  // renameat2
#include <cstdlib>
#include <cstring>

#include "files/system_calls.h"

namespace mirevo::files {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary files being written, for the signal handler: a fixed table,
// since a handler may not allocate. A path the kernel accepts is shorter than
// PATH_MAX, so a slot holds any temporary file.
constexpr int kSlots = 8;
enum SlotState : int { kFree, kTaken, kArmed };
char g_paths[kSlots][PATH_MAX];
std::atomic<int> g_states[kSlots];
static_assert(std::atomic<int>::is_always_lock_free, "used in a signal handler");

std::atomic<void (*)(const char*)> g_hook{nullptr};

// Only async-signal-safe calls.
void remove_armed() {
    for (int slot = 0; slot < kSlots; ++slot) {
        if (g_states[slot].load() == kArmed) ::unlink(g_paths[slot]);
    }
}

void remove_and_reraise(int signal_number) {
    remove_armed();
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(signal_number, &default_action, nullptr);
    // The signal is blocked while its handler runs: it ends the program with
    // its default action as soon as the handler returns.
    ::raise(signal_number);
}

// A free slot for `path`, taken; -1 when none is free or the path is too long
// (the file is then only removed by its object).
int take_slot(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int slot = 0; slot < kSlots; ++slot) {
        int expected = kFree;
        if (g_states[slot].compare_exchange_strong(expected, kTaken)) return slot;
    }
    return -1;
}

sigset_t ending_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : kEndingSignals) sigaddset(&set, signal_number);
    return set;
}

}  // namespace

TempFile::TempFile(std::string path_template) : path_(std::move(path_template)) {
    // Blocked, a signal cannot fall between creating the file and arming its
    // removal; it arrives once both are done.
    const sigset_t ending = ending_signals();
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &ending, &previous);
    slot_ = take_slot(path_);
    // O_EXCL: an existing name, a link included, is never opened.
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0) creation_ = fail(TempReason::cannot_create, errno);
    if (slot_ >= 0 && fd_ >= 0) {
        std::memcpy(g_paths[slot_], path_.c_str(), path_.size() + 1);
        g_states[slot_].store(kArmed);
    } else if (slot_ >= 0) {
        g_states[slot_].store(kFree);
        slot_ = -1;
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (fd_ >= 0) {
        if (auto hook = g_hook.load()) hook(path_.c_str());
    }
}

TempFile::~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (creation_ && !renamed_) calls().unlink(path_.c_str());
    forget();
}

// A signal between the unlink or rename and this finds no file: harmless.
void TempFile::forget() {
    if (slot_ < 0) return;
    g_states[slot_].store(kFree);
    slot_ = -1;
}

TempStatus TempFile::set_owner(uid_t owner, gid_t group) {
    // Only the superuser may give a file away; others keep what they may.
    if (::fchown(fd_, owner, group) == 0 || errno == EPERM) return {};
    return fail(TempReason::cannot_fill, errno);
}

TempStatus TempFile::set_permissions(mode_t mode) {
    if (::fchmod(fd_, mode) == 0) return {};
    return fail(TempReason::cannot_fill, errno);
}

TempStatus TempFile::write_all(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = calls().write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(TempReason::cannot_fill, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

TempStatus TempFile::sync_and_close() {
    const int synced = calls().fsync(fd_) == 0 ? 0 : errno;
    const int closed = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    if (synced == 0 && closed == 0) return {};
    return fail(TempReason::cannot_fill, synced != 0 ? synced : closed);
}

TempStatus TempFile::rename_to(const std::string& target) {
    if (calls().rename(path_.c_str(), target.c_str()) != 0) {
        return fail(TempReason::cannot_rename, errno);
    }
    renamed_ = true;
    forget();
    return {};
}

TempStatus TempFile::publish_as_new(const std::string& target) {
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
        // A file system without the flag (NFS, or an old kernel): a hard link
        // is as exclusive, and the temporary name then goes.
        if (errno != EINVAL && errno != ENOSYS) return fail(TempReason::cannot_rename, errno);
        if (::link(path_.c_str(), target.c_str()) != 0) {
            return fail(TempReason::cannot_rename, errno);
        }
        calls().unlink(path_.c_str());
    }
    renamed_ = true;
    forget();
    return {};
}

void install_cleanup_on_signals() {
    for (int signal_number : kEndingSignals) {
        struct sigaction current {};
        if (::sigaction(signal_number, nullptr, &current) != 0) continue;
        // A signal ignored from the start (nohup, a background job) stays
        // ignored, and one with a handler of its own keeps it.
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction cleanup {};
        cleanup.sa_handler = remove_and_reraise;
        cleanup.sa_mask = ending_signals();
        ::sigaction(signal_number, &cleanup, nullptr);
    }
}

void remove_pending_temp_files() {
    remove_armed();
}

void set_temp_file_hook(void (*hook)(const char* temp_path)) {
    g_hook.store(hook);
}

}  // namespace mirevo::files
