#pragma once

// Reading mirevo-page's answers from a file or standard input, with bounded
// memory and time whatever the input is; the lines are split by the core's
// answer parser (record/answers_text.h) as they arrive.

#include <cstddef>
#include <string>

#include "cli/command_line.h"
#include "record/answers_text.h"

namespace mirevo::cli {

// More input than this is refused: it is far beyond what a hundred answers
// use, and it bounds the time spent on an endless input.
inline constexpr std::size_t kAnswersInputLimit = std::size_t{1} << 20;  // 1 MiB

struct AnswersRead {
    AnswerLines lines;
    std::string error;  // why the input could not be read whole; empty when it was
};

// Reads the answers from the file `name`, or from the console's standard
// input for "-".
AnswersRead read_answers(const Console& console, const std::string& name);

}  // namespace mirevo::cli
