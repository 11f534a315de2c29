/*
 * Builds the text to paste into a post from the record alone. The set name and each chosen
 * question's words are CP932 in the record and are turned into UTF-8 here. Answers come through
 * answer_utf8 and the html helpers: reduced to plain text for Format::text, or turned into
 * Markdown for Format::markdown. share_text writes the title, then each chosen number in the order
 * given; chosen decides which numbers take part.
 */
#include "share/share_text.h"

#include <cstdio>

#include "html/sanitizer.h"
#include "record/answer_form.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace mirevo::share {

namespace {

// "%03d." gives exactly four bytes for any number from 0 to 999, so this length always matches the
// lead built in question_words.
constexpr std::size_t kLeadBytes = 4;  // "001."

std::string utf8(std::string_view sjis_text) {
    return encoding::to_utf8(sjis_text);
}

std::string trimmed_line_ends(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The question's own words: without its lead ("001.") when it has the usual
// one, its line-break escapes as line breaks, and no line end after it.
std::string question_words(const WizardRecord& record, int number) {
    std::string_view question = record.questions[number].view();
    char lead[8];
    // For question 7 the expected lead is "007.".
    std::snprintf(lead, sizeof lead, "%03d.", number);
    // A question without that exact lead keeps its text whole; only spaces after it are stripped
    // below.
    if (question.starts_with(lead)) question.remove_prefix(kLeadBytes);
    while (question.starts_with(' ')) question.remove_prefix(1);
    // The escape is replaced while the text is still CP932, before conversion; trailing line ends
    // are then cut so the caller's own "\n" is the only one.
    return trimmed_line_ends(utf8(sjis::replace_all(question, sjis::kLineBreakEscape, "\n")));
}

std::string numbered(int number) {
    char label[16];
    // For number 5 the label is "Q005. ", with the space the question's words follow.
    std::snprintf(label, sizeof label, "Q%03d. ", number);
    return label;
}

std::string answer_text(const WizardRecord& record, int number) {
    return trimmed_line_ends(html::to_text(answer_utf8(record, number)));
}

std::string markdown_line(std::string_view text) {
    // The plain text is HTML-escaped first, so to_markdown reads its characters as text rather
    // than as tags.
    std::string escaped = html::to_markdown(html::escape(text));
    for (char& c : escaped) {
        if (c == '\n') c = ' ';
    }
    // A heading is one line: its line breaks are spaces.
    std::string out;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '\\' && i + 1 < escaped.size() && escaped[i + 1] == ' ') continue;
        out += escaped[i];
    }
    return out;
}

void add_text(std::string& out, const WizardRecord& record, int number) {
    out += numbered(number) + question_words(record, number) + "\n";
    const std::string answer = answer_text(record, number);
    // An empty answer gives "A." with no trailing space.
    out += answer.empty() ? "A.\n" : "A. " + answer + "\n";
}

void add_markdown(std::string& out, const WizardRecord& record, int number) {
    out += "### " + markdown_line(numbered(number) + question_words(record, number)) + "\n\n";
    // Unlike the text form, the Markdown answer is taken straight from the HTML and its line ends
    // are not trimmed.
    const std::string answer = html::to_markdown(answer_utf8(record, number));
    out += answer.empty() ? "A.\n" : "A. " + answer + "\n";
}

// An empty list means every question from 1 to kQuestionCount. Otherwise out-of-range numbers are
// dropped, while order and duplicates are kept as given.
std::vector<int> chosen(const std::vector<int>& questions) {
    std::vector<int> numbers;
    if (questions.empty()) {
        for (int i = 1; i <= kQuestionCount; ++i) numbers.push_back(i);
        return numbers;
    }
    for (const int number : questions) {
        if (number >= 1 && number <= kQuestionCount) numbers.push_back(number);
    }
    return numbers;
}

}  // namespace

std::string share_text(const WizardRecord& record, Format format,
                       const std::vector<int>& questions) {
    // Trailing line ends are trimmed, so the title's line ends with the single "\n" added here.
    const std::string title = trimmed_line_ends(utf8(record.set_name));
    std::string out =
        format == Format::markdown ? "## " + markdown_line(title) + "\n" : title + "\n";
    for (const int number : chosen(questions)) {
        // Each item is preceded by one empty line, which also separates the title from the first
        // item.
        out += "\n";
        if (format == Format::markdown) {
            add_markdown(out, record, number);
        } else {
            add_text(out, record, number);
        }
    }
    return out;
}

// Names are matched exactly and case-sensitively; any other name gives nullopt.
std::optional<Format> format_named(std::string_view name) {
    if (name == "text") return Format::text;
    if (name == "markdown") return Format::markdown;
    return std::nullopt;
}

std::string_view extension(Format format) {
    return format == Format::markdown ? ".md" : ".txt";
}

}  // namespace mirevo::share
