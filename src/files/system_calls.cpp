/*
 * Holds the table of write, fsync, rename and unlink calls used to write files; set_calls swaps
 * it, and nullptr brings back the real calls.
 */
#include "files/system_calls.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace mirevo::files {

namespace {

const SystemCalls kReal{
    .write = ::write,
    .fsync = ::fsync,
    .rename = ::rename,
    .unlink = ::unlink,
};

// Atomic, so a swap made on one thread is seen at once by calls on others.
std::atomic<const SystemCalls*> g_calls{&kReal};

}  // namespace

const SystemCalls& calls() {
    return *g_calls.load();
}

void set_calls(const SystemCalls* replacement) {
    g_calls.store(replacement ? replacement : &kReal);
}

const SystemCalls& real_calls() {
    return kReal;
}

}  // namespace mirevo::files
