#include "files/input.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <variant>
#include <vector>

namespace mirevo::files {

namespace {

constexpr long kPipeFsMagic = 0x50495045;  // anonymous pipes: |, <(...)

bool is_anonymous_pipe(int fd) {
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 && fs.f_type == kPipeFsMagic;
}

// Why an open name is not read, when it is not.
std::optional<InputFailure> refused(const struct stat& status, int fd, Accept accept) {
    if (S_ISREG(status.st_mode)) return std::nullopt;
    if (S_ISDIR(status.st_mode))
        return fail(InputReason::not_a_file, EISDIR, "a folder, not a file");
    if (accept == Accept::files_and_pipes) {
        if (S_ISFIFO(status.st_mode)) return std::nullopt;
        if (S_ISCHR(status.st_mode) && ::isatty(fd)) return std::nullopt;
    }
    if (S_ISSOCK(status.st_mode))
        return fail(InputReason::not_a_file, ENODEV, "a socket, not a file");
    if (S_ISFIFO(status.st_mode))
        return fail(InputReason::not_a_file, ENODEV, "a pipe, not a file");
    return fail(InputReason::not_a_file, ENODEV, "a device, not a file");
}

// A named pipe is read only when a writer holds it open: with nobody at the
// other end, a read that does not wait finds the end at once; with a writer
// it finds bytes, or would have to wait for them. The byte read, if any, is
// put in `first`.
Result<std::monostate, InputReason> check_writer(int fd, std::string& first) {
    char byte;
    const ssize_t n = ::read(fd, &byte, 1);
    if (n == 0) return fail(InputReason::no_writer);
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        return fail(InputReason::read_error, errno);
    }
    if (n > 0) first.assign(1, byte);
    return {};
}

}  // namespace

InputResult read_descriptor(int fd, std::size_t limit) {
    std::vector<char> buffer(64 * 1024);
    std::string bytes;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n == 0) return bytes;
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // A pipe opened without waiting, or standard input inherited so.
                pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
                if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
            }
            return fail(InputReason::read_error, errno);
        }
        if (bytes.size() + static_cast<std::size_t>(n) > limit) {
            return fail(InputReason::too_large);
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

Result<Descriptor, InputReason> open_input(std::string_view name, Accept accept) {
    const std::string path(name);
    // Without waiting: opening a named pipe would otherwise wait for a writer.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file) return fail(InputReason::cannot_open, errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return fail(InputReason::cannot_open, errno);
    if (auto refusal = refused(status, file.get(), accept)) return std::move(*refusal);
    if (S_ISREG(status.st_mode))
        ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    return file;
}

InputResult read_input(std::string_view name, std::size_t limit, Accept accept) {
    if (name == "-") return read_descriptor(STDIN_FILENO, limit);
    auto file = open_input(name, accept);
    if (!file) return file.error();
    struct stat status {};
    ::fstat(file->get(), &status);
    if (S_ISREG(status.st_mode) && static_cast<std::size_t>(status.st_size) > limit) {
        return fail(InputReason::too_large);
    }
    std::string first;
    if (S_ISFIFO(status.st_mode) && !is_anonymous_pipe(file->get())) {
        const auto writer = check_writer(file->get(), first);
        if (!writer) return writer.error();
    }
    if (first.size() > limit) return fail(InputReason::too_large);
    InputResult rest = read_descriptor(file->get(), limit - first.size());
    if (rest && !first.empty()) rest->insert(0, first);
    return rest;
}

std::string input_failure_text(const InputFailure& failure) {
    switch (failure.reason) {
        case InputReason::not_a_file:
            return failure.detail;
        case InputReason::no_writer:
            return "a named pipe (FIFO) that nothing writes to";
        case InputReason::too_large:
            return "too large";
        case InputReason::cannot_open:
        case InputReason::read_error:
            break;
    }
    return std::strerror(failure.sys_errno);
}

}  // namespace mirevo::files
