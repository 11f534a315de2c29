/*
 * Reads a descriptor to its end in 64 KiB pieces, counting bytes so that an endless input stops as
 * soon as the total passes the limit.
 */
#include "cli/bounded_read.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace mirevo::cli {

int read_bounded(int fd, std::size_t limit, const std::function<void(std::string_view)>& take) {
    std::vector<char> buffer(64 * 1024);
    std::size_t total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n == 0) return 0;
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // Standard input inherited in non-blocking mode: wait for data.
                pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
                // Poll with no timeout blocks until data arrives; an interrupted poll also
                // retries, and any other poll failure falls through to return errno.
                if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
            }
            return errno;
        }
        total += static_cast<std::size_t>(n);
        if (total > limit) return kTooLarge;
        take({buffer.data(), static_cast<std::size_t>(n)});
    }
}

}  // namespace mirevo::cli
