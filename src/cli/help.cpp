/*
 * Builds the --help text from the command table and the option table: usage forms first, then the
 * intro, then each option that has help in an aligned column, then the exit statuses. Empty usage
 * forms and options without help are left out.
 */
#include "cli/help.h"

#include <string_view>

#include "cli/command_support.h"

namespace mirevo::cli {

namespace {

constexpr std::string_view kIntro =
    R"(Writes a Mirevo self-introduction page, as the wizard does at its end, or
makes a question set from a question list.
)";

constexpr std::string_view kExitStatus =
    R"(On success the path of the written page or set file is printed. Exit status:
0 written, 1 the file could not be created or written (an earlier file stays
as it was) or its path could not be printed, 2 a bad option, an unknown title,
design, encoding or edition, an input that cannot be read or is too large, a refused
question list, a set file that exists without --force, or a page that is not
one this program wrote or was changed by hand without --force (nothing is written),
3 out of memory.
)";

// An option's help stands in a column of its own, beside "--name VALUE".
constexpr std::size_t kHelpColumn = 19;

// `text` with every line after the first put under the first, `column` in.
std::string indented(std::string_view text, std::size_t column) {
    std::string out;
    // Each newline is followed by `column` spaces so continuation lines line up, and a final
    // newline is added. Example: "a\nb" with column 2 gives "a\n  b\n".
    for (const char c : text) {
        out += c;
        if (c == '\n') out.append(column, ' ');
    }
    return out + '\n';
}

std::string usage(std::span<const CommandSpec> commands) {
    const std::string lead = "  " + std::string(kProgram) + " ";
    std::string out = "Usage:\n";
    for (const CommandSpec& command : commands) {
        for (const std::string_view form : command.usage) {
            // Each form follows "  mirevo-page ", and its continuation lines are indented by that
            // lead's length, 14 characters.
            if (!form.empty()) out += lead + indented(form, lead.size());
        }
    }
    return out + lead + "--help | --version\n";
}

std::string option_lines(const OptionSpec& option) {
    std::string head = "  " + std::string(option.name);
    if (!option.value_name.empty()) head += " " + std::string(option.value_name);
    // Pads the head to column 19; a head 18 or more characters wide gets two spaces instead.
    // Example: "  --set TITLE" is 13 characters and gets 6 spaces.
    head.append(head.size() + 2 > kHelpColumn ? 2 : kHelpColumn - head.size(), ' ');
    return head + indented(option.help, kHelpColumn);
}

}  // namespace

std::string help_text(std::span<const CommandSpec> commands) {
    std::string text = usage(commands) + "\n" + std::string(kIntro) + "\n";
    for (const OptionSpec& option : option_table()) {
        if (!option.help.empty()) text += option_lines(option);
    }
    return text + "\n" + std::string(kExitStatus);
}

}  // namespace mirevo::cli
