#include "cli/answers_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "cli/bounded_read.h"

namespace mirevo::cli {

AnswersRead read_answers(const std::string& name) {
    const bool standard_input = name == "-";
    const std::string source =
        standard_input ? "the answers from standard input" : "the answers file " + name;
    const int fd = standard_input ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {.lines = {}, .error = "cannot read " + source + ": " + std::strerror(errno)};

    AnswerLineSplitter lines;
    const int error = read_bounded(fd, kAnswersInputLimit,
                                   [&lines](std::string_view piece) { lines.feed(piece); });
    if (!standard_input) ::close(fd);
    if (error == kTooLarge) {
        return {.lines = {},
                .error = source + " " + (standard_input ? "are" : "is") +
                         " too large: more than 1 MiB (" + std::to_string(kAnswersInputLimit) +
                         " bytes)"};
    }
    if (error != 0) {
        return {.lines = {}, .error = "cannot read " + source + ": " + std::strerror(error)};
    }
    return {.lines = lines.finish(), .error = {}};
}

}  // namespace mirevo::cli
