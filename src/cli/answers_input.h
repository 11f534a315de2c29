#pragma once

// Reading mirevo-page's answers: one UTF-8 line per answer, from a file or
// standard input, with bounded memory and time whatever the input is.

#include <cstddef>
#include <string>
#include <vector>

#include "record/wizard_record.h"

namespace mirevo::cli {

// More input than this is refused: it is far beyond what a hundred answers
// use, and it bounds the time spent on an endless input.
inline constexpr std::size_t kAnswersInputLimit = std::size_t{1} << 20;  // 1 MiB

// A line keeps at most this many bytes: a Shift-JIS byte takes at most three
// UTF-8 bytes, so more than this is always cut to 999 bytes anyway.
inline constexpr std::size_t kKeptLineBytes = 4096;

struct AnswerLines {
    // Lines 1 to 100 (fewer when the input has fewer) without their line ends
    // (LF or CR LF) and without a leading byte-order mark.
    std::vector<std::string> answers;
    std::vector<bool> longer;  // the line had more than kKeptLineBytes bytes
    std::size_t line_count = 0;
    bool text_after = false;  // a line after the 100th holds text
};

struct AnswersRead {
    AnswerLines lines;
    std::string error;  // why the input could not be read whole; empty when it was
};

// Reads the answers from the file `name`, or from standard input for "-".
AnswersRead read_answers(const std::string& name);

}  // namespace mirevo::cli
