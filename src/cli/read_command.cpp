#include "cli/read_command.h"

#include <string>

#include "cli/command_support.h"
#include "cli/page_input.h"
#include "record/answer_form.h"
#include "record/answers_text.h"
#include "text/encoding.h"

namespace mirevo::cli {

namespace {

struct AnswerLine {
    std::string text;            // UTF-8, line breaks as <br>
    bool bare_line_end = false;  // held a CR or LF on its own, which <br> now stands for
};

// `text` (UTF-8) with every `from` as `to`.
std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from)) {
        out.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return out.append(text);
}

// An answer as one line of the --answers format, as the user typed it (〜 as
// 〜, 😀 as 😀): its line breaks as <br>. A CR or LF on its own (never typed
// in the wizard) cannot stay in one line either.
AnswerLine answer_line(const WizardRecord& record, int slot) {
    const std::string_view stored = record.answers[slot].view();
    AnswerLine line;
    line.bare_line_end = replaced(stored, "\r\n", "").find_first_of("\r\n") != std::string::npos;
    line.text = typed_answer(record, slot);
    for (const char* end : {"\r\n", "\r", "\n"}) line.text = replaced(line.text, end, "<br>");
    return line;
}

}  // namespace

int read_command(const Options& options, Console& console) {
    const reader::ReadPage page = load_page(console, *options.read, options.force);
    const WizardRecord& record = page.record;
    std::string out;
    for (int i = 1; i <= kQuestionCount; ++i) {
        const AnswerLine line = answer_line(record, i);
        const std::size_t kept_bytes = encoding::to_sjis(line.text).size();
        if (kept_bytes > kAnswerLimit - 1) {
            warning_line(console, "answer " + std::to_string(i) + " is " +
                                      std::to_string(kept_bytes) +
                                      " bytes as a line with <br>: --answers keeps the first " +
                                      std::to_string(kAnswerLimit - 1));
        }
        if (line.bare_line_end) {
            warning_line(console, "answer " + std::to_string(i) +
                                      " holds a line end on its own: written as <br>");
        }
        out += line.text + '\n';
    }
    for (const int question : page.empty_questions) {
        warning_line(console,
                     "question " + std::to_string(question) +
                         " reads as empty: the page's design leaves out each question's first "
                         "four bytes, and nothing was left of it");
    }
    error_line(console, "set: " + encoding::to_utf8(record.set_name));
    error_line(console, "design: " + encoding::to_utf8(record.design.view()));
    error_line(console, "edition: " + page_form(record.edition, page.encoding) +
                            (record.noindex ? ", noindex" : ""));
    print_result(console, out);
    check_output(console, "the answers");
    return kSuccess;
}

}  // namespace mirevo::cli
