#pragma once

// mirevo-page as a library: the whole command line, run in-process on the
// streams a caller gives, so that a test reads what it printed without
// starting the program. The program itself is only main() over it.

#include <ostream>
#include <span>
#include <string>

namespace mirevo::cli {

// Where a run reads and prints. Standard input stays a descriptor because the
// input readers bound it and never wait on it (files/input.h); the two
// outputs are streams.
struct Console {
    int input;                     // what "-" reads
    std::ostream& out;             // the result: a page, a text, a written file's path
    std::ostream& err;             // messages, one line each
    bool out_is_terminal = false;  // a result shown on a terminal is made harmless first
};

// The process's own standard input, output and error.
Console standard_console();

// Runs the command that `args` (the arguments after the program's name) ask
// for and returns its exit status (cli/command_support.h's ExitCode). Every
// failure, the bad option as much as a full disk, is a line on `console.err`
// and a status, never an exception.
int run_command_line(std::span<const std::string> args, Console& console);

}  // namespace mirevo::cli
