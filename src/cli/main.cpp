// mirevo-page: writes a Mirevo page from the command line, as the wizard does
// at its end, from a set title, a design and a file of answers; also makes a
// set file from a question list copied from a web page.
//
// The commands are the library mirevo_cli (cli/command_line.h); this is the
// process around them.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "files/temp_file.h"

namespace {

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
    const std::vector<std::string> args(argv + 1, argv + argc);
    mirevo::cli::Console console = mirevo::cli::standard_console();
    return mirevo::cli::run_command_line(args, console);
}
