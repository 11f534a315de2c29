/*
 * Serialises a WizardRecord as the JSON the modern page embeds: the record's Shift-JIS texts go
 * through utf8_of, which keeps undecodable bytes, and every string through json_string.
 * question_parts and question_of split a question line into its four-byte lead and text and join
 * them back; line_text and line_of do the same for a line's final LF.
 */
#include "writer/modern/record_json.h"

#include "record/answer_form.h"
#include "text/kept_bytes.h"
#include "text/sjis.h"

namespace mirevo::writer {

namespace {

void append_unicode_escape(std::string& out, unsigned code) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(code >> shift) & 15];
}

// The record reads back byte for byte: a byte that does not decode is kept.
std::string utf8_of(std::string_view sjis) {
    return encoding::to_utf8_keeping_bytes(sjis);
}

constexpr std::size_t kLeadBytes = 4;  // "001.", the numbering of a set file's line

// Answer `slot` as typed, a byte that does not decode kept.
std::string answer_text(const WizardRecord& record, int slot) {
    // A kept typed answer for the slot wins; otherwise the answer is recovered from the record's
    // stored form.
    if (const auto kept = kept_typed(record, slot)) return std::string(*kept);
    return answer_from_record_keeping_bytes(record.answers[slot].view());
}

}  // namespace

std::string json_string(std::string_view utf8) {
    std::string out = "\"";
    // Only a lower bound: escapes grow the string past it.
    out.reserve(utf8.size() + 2);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '<':
            case '>':
            case '&':
                // "</script" and "<!--" can then never appear in the element.
                append_unicode_escape(out, c);
                continue;
            default:
                break;
        }
        // U+2028 and U+2029 (E2 80 A8/A9) end a line in older script parsers.
        if (c == 0xE2 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(utf8[i + 2]) & 0xFE) == 0xA8) {
            append_unicode_escape(out, 0x2028 + (static_cast<unsigned char>(utf8[i + 2]) - 0xA8));
            i += 2;
            continue;
        }
        if (c < 0x20) {
            append_unicode_escape(out, c);
            continue;
        }
        out += static_cast<char>(c);
    }
    return out + "\"";
}

std::string record_json(const WizardRecord& record) {
    std::string out =
        "{\"generator\":" + json_string(kGenerator) +
        ",\"format\":" + std::to_string(kRecordFormat) +
        ",\"title\":" + json_string(utf8_of(record.set_name)) +
        ",\"provider\":{\"name\":" + json_string(utf8_of(line_text(record.provider_name.view()))) +
        ",\"url\":" + json_string(utf8_of(line_text(record.provider_url.view()))) +
        "},\"design\":" + json_string(utf8_of(record.design.view())) + ",\"edition\":\"modern\"" +
        (record.skip_empty ? ",\"skip_empty\":true" : "") +
        ",\"profile\":{\"name\":" + json_string(record.profile.name) +
        ",\"bio\":" + json_string(record.profile.bio) +
        ",\"url\":" + json_string(record.profile.url) + "},\"items\":[";
    // Items run from 1 to kQuestionCount, each on its own line; only the first has no leading
    // comma.
    for (int i = 1; i <= kQuestionCount; ++i) {
        out += i == 1 ? "\n" : ",\n";
        const QuestionParts question = question_parts(record.questions[i].view());
        out += "{\"lead\":" + json_string(utf8_of(question.lead)) +
               ",\"question\":" + json_string(utf8_of(question.text)) +
               ",\"answer\":" + json_string(answer_text(record, i)) + "}";
    }
    return out + "\n]}";
}

QuestionParts question_parts(std::string_view question_sjis) {
    const std::string_view line = line_text(question_sjis);
    // A line shorter than four bytes is all lead: "01" gives lead "01" and text ""; "001.Q\n"
    // gives "001." and "Q".
    const std::size_t lead = std::min(kLeadBytes, line.size());
    return {std::string(line.substr(0, lead)),
            sjis::replace_all(line.substr(lead), sjis::kLineBreakEscape, "\n")};
}

std::string question_of(const QuestionParts& parts) {
    // Both empty gives an empty string rather than a lone line end, so an empty question stays
    // empty both ways.
    if (parts.lead.empty() && parts.text.empty()) return {};
    return line_of(parts.lead + sjis::replace_all(parts.text, "\n", sjis::kLineBreakEscape));
}

std::string_view line_text(std::string_view line_sjis) {
    // Only one trailing LF is removed; a CR before it stays.
    if (line_sjis.ends_with('\n')) line_sjis.remove_suffix(1);
    return line_sjis;
}

std::string line_of(std::string_view text_sjis) {
    return std::string(text_sjis) + "\n";
}

}  // namespace mirevo::writer
