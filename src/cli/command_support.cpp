#include "cli/command_support.h"

#include <unistd.h>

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
void error_line(std::string_view text) {
    std::cerr << kProgram << ": " << text::terminal_safe(text) << '\n';
}

void warning_line(std::string_view text) {
    std::cerr << kProgram << ": warning: " << text::terminal_safe(text) << '\n';
}

void print_result(std::string_view text) {
    if (::isatty(STDOUT_FILENO)) {
        std::cout << text::terminal_safe(text);
    } else {
        std::cout << text;
    }
}

void check_output(const std::string& what) {
    errno = 0;
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        throw Stop{kWriteFailed, what + " could not be printed: " +
                                     (errno != 0 ? std::strerror(errno) : "write error")};
    }
}

void print_written_path(const fs::path& path) {
    print_result(path.string() + '\n');
    check_output(path.string() + " is written, but its path");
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
    std::string sjis = encoding::to_sjis(title);
    if (!questions::is_title(sjis)) {
        throw Stop{kBadInput, questions::unknown_title_message(title) +
                                  "; mirevo-page --list shows the valid titles"};
    }
    return sjis;
}

}  // namespace mirevo::cli
