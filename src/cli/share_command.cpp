/*
 * Turns the answers of a record, read with the design optional, into text in the named format. It
 * then either prints that text or writes it atomically and reports the path it wrote.
 */
#include "cli/share_command.h"

#include <filesystem>
#include <optional>
#include <string>

#include "cli/command_support.h"
#include "cli/record_input.h"
#include "share/share_text.h"
#include "writer/atomic_file.h"

namespace mirevo::cli {

namespace fs = std::filesystem;

int share_command(const Options& options, Console& console) {
    const std::optional<share::Format> format = share::format_named(*options.format);
    if (!format) {
        throw Stop{kBadInput, "unknown format '" + *options.format + "'; use text or markdown"};
    }
    const std::string text =
        share::share_text(record_input(options, console, Design::optional).record, *format);
    if (!options.output) {
        print_result(console, text);
        check_output(console, "the text");
        return kSuccess;
    }
    // The extension is appended to the output name, not swapped in, so an output of "post" gets
    // the format's extension after it. The path is made absolute before writing and printing.
    const fs::path target = fs::absolute(*options.output + std::string(share::extension(*format)));
    stop_unless_written(target, writer::write_file_atomically(target, text));
    print_written_path(console, target);
    return kSuccess;
}

}  // namespace mirevo::cli
