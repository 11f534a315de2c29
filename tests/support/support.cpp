/*
 * Implements the shared test helpers: byte-exact file reads and writes, a count of non-overlapping
 * matches, and three guards that change process-wide state in their constructor and restore it in
 * their destructor. ScratchFolder makes a unique folder with mkdtemp and can switch the current
 * folder into it; EnvironmentVariable saves and restores one variable; FileSizeLimit lowers the
 * soft file-size limit with SIGXFSZ ignored. Constructors throw std::runtime_error through fail(),
 * while destructors never throw: ScratchFolder prints a warning and the other two ignore failures.
 */
#include "support/support.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "text/encoding.h"

namespace mirevo::test {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, int error) {
    throw std::runtime_error(what + ": " + std::strerror(error));
}

// Gives the owner every right on each folder below `path` (and on `path`), so
// that a test that locked a folder does not keep it from being removed.
void unlock_folders(const fs::path& path) {
    std::error_code ignored;
    // symlink_status keeps a link to a folder from being followed, so only folders inside the
    // scratch tree are changed.
    if (!fs::is_directory(fs::symlink_status(path, ignored))) return;
    // Owner rights are added before listing, since a folder without read or search rights can be
    // neither listed nor emptied.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    // The walk stops at the first listing error and leaves the rest as it is.
    for (fs::directory_iterator it(path, ignored), end; !ignored && it != end;
         it.increment(ignored)) {
        unlock_folders(it->path());
    }
}

}  // namespace

std::string sjis(std::string_view utf8) {
    return encoding::to_sjis(utf8);
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    // A read error partway through sets bad() and also gives an empty string, so callers cannot
    // tell an empty file from an unreadable one.
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return in.bad() ? std::string() : bytes;
}

void write_file(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) fail("cannot create " + path.string(), errno);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // close() flushes, so a write refused by a full disk or a file-size limit only shows in the
    // check after it.
    out.close();
    if (!out) fail("cannot write " + path.string(), errno);
}

std::size_t count(std::string_view text, std::string_view part) {
    // An empty part would match at every position without advancing, so it counts 0.
    if (part.empty()) return 0;
    std::size_t n = 0;
    // The search resumes after each match: for count("aaaa", "aa") the matches are at 0 and 2,
    // giving 2.
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    // directory_iterator throws std::filesystem::filesystem_error when the folder cannot be
    // listed.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

ScratchFolder::ScratchFolder(bool make_current) {
    std::string pattern = (fs::temp_directory_path() / "mirevo-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then names the folder it made.
    if (::mkdtemp(pattern.data()) == nullptr) fail("cannot make a folder " + pattern, errno);
    // Canonical, so that paths built on it compare equal to the current folder's.
    path_ = fs::canonical(pattern);
    if (make_current) {
        previous_ = fs::current_path();
        fs::current_path(path_);
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code error;
    // The earlier current folder is restored first, so the process is not inside the folder being
    // removed.
    if (!previous_.empty()) fs::current_path(previous_, error);
    // remove_all reports an error by returning -1. The folders are then unlocked and removal is
    // tried once more.
    if (fs::remove_all(path_, error) == static_cast<std::uintmax_t>(-1)) {
        unlock_folders(path_);
        fs::remove_all(path_, error);
    }
    if (error) {
        std::fprintf(stderr, "warning: cannot remove %s: %s\n", path_.c_str(),
                     error.message().c_str());
    }
}

EnvironmentVariable::EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
    // previous_ stays empty when the variable is unset, so the destructor unsets it instead of
    // setting it to an empty string.
    if (const char* earlier = std::getenv(name)) previous_ = earlier;
    ::setenv(name, value.c_str(), 1);
}

EnvironmentVariable::~EnvironmentVariable() {
    if (previous_) {
        ::setenv(name_.c_str(), previous_->c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

FileSizeLimit::FileSizeLimit(std::uintmax_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) fail("getrlimit", errno);
    rlimit limited = saved_;
    // Only the soft limit changes; setrlimit fails if bytes exceed the saved hard limit.
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // SIGXFSZ is ignored before the limit applies, since its default action ends the process on a
    // write past the limit.
    if (::sigaction(SIGXFSZ, &ignore, &previous_action_) != 0) fail("sigaction", errno);
    // A throwing constructor means the destructor never runs, so the earlier handler is restored
    // here before fail() throws.
    if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) {
        const int error = errno;
        ::sigaction(SIGXFSZ, &previous_action_, nullptr);
        fail("setrlimit", error);
    }
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::sigaction(SIGXFSZ, &previous_action_, nullptr);
}

}  // namespace mirevo::test
