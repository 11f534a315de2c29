/*
 * Runs mirevo-page in-process: the options are parsed once, --help and --version are answered
 * before any command, and otherwise the command table chooses the command to run. run_command_line
 * turns every Stop, allocation failure and other exception into a line on the error stream and an
 * exit status, and checks that standard output received everything before returning a command's
 * status.
 */
#include "cli/command_line.h"

#include <unistd.h>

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
#include "cli/share_command.h"
#include "cli/write_command.h"

namespace mirevo::cli {

namespace {

// In the order the help shows them and the message about giving several of
// them names them. Writing a page, which no option of its own selects, is
// what the other options ask for.
// clang-format off
constexpr CommandSpec kCommands[] = {
    {kWrite, "writing a page", write_command, {
        "--set TITLE --design DESIGN --answers FILE --output NAME\n"
        "[--q-mat DIR] [--encoding shift_jis|utf-8]\n"
        "[--edition classic|modern] [--noindex] [--skip-empty]\n"
        "[--name NAME] [--bio TEXT] [--url ADDRESS]",
        "--from PAGE --output NAME [--design DESIGN]\n"
        "[--encoding shift_jis|utf-8] [--edition classic|modern]\n"
        "[--noindex] [--skip-empty] [--name NAME] [--bio TEXT]\n"
        "[--url ADDRESS] [--force]"}},
    {kShare, "--format", share_command, {
        "--format text|markdown (--set TITLE --answers FILE | --from PAGE)\n"
        "[--output NAME] [--q-mat DIR] [--force]"}},
    {kRead, "--read", read_command, {"--read PAGE [--force]"}},
    {kImport, "--import", import_command, {"--import FILE --set TITLE [--force]"}},
    {kList, "--list", list_command, {"--list"}},
    {kPreviews, "--previews", previews_command, {"--previews DIR"}},
};
// clang-format on

int run(std::span<const std::string> args, Console& console) {
    const Options options = parse_options(args);
    if (options.help) {
        console.out << help_text(kCommands);
        return kSuccess;
    }
    // --help is checked first, so with both options given only the help is printed.
    if (options.version) {
        console.out << kProgram << ' ' << MIREVO_VERSION << '\n';
        return kSuccess;
    }
    // The chosen entry's function does the work and returns the status; a failure inside it
    // arrives as a Stop and is caught in run_command_line.
    return choose_command(options, kCommands).run(options, console);
}

}  // namespace

Console standard_console() {
    // isatty is asked once here; print_result reads out_is_terminal to decide whether a result is
    // made harmless for the terminal.
    return {.input = STDIN_FILENO,
            .out = std::cout,
            .err = std::cerr,
            .out_is_terminal = ::isatty(STDOUT_FILENO) == 1};
}

int run_command_line(std::span<const std::string> args, Console& console) {
    try {
        const int code = run(args, console);
        // A command's status is returned only after its output is flushed; a flush failure throws
        // Stop, caught below, so a success becomes kWriteFailed.
        check_output(console, "the output");
        return code;
    } catch (const Stop& stop) {
        error_line(console, stop.message);
        return stop.code;
    } catch (const std::bad_alloc&) {
        error_line(console, "out of memory");
        return kOutOfMemory;
    } catch (const std::exception& fault) {
        error_line(console, fault.what());
        return kWriteFailed;
    }
}

}  // namespace mirevo::cli
