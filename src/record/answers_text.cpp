#include "record/answers_text.h"

#include "record/answer_form.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace mirevo {

void AnswerLineSplitter::feed(std::string_view piece) {
    while (!piece.empty()) {
        const std::size_t end = piece.find('\n');
        add(piece.substr(0, end));
        if (end == std::string_view::npos) return;
        end_line(true);
        piece.remove_prefix(end + 1);
    }
}

AnswerLines AnswerLineSplitter::finish() {
    if (line_bytes_ > 0) end_line(false);  // a last line without a line end
    if (!lines_.answers.empty() && lines_.answers[0].starts_with("\xEF\xBB\xBF")) {
        // Editors on some systems open a UTF-8 file with a byte-order mark;
        // it is no part of the first answer.
        lines_.answers[0].erase(0, 3);
    }
    return std::move(lines_);
}

void AnswerLineSplitter::add(std::string_view part) {
    if (part.empty()) return;
    line_bytes_ += part.size();
    ends_with_cr_ = part.back() == '\r';
    if (!in_answers()) return;
    const std::size_t room = kKeptLineBytes - line_.size();
    line_.append(part.substr(0, room));
    if (part.size() > room) longer_ = true;
}

void AnswerLineSplitter::end_line(bool with_lf) {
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

AnswerLines split_answer_lines(std::string_view text) {
    AnswerLineSplitter splitter;
    splitter.feed(text);
    return splitter.finish();
}

namespace {

// An answers file writes a line break as <br>, its only way to write one; in
// the record it is the line break the wizard stores for one typed.
constexpr std::string_view kBreakTag = "<br>";

// The line as typed in UTF-8, its <br> as "\n".
std::string typed_line(std::string_view line) {
    std::string out;
    for (std::size_t at = line.find(kBreakTag); at != std::string_view::npos;
         at = line.find(kBreakTag)) {
        out.append(line.substr(0, at)).append("\n");
        line.remove_prefix(at + kBreakTag.size());
    }
    return out.append(line);
}

}  // namespace

std::vector<std::string> fill_answers(WizardRecord& record, const AnswerLines& lines) {
    constexpr std::size_t kKept = kAnswerLimit - 1;
    std::vector<std::string> warnings;
    for (std::size_t i = 0; i < lines.answers.size(); ++i) {
        std::string_view line = lines.answers[i];
        // The record holds NUL-terminated texts: a NUL byte would end the answer unseen.
        const std::size_t nul = line.find('\0');
        line = line.substr(0, nul);
        const auto fitted = encoding::to_sjis_within(line, kKept);
        const std::string answer = "answer " + std::to_string(i + 1);
        const std::size_t size = fitted.sjis.size();
        const std::string cut_to =
            " and was cut to " + std::to_string(size) + (size == 1 ? " byte" : " bytes");
        if (fitted.cut || (lines.longer[i] && nul == std::string_view::npos)) {
            warnings.push_back(answer + " is longer than " + std::to_string(kKept) +
                               " bytes in Shift-JIS" + cut_to);
        } else if (nul != std::string_view::npos) {
            warnings.push_back(answer + " holds a NUL byte" + cut_to);
        }
        // Cut first, as the line stands, so that the classic page, which writes
        // the line break as <br> again, keeps its bytes.
        record.answers[i + 1].assign(sjis::replace_all(fitted.sjis, kBreakTag, "\r\n"),
                                     kAnswerLimit);
        keep_typed(record, int(i + 1), typed_line(line));
    }
    if (lines.text_after) {
        warnings.push_back("the answers file has " + std::to_string(lines.line_count) +
                           " lines; lines after the 100th are ignored");
    }
    return warnings;
}

}  // namespace mirevo
