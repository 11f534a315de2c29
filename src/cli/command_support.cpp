/*
 * Shared helpers through which each command prints and stops: messages, and results bound for a
 * terminal, pass through terminal_safe, and the checks for failed output, writes, folders and
 * titles throw Stop, which run_command_line turns into a message and an exit status.
 */
#include "cli/command_support.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <system_error>

#include "questions/catalogue.h"
#include "text/encoding.h"
#include "text/terminal_text.h"
#include "writer/write_outcome_text.h"

namespace mirevo::cli {

namespace fs = std::filesystem;

// Messages quote pages, sets and file names: nothing of theirs may reach the
// terminal as a command.
void error_line(Console& console, std::string_view text) {
    console.err << kProgram << ": " << text::terminal_safe(text) << '\n';
}

void warning_line(Console& console, std::string_view text) {
    console.err << kProgram << ": warning: " << text::terminal_safe(text) << '\n';
}

void print_result(Console& console, std::string_view text) {
    // Only a terminal gets the text altered; a pipe or file receives the page bytes as they are.
    if (console.out_is_terminal) {
        console.out << text::terminal_safe(text);
    } else {
        console.out << text;
    }
}

namespace {

bool flushed(std::ostream& out) {
    out.flush();
    // The process's standard output is the C library's stdout underneath: its
    // own flush is tried too, as it sets errno to why a write failed.
    if (&out == &std::cout) return std::fflush(stdout) == 0 && !std::ferror(stdout) && out;
    return static_cast<bool>(out);
}

}  // namespace

void check_output(Console& console, const std::string& what) {
    // errno is cleared first so a value left by an earlier call is not reported; when the flush
    // sets none, "write error" is the reason.
    errno = 0;
    if (!flushed(console.out)) {
        throw Stop{kWriteFailed, what + " could not be printed: " +
                                     (errno != 0 ? std::strerror(errno) : "write error")};
    }
}

void print_written_path(Console& console, const fs::path& path) {
    print_result(console, path.string() + '\n');
    // The path is printed after the file exists, so a failed print still says the file is written.
    check_output(console, path.string() + " is written, but its path");
}

files::InputResult read_named_input(const Console& console, const std::string& name,
                                    std::size_t limit) {
    return name == "-" ? files::read_descriptor(console.input, limit)
                       : files::read_input(name, limit);
}

void stop_unless_written(const fs::path& target, const writer::WriteResult& written) {
    if (!written) throw Stop{kWriteFailed, writer::failure_line(target, written.error())};
}

void create_folder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        throw Stop{kWriteFailed,
                   "cannot create the folder " + folder.string() + ": " + error.message()};
    }
}

std::string catalogue_title(std::string_view title) {
    // The UTF-8 title is converted to Shift-JIS before the catalogue check, and the converted
    // title is what callers receive.
    std::string sjis = encoding::to_sjis(title);
    if (!questions::is_title(sjis)) {
        throw Stop{kBadInput, questions::unknown_title_message(title) +
                                  "; mirevo-page --list shows the valid titles"};
    }
    return sjis;
}

}  // namespace mirevo::cli
