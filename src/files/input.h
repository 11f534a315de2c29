#pragma once

// Reading an input whole, the one way every reader of input does it: a file
// by name, or standard input as "-". What can arrive is bounded by a limit,
// and nothing can make the reading wait on an input that never comes: a
// folder, a device or a socket is refused, and so is a named pipe (FIFO) that
// nothing is writing to. A pipe that a writer holds open (process
// substitution, <(...)) and a terminal are read as they come.

#include <cstddef>
#include <string>
#include <string_view>

#include "files/descriptor.h"
#include "text/result.h"

namespace mirevo::files {

enum class InputReason {
    cannot_open,  // the name cannot be opened (sys_errno says why)
    not_a_file,   // a folder, a device, a socket (detail: which; sys_errno EISDIR or ENODEV)
    no_writer,    // a named pipe that nothing writes to
    too_large,    // more than the limit arrived
    read_error,   // reading failed part way (sys_errno says why)
};

using InputFailure = Failure<InputReason>;
using InputResult = Result<std::string, InputReason>;

enum class Accept {
    files_and_pipes,  // a regular file, a pipe with a writer, a terminal
    regular_files,    // a regular file only (or a link to one)
};

// The input `name` opened for reading by the rules above, without waiting:
// the descriptor is non-blocking for a pipe or a terminal, blocking for a file.
// For readers that take their input a line at a time.
Result<Descriptor, InputReason> open_input(std::string_view name, Accept accept);

// The bytes of the input `name` ("-" for standard input), at most `limit`.
InputResult read_input(std::string_view name, std::size_t limit,
                       Accept accept = Accept::files_and_pipes);

// Reads an already open descriptor to its end, as read_input does once it has
// decided to read: at most `limit` bytes, waiting for a pipe's writer.
InputResult read_descriptor(int fd, std::size_t limit);

// Why, as a phrase after "cannot read NAME: ", in English. A too_large
// failure is said by the caller, which knows what the limit stands for.
std::string input_failure_text(const InputFailure& failure);

}  // namespace mirevo::files
