#pragma once

// Answers given as text, one UTF-8 line per answer (line 1 answers question 1),
// as the command-line writer reads them; parsed here, without any I/O, so that
// every front end reads them the same way.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "record/wizard_record.h"

namespace mirevo {

// A line keeps at most this many bytes: a Shift-JIS byte takes at most three
// UTF-8 bytes, so more than this is always cut to 999 bytes anyway.
inline constexpr std::size_t kKeptLineBytes = 4096;

struct AnswerLines {
    // Lines 1 to 100 (fewer when the text has fewer) without their line ends
    // (LF or CR LF) and without a leading byte-order mark.
    std::vector<std::string> answers;
    std::vector<bool> longer;  // the line had more than kKeptLineBytes bytes
    std::size_t line_count = 0;
    bool text_after = false;  // a line after the 100th holds text
};

// Splits text into answer lines as it arrives in pieces of any size, keeping
// only what the answers use, so that memory stays bounded whatever the input.
class AnswerLineSplitter final {
public:
    void feed(std::string_view piece);
    // The lines of everything fed; the splitter is spent after.
    AnswerLines finish();

private:
    bool in_answers() const { return lines_.answers.size() < kQuestionCount; }
    void add(std::string_view part);
    void end_line(bool with_lf);

    AnswerLines lines_;
    std::string line_;
    std::size_t line_bytes_ = 0;
    bool longer_ = false, ends_with_cr_ = false;
};

// The answer lines of a whole text.
AnswerLines split_answer_lines(std::string_view text);

// Puts the lines into record.answers[1..] in Shift-JIS, each within 999 bytes,
// cut on a character boundary and at a NUL byte (the record's texts end at
// one); <br>, the line's way to write a line break, is stored as the line
// break the wizard stores (CR LF), and the line as typed where its Shift-JIS
// would not give it back (record/answer_form.h). Returns a warning line, in
// English, for each answer cut and for text after the 100th line.
std::vector<std::string> fill_answers(WizardRecord& record, const AnswerLines& lines);

}  // namespace mirevo
