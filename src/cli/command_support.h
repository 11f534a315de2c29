#pragma once

// What every mirevo-page command shares: the exit statuses, stopping with a
// message, the lines on standard error, and the checks that a result arrived.

#include <filesystem>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "files/input.h"
#include "writer/atomic_file.h"

namespace mirevo::cli {

inline constexpr std::string_view kProgram = "mirevo-page";

enum ExitCode : int { kSuccess = 0, kWriteFailed = 1, kBadInput = 2, kOutOfMemory = 3 };

// A reason to stop with a message and an exit status; run_command_line prints it.
struct Stop {
    ExitCode code;
    std::string message;
};

// A line on standard error, its controls made harmless (text/terminal_text.h).
void error_line(Console& console, std::string_view text);
void warning_line(Console& console, std::string_view text);

// Text of a page or a file name as a command's result on standard output: as
// it is, unless standard output is a terminal, which gets it made harmless.
void print_result(Console& console, std::string_view text);

// What goes to standard output (above all a written file's path) is the
// result: a part that did not arrive stops with kWriteFailed, naming `what`.
void check_output(Console& console, const std::string& what);

// Prints the path of the file a command wrote and checks that it arrived.
void print_written_path(Console& console, const std::filesystem::path& path);

// The input `name` read whole, at most `limit` bytes: a file, or for "-" the
// console's standard input.
files::InputResult read_named_input(const Console& console, const std::string& name,
                                    std::size_t limit);

// Stops with kWriteFailed and the shared words for the failure unless the
// file `target` was written.
void stop_unless_written(const std::filesystem::path& target, const writer::WriteResult& written);

// Makes `folder` and the folders above it as needed, or stops with kWriteFailed.
void create_folder(const std::filesystem::path& folder);

// The Shift-JIS catalogue title for `title` as given (UTF-8), or a stop with
// kBadInput that names at most the beginning of a title the catalogue lacks.
std::string catalogue_title(std::string_view title);

}  // namespace mirevo::cli
