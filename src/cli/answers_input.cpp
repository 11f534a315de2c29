/*
 * Reads the answers named on the command line whole, within kAnswersInputLimit, and splits them
 * into lines; a failed read gives no lines and an error text naming the source instead of
 * stopping.
 */
#include "cli/answers_input.h"

#include "cli/command_support.h"
#include "files/input.h"

namespace mirevo::cli {

AnswersRead read_answers(const Console& console, const std::string& name) {
    const bool standard_input = name == "-";
    const std::string source =
        standard_input ? "the answers from standard input" : "the answers file " + name;
    const files::InputResult input = read_named_input(console, name, kAnswersInputLimit);
    // Too large is told apart from other failures; "are" or "is" agrees with the plural or
    // singular wording of the source.
    if (!input && input.reason() == files::InputReason::too_large) {
        return {.lines = {},
                .error = source + " " + (standard_input ? "are" : "is") +
                         " too large: more than 1 MiB (" + std::to_string(kAnswersInputLimit) +
                         " bytes)"};
    }
    if (!input) {
        return {.lines = {},
                .error = "cannot read " + source + ": " + files::input_failure_text(input.error())};
    }
    AnswerLineSplitter lines;
    lines.feed(*input);
    return {.lines = lines.finish(), .error = {}};
}

}  // namespace mirevo::cli
