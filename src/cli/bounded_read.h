#pragma once

// Reading an input to its end within a size limit, whatever it is: a file, a
// pipe, a terminal, or a standard input inherited in non-blocking mode. An
// endless input (/dev/zero, `yes |`) stops at the limit.

#include <cstddef>
#include <functional>
#include <string_view>

namespace mirevo::cli {

inline constexpr int kTooLarge = -1;

// Reads `fd` to its end, passing each piece that arrives to `take`. Returns 0,
// the errno of a failed read, or kTooLarge once more than `limit` bytes have
// arrived (the piece that went beyond is not passed on).
int read_bounded(int fd, std::size_t limit, const std::function<void(std::string_view)>& take);

}  // namespace mirevo::cli
