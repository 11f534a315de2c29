#pragma once

// The system calls through which files are written, as one table that can be
// replaced: tests put a failing call in place of the real one (a full disk, a
// folder that refuses a removal), and the pass benchmark a slowed fsync. Only
// this last step is replaced; every check above it runs as in the program.

#include <sys/types.h>

namespace mirevo::files {

struct SystemCalls {
    ssize_t (*write)(int fd, const void* bytes, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
};

// The calls in use: the real ones unless a test has put others in place.
const SystemCalls& calls();

// Puts `replacement` in place (nullptr: the real calls again). The table must
// outlive its use; calls made from other threads see it at once.
void set_calls(const SystemCalls* replacement);

// The real calls, for a replacement that changes only some of them.
const SystemCalls& real_calls();

}  // namespace mirevo::files
