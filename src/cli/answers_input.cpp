#include "cli/answers_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "cli/bounded_read.h"

namespace mirevo::cli {

namespace {

// Splits the input into lines as it arrives, keeping only what the answers use.
class LineCollector final {
public:
    void feed(std::string_view chunk) {
        while (!chunk.empty()) {
            const std::size_t end = chunk.find('\n');
            add(chunk.substr(0, end));
            if (end == std::string_view::npos) return;
            end_line(true);
            chunk.remove_prefix(end + 1);
        }
    }

    AnswerLines finish() {
        if (line_bytes_ > 0) end_line(false);  // a last line without a line end
        if (!lines_.answers.empty() && lines_.answers[0].starts_with("\xEF\xBB\xBF")) {
            // Editors on some systems open a UTF-8 file with a byte-order mark;
            // it is no part of the first answer.
            lines_.answers[0].erase(0, 3);
        }
        return std::move(lines_);
    }

private:
    bool in_answers() const { return lines_.answers.size() < kQuestionCount; }

    void add(std::string_view part) {
        if (part.empty()) return;
        line_bytes_ += part.size();
        ends_with_cr_ = part.back() == '\r';
        if (!in_answers()) return;
        const std::size_t room = kKeptLineBytes - line_.size();
        line_.append(part.substr(0, room));
        if (part.size() > room) longer_ = true;
    }

    void end_line(bool with_lf) {
        ++lines_.line_count;
        const bool cr_lf = with_lf && ends_with_cr_;
        if (in_answers()) {
            if (cr_lf && !longer_) line_.pop_back();
            lines_.answers.push_back(std::move(line_));
            lines_.longer.push_back(longer_);
        } else if (line_bytes_ > (cr_lf ? 1u : 0u)) {
            lines_.text_after = true;
        }
        line_.clear();
        line_bytes_ = 0;
        longer_ = ends_with_cr_ = false;
    }

    AnswerLines lines_;
    std::string line_;
    std::size_t line_bytes_ = 0;
    bool longer_ = false, ends_with_cr_ = false;
};

}  // namespace

AnswersRead read_answers(const std::string& name) {
    const bool standard_input = name == "-";
    const std::string source =
        standard_input ? "the answers from standard input" : "the answers file " + name;
    const int fd = standard_input ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {.lines = {}, .error = "cannot read " + source + ": " + std::strerror(errno)};

    LineCollector lines;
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
