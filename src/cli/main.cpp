// mirevo-page: writes a Mirevo page from the command line, as the wizard does
// at its end, from a set title, a design and a file of answers; also makes a
// set file from a question list copied from a web page.
//
// Each command is a source pair of its own; its options are rows of the table
// in options.cpp, and the command a row of kCommands below.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <exception>
#include <iostream>
#include <new>

#include "cli/command_support.h"
#include "cli/help.h"
#include "cli/import_command.h"
#include "cli/list_command.h"
#include "cli/options.h"
#include "cli/previews_command.h"
#include "cli/read_command.h"
#include "cli/write_command.h"
#include "files/temp_file.h"

namespace {

using namespace mirevo::cli;

// In the order the message about giving several of them names them; writing a
// page, which no option of its own selects, is what the other options ask for.
constexpr CommandSpec kCommands[] = {
    {kList, "--list", list_command},           {kPreviews, "--previews", previews_command},
    {kImport, "--import", import_command},     {kRead, "--read", read_command},
    {kWrite, "writing a page", write_command},
};

int run(int argc, char** argv) {
    const Options options = parse_options(argc, argv);
    if (options.help) {
        std::cout << help_text();
        return kSuccess;
    }
    if (options.version) {
        std::cout << kProgram << ' ' << MIREVO_VERSION << '\n';
        return kSuccess;
    }
    return choose_command(options, kCommands).run(options);
}

// A closed standard stream would be reused by the next file opened (the set
// file, the page's temporary file) and read or written by mistake. Holding it
// with /dev/null opened the other way keeps the number taken and every use of
// it failing with EBADF, as on a closed stream.
void hold_closed_standard_streams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd) ::close(held);
    }
}

}  // namespace

int main(int argc, char** argv) {
    hold_closed_standard_streams();
    // A file-size limit must end in a reported failure that removes the
    // temporary file, not in a signal that kills the process half way; an
    // interrupt or termination removes it too.
    std::signal(SIGXFSZ, SIG_IGN);
    mirevo::files::install_cleanup_on_signals();
    try {
        const int code = run(argc, argv);
        check_output("the output");
        return code;
    } catch (const Stop& stop) {
        error_line(stop.message);
        return stop.code;
    } catch (const std::bad_alloc&) {
        error_line("out of memory");
        return kOutOfMemory;
    } catch (const std::exception& fault) {
        error_line(fault.what());
        return kWriteFailed;
    }
}
