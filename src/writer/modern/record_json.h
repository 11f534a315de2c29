#pragma once

// The record as the modern page embeds it, so that the page can be opened
// again for editing: JSON inside <script type="application/json">, written so
// that no text can end the element or start a comment in it.
//
//   {"generator":"Mirevo creator 2.0.0","format":2,"title":"...",
//    "provider":{"name":"...","url":"..."},"design":"テンプレ1(Ver1)",
//    "edition":"modern","items":[{"lead":"001.","question":"...","answer":"..."}, ...]}
//
// "skip_empty":true after "edition" when unanswered questions are left out
// of the page; the items hold all hundred all the same. Then the page's own
// name, as typed: "profile":{"name":"...","bio":"...","url":"..."}.
//
// Texts are clean data: the provider's lines without their line ends (an
// empty address is ""); each question without the four-byte lead that opens
// its line in the set file (kept apart as "lead", which the designs that do
// not number the questions show) and without its line end, a line break in
// it as "\n"; each answer as the user typed it, a line break as "\n" (a CR
// on its own, which only an answers file can hold, as "\r"; a line end on its
// own, which only a classic page edited by hand holds and this page shows as a
// line break, as "\n" too), 〜 as 〜 and 😀 as 😀 (record/answer_form.h).
// A byte of the record that does not decode is kept (text/kept_bytes.h), so
// the record reads back byte for byte.
//
// Format 1, written before, held the record's raw texts: questions with their
// leads, line ends and "\r\n" escapes, answers with CR LF, provider lines
// with their line ends; no "lead".

#include <string>
#include <string_view>

#include "record/wizard_record.h"

namespace mirevo::writer {

inline constexpr int kRecordFormat = 2;
// Names the writer in the page, so that a reader knows which version wrote it.
inline constexpr std::string_view kGenerator = "Mirevo creator " MIREVO_VERSION;

// `text` as a JSON string, quotes included. Besides what JSON needs escaped,
// < > & and U+2028/U+2029 are written as \u escapes.
std::string json_string(std::string_view utf8);

std::string record_json(const WizardRecord& record);

// A question of the record as the record's items hold it: its lead (the
// line's first four bytes) and the rest without the line end, the set file's
// line-break escape as "\n"; Shift-JIS.
struct QuestionParts {
    std::string lead;
    std::string text;
};
QuestionParts question_parts(std::string_view question_sjis);
// The record's question again: the parts joined, the escape back in place of
// "\n", and the line end a set file's line has, when there is any text.
std::string question_of(const QuestionParts& parts);

// A provider line of the record without its line end, and with it again.
std::string_view line_text(std::string_view line_sjis);
std::string line_of(std::string_view text_sjis);

}  // namespace mirevo::writer
